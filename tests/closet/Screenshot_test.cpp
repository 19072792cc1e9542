#include "closet/ClosetFixture.h"

#include "app/lib/CommandLine.h"
#include "app/lib/GameRunner.h"
#include "engine/sdl/Picture.h"

#include <sstream>

namespace {

class ClosetScreenshot : public ClosetFixture {
protected:
    // The game played headless on the save in `folder`, pictured as it closes.
    std::string Shoot(const std::string& name)
    {
        const std::string png = (folder / name).string();
        CommandLine options;
        std::string error;
        EXPECT_TRUE(CommandLine::Parse({ "--headless", "--seconds", "1", "--taps", "0", "--seed", "5", "--start", "2026-12-23T10:00:00",
                                           "--data", folder.string(), "--screenshot", png },
            options, error))
            << error;
        std::ostringstream out, errors;
        EXPECT_EQ(GameRunner::RunHeadless(options, out, errors), 0) << errors.str();
        return png;
    }
};

// Biscuit, at the table, is given a crown in the closet; the program's own screenshot
// of that save must show gold above Biscuit's head, where nothing is drawn without it.
TEST_F(ClosetScreenshot, AHatBoughtInTheClosetIsDrawnOnTheFigureAtTheTable)
{
    Play();
    const int member = static_cast<int>(player()->currentSquad);
    // Where a hat sits on the figure at the table, in screen pixels (y down).
    const auto& hat = Real(member).categories[0]->gameObject().Rect().WorldRect();
    const engine::ScreenRect above { hat.x + hat.width * 0.25f, engine::CanvasHeight - (hat.y + hat.height) + 6, hat.width * 0.5f, hat.height * 0.3f };
    player()->OnApplicationPause(true);
    scene.reset();
    engine::test::Picture plain(Shoot("plain.png"));

    Start();
    Listen();
    Give(1000);
    OpenCloset();
    BuyItem(0, 11);
    ASSERT_EQ(Worn(member)[0], 11);
    CloseCloset();
    player()->OnApplicationPause(true);
    scene.reset();
    engine::test::Picture dressed(Shoot("dressed.png"));

    ASSERT_TRUE(plain.Loaded() && dressed.Loaded());
    const engine::Color sky = plain.At(static_cast<int>(above.x), static_cast<int>(above.y));
    const auto bare = plain.InkIn(above, sky);
    const auto worn = dressed.InkIn(above, sky);
    const int area = static_cast<int>(above.w * above.h);
    EXPECT_LT(bare.count, area / 10) << "without a hat the sky shows above the head";
    EXPECT_GT(worn.count, area / 3) << "the crown covers the top of the head";
    int gold = 0;
    for (int y = static_cast<int>(above.y); y < static_cast<int>(above.y + above.h); ++y)
        for (int x = static_cast<int>(above.x); x < static_cast<int>(above.x + above.w); ++x) {
            const engine::Color c = dressed.At(x, y);
            gold += c.r > 200 && c.g > 140 && c.b < 110;
        }
    EXPECT_GT(gold, area / 10) << "and it is the crown's gold";
}

} // namespace
