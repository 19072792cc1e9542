#include "engine/Image.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <utility>

namespace engine {
namespace {

// A page's frames through Engine::RunFrame, as the browser calls them: a frame that
// looks as the one before is not drawn again, and one whose canvas was cleared is.
class Page final : public Backend {
public:
    void PollEvents(std::vector<InputEvent>&) override { }
    void Present(std::span<const DrawCommand> commands) override
    {
        ++presented;
        lastColor = commands.empty() ? Color {} : commands.front().color;
    }
    bool SaveScreenshot(std::span<const DrawCommand>, const std::string&, std::string&) override { return false; }
    bool TakeRedraw() override { return std::exchange(cleared, false); }

    int presented = 0;
    Color lastColor;
    bool cleared = false;
};

TEST(PageFrame, OnlyAChangedLookOrAClearedCanvasIsDrawn)
{
    TestScene scene;
    Image& box = scene.AddRoot("Box").AddComponent<Image>(Color { 10, 20, 30, 255 });
    Page page;
    struct Step {
        const char* what;
        void (*change)(Image&, Page&);
        int drawn; // frames presented after the step's three frames
    };
    const Step steps[] = {
        { "the first frame, then two alike", [](Image&, Page&) {}, 1 },
        { "the box changes colour", [](Image& b, Page&) { b.color = { 200, 20, 30, 255 }; }, 2 },
        { "nothing changes", [](Image&, Page&) {}, 2 },
        { "the canvas changed size (and was cleared)", [](Image&, Page& p) { p.cleared = true; }, 3 },
        { "nothing changes again", [](Image&, Page&) {}, 3 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(box, page);
        for (int frame = 0; frame < 3; ++frame)
            scene.engine().RunFrame(page, 1.0f / 60);
        EXPECT_EQ(page.presented, step.drawn);
        EXPECT_EQ(page.lastColor, box.color) << "what is shown is the last look";
    }
}

} // namespace
} // namespace engine
