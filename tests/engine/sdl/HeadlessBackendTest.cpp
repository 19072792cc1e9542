/*
 * Renders a single rectangle to a PNG through the headless backend, loads the file again and
 * samples pixels to see where the colour went. The fixture gives a test its own folder and
 * backend, and Picture reads the result back as RGBA whatever the file's pixel format was.
 */
#include "engine/headless/HeadlessBackend.h"
#include "engine/Debug.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr Color Background { 0, 0, 0, 255 };

// Owns the decoded surface and frees it on destruction. A failed load leaves it null, so check
// Loaded before asking for the size or a pixel.
class Picture {
public:
    explicit Picture(const std::string& path)
    {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded) {
            // With RGBA32 the bytes lie in memory as r, g, b, a on any platform, which At relies
            // on when it reads four bytes per pixel.
            m_surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(m_surface); }
    bool Loaded() const { return m_surface != nullptr; }
    int Width() const { return m_surface->w; }
    int Height() const { return m_surface->h; }
    Color At(int x, int y) const
    {
        // pitch is the row length in bytes and can be more than width * 4. The coordinates are not
        // checked.
        const auto* p = static_cast<const std::uint8_t*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
        return { p[0], p[1], p[2], p[3] };
    }
    // Distinct colours in a box, and how many pixels differ from `background`.
    int CountDifferent(const ScreenRect& box, Color background) const
    {
        int count = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x)
                count += !(At(x, y) == background);
        return count;
    }

private:
    SDL_Surface* m_surface = nullptr;
};

class HeadlessScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        Debug::SetEcho(false);
        // Process id and test name keep runs side by side out of each other's folder.
        m_dir = fs::temp_directory_path() / ("ms_sdl_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string PathFor(const std::string& name) const { return (m_dir / name).string(); }

    std::string Render(const std::vector<DrawCommand>& commands, const std::string& name = "shot.png")
    {
        std::string error;
        const std::string path = PathFor(name);
        EXPECT_TRUE(m_backend.SaveScreenshot(commands, path, error)) << error;
        return path;
    }

    fs::path m_dir;
    HeadlessBackend m_backend;
};

DrawCommand Rect(ScreenRect rect, Color color, float radius = 0)
{
    DrawCommand c;
    c.kind = DrawCommand::Kind::Rect;
    c.rect = rect;
    c.color = color;
    c.cornerRadius = radius;
    return c;
}

TEST_F(HeadlessScreenshot, RectIsFilledWhereItIsAndNowhereElse)
{
    Picture picture(Render({ Rect({ 100, 200, 300, 150 }, { 250, 120, 30, 255 }) }));
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Width(), 1080);
    EXPECT_EQ(picture.Height(), 1920);
    // The rect covers x 100 to 399 and y 200 to 349. The samples lie one pixel inside that border
    // or a few outside it, so the border pixels themselves are left open.
    EXPECT_EQ(picture.At(101, 201), (Color { 250, 120, 30, 255 }));
    EXPECT_EQ(picture.At(398, 348), (Color { 250, 120, 30, 255 }));
    EXPECT_EQ(picture.At(250, 275), (Color { 250, 120, 30, 255 }));
    EXPECT_EQ(picture.At(98, 275), Background);
    EXPECT_EQ(picture.At(402, 275), Background);
    EXPECT_EQ(picture.At(250, 198), Background);
    EXPECT_EQ(picture.At(250, 352), Background);
}

} // namespace
} // namespace engine
