/*
 * Draws small command lists through the headless backend, saves them as PNG and measures what was
 * painted. The usual path is that helpers build the commands, Render writes the file into the
 * test's own folder, Picture loads it, and InkIn gives the count, bounds and colours of the pixels
 * that differ from the black background. Other tests cover errors for fonts and paths, repeatable
 * bytes, and the calls for windows and input. Because ink is what differs from black, shapes to be
 * measured must use other colours.
 */
#include "engine/headless/HeadlessBackend.h"

#include "engine/Debug.h"
#include "engine/sdl/Picture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::Picture;

constexpr Color Background { 0, 0, 0, 255 };
constexpr Color Orange { 250, 120, 30, 255 };
constexpr Color White { 255, 255, 255, 255 };
constexpr ScreenRect WholeCanvas { 0, 0, CanvasWidth, CanvasHeight };

DrawCommand Rect(ScreenRect rect, Color color, float radius = 0)
{
    DrawCommand c;
    c.kind = DrawCommand::Kind::Rect;
    c.rect = rect;
    c.color = color;
    c.cornerRadius = radius;
    return c;
}

DrawCommand Emoji(ScreenRect rect, std::string_view emoji)
{
    DrawCommand c;
    c.kind = DrawCommand::Kind::Emoji;
    c.rect = rect;
    c.text = emoji;
    return c;
}

DrawCommand Text(ScreenRect rect, std::string_view text, Color color = White, TextAlign align = TextAlign::Center)
{
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.rect = rect;
    c.text = text;
    c.color = color;
    c.align = align;
    return c;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// callers have to check the size before comparing.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class HeadlessScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        Debug::SetEcho(false);
        // The capture is not part of the fixture, and the missing emoji font test reads its first
        // entry, so older entries must go.
        Debug::ClearCapture();
        m_dir = fs::temp_directory_path() / ("ms_sdl_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string PathFor(const std::string& name) const { return (m_dir / name).string(); }

    std::string Render(const std::vector<DrawCommand>& commands, const std::string& name = "shot.png")
    {
        return RenderWith(m_backend, commands, name);
    }
    // A failure is recorded but does not stop the test, since a fatal assertion cannot be used in
    // a function that returns a value. The caller's check of Loaded ends the test when there is no
    // file.
    std::string RenderWith(HeadlessBackend& backend, const std::vector<DrawCommand>& commands, const std::string& name)
    {
        std::string error;
        const std::string path = PathFor(name);
        EXPECT_TRUE(backend.SaveScreenshot(commands, path, error)) << error;
        return path;
    }

    fs::path m_dir;
    HeadlessBackend m_backend;
};

TEST_F(HeadlessScreenshot, RectIsFilledWhereItIsAndNowhereElse)
{
    Picture picture(Render({ Rect({ 100, 200, 300, 150 }, Orange) }));
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Width(), 1080);
    EXPECT_EQ(picture.Height(), 1920);
    const auto ink = picture.InkIn(WholeCanvas, Background);
    // Bounds are inclusive, so 300 pixels from 100 end at 399. The count shows the area is full,
    // and the single colour, 250, 120, 30 as 0xRRGGBB, shows that a square rect has no blended
    // edge.
    EXPECT_EQ(ink.count, 300 * 150);
    EXPECT_EQ(ink.minX, 100);
    EXPECT_EQ(ink.maxX, 399);
    EXPECT_EQ(ink.minY, 200);
    EXPECT_EQ(ink.maxY, 349);
    EXPECT_EQ(ink.colors, (std::set<std::uint32_t> { 0xFA781E }));
}

TEST_F(HeadlessScreenshot, RoundedCornersAreLeftEmpty)
{
    Picture picture(Render({ Rect({ 100, 100, 200, 200 }, Orange, 50) }));
    ASSERT_TRUE(picture.Loaded());
    // The top-left corner circle has its centre at (150, 150) and radius 50. (102, 102) is 48 *
    // 1.414 = 68 away and stays empty; (118, 118) is 32 * 1.414 = 45 away and is filled.
    for (auto [x, y] : { std::pair { 102, 102 }, { 297, 102 }, { 297, 297 }, { 102, 297 } })
        EXPECT_EQ(picture.At(x, y), Background) << x << "," << y;
    // The straight edges between the corners are filled out to the rect's border.
    for (auto [x, y] : { std::pair { 101, 200 }, { 298, 200 }, { 200, 101 }, { 200, 298 }, { 200, 200 }, { 118, 118 } })
        EXPECT_EQ(picture.At(x, y), Orange) << x << "," << y;
}

TEST_F(HeadlessScreenshot, HalfTransparentRectBlendsOverWhatIsBelow)
{
    Picture picture(Render({ Rect({ 0, 0, 200, 200 }, White), Rect({ 0, 0, 100, 200 }, { 255, 0, 0, 128 }) }));
    ASSERT_TRUE(picture.Loaded());
    // Alpha 128 is 128 / 255, about 0.502: red is 255 in both layers and stays, while green and
    // blue fall to 255 * (1 - 0.502) = 127. The second rect ends at x 99, so x 150 keeps the plain
    // white.
    const Color blended = picture.At(50, 50);
    EXPECT_NEAR(blended.r, 255, 3);
    EXPECT_NEAR(blended.g, 127, 2);
    EXPECT_NEAR(blended.b, 127, 2);
    EXPECT_EQ(picture.At(150, 50), White);
}

TEST_F(HeadlessScreenshot, EmojiIsAColourfulPictureInsideItsRectKeepingItsAspect)
{
    // A wide rect: the picture (about square) is centred, leaving its sides empty.
    const ScreenRect rect { 200, 300, 600, 200 };
    Picture picture(Render({ Emoji(rect, "🦝") }));
    ASSERT_TRUE(picture.Loaded());
    const auto ink = picture.InkIn(WholeCanvas, Background);
    EXPECT_GT(ink.colors.size(), 20u);
    EXPECT_GE(ink.minY, 300);
    EXPECT_LE(ink.maxY, 499);
    // Scaled to the height of 200 and centred on x 500, a square picture spans 400 to 599; the
    // limits leave 20 pixels for one that is a little wider.
    EXPECT_GT(ink.minX, 380);
    EXPECT_LT(ink.maxX, 620);
    EXPECT_GT(ink.maxY - ink.minY, 120); // scaled up towards the rect's height, not left at its strike (about 90)
}

TEST_F(HeadlessScreenshot, EmojiTintAndAlphaApply)
{
    const ScreenRect rect { 100, 100, 200, 200 };
    DrawCommand tinted = Emoji(rect, "💎");
    // A tint multiplies the channels, so pure red leaves green and blue at 0. Alpha 0 on the
    // second emoji must paint nothing at all.
    tinted.color = { 255, 0, 0, 255 };
    DrawCommand hidden = Emoji({ 500, 100, 200, 200 }, "💎");
    hidden.color.a = 0;
    Picture picture(Render({ tinted, hidden }));
    ASSERT_TRUE(picture.Loaded());
    const auto ink = picture.InkIn(rect, Background);
    ASSERT_GT(ink.count, 1000);
    for (std::uint32_t c : ink.colors)
        EXPECT_EQ(c & 0x00FFFF, 0u) << std::hex << c; // only red survives a red tint
    EXPECT_EQ(picture.InkIn({ 500, 100, 200, 200 }, Background).count, 0);
}

TEST_F(HeadlessScreenshot, HalfTransparentEmojiLetsTheBackgroundThrough)
{
    // The raccoon's eyes are nearly black; at half alpha over white nothing is darker than mid grey.
    DrawCommand faded = Emoji({ 100, 100, 200, 200 }, "🦝");
    faded.color.a = 128;
    Picture picture(Render({ Rect({ 0, 0, 1080, 400 }, White), Emoji({ 500, 100, 200, 200 }, "🦝"), faded }));
    ASSERT_TRUE(picture.Loaded());
    auto darkest = [&](int left) {
        int value = 255;
        for (int y = 100; y < 300; ++y)
            for (int x = left; x < left + 200; ++x)
                value = std::min({ value, int(picture.At(x, y).r), int(picture.At(x, y).g), int(picture.At(x, y).b) });
        return value;
    };
    // The opaque raccoon is the control: it proves that dark pixels are there. At alpha 128 even
    // pure black over white ends at 255 * (1 - 128 / 255) = 127, and 124 leaves a little for
    // rounding.
    EXPECT_LT(darkest(500), 80);
    EXPECT_GE(darkest(100), 124);
}

// A missing emoji font is tolerated where a missing text font is not: the emoji becomes a block of
// one colour over more than half its rect, 20,000 of 40,000 pixels, and the path goes to the debug
// capture.
TEST_F(HeadlessScreenshot, MissingEmojiFontDrawsPlaceholdersAndTextStillWorks)
{
    HeadlessBackend::Options options;
    options.fonts.emoji = "/nonexistent/NotoColorEmoji.ttf";
    HeadlessBackend backend(options);
    Picture picture(RenderWith(backend, { Emoji({ 100, 100, 200, 200 }, "🦝"), Text({ 0, 400, 1080, 200 }, "Hello") }, "p.png"));
    ASSERT_TRUE(picture.Loaded());
    const auto placeholder = picture.InkIn({ 100, 100, 200, 200 }, Background);
    EXPECT_GT(placeholder.count, 200 * 200 / 2);
    EXPECT_EQ(placeholder.colors.size(), 1u);
    EXPECT_GT(picture.InkIn({ 0, 400, 1080, 200 }, Background).count, 100);
    ASSERT_FALSE(Debug::Captured().empty());
    EXPECT_NE(Debug::Captured().front().text.find("/nonexistent/NotoColorEmoji.ttf"), std::string::npos);
}

TEST_F(HeadlessScreenshot, MissingTextFontIsAOneLineError)
{
    HeadlessBackend::Options options;
    options.fonts.bold = "/nonexistent/Bold.ttf";
    HeadlessBackend backend(options);
    std::string error;
    // The command list is empty, so the font has to be missed even when no text is drawn, and no
    // file may be left behind.
    EXPECT_FALSE(backend.SaveScreenshot({}, PathFor("x.png"), error));
    EXPECT_NE(error.find("/nonexistent/Bold.ttf"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_FALSE(fs::exists(PathFor("x.png")));
}

TEST_F(HeadlessScreenshot, UnwritablePathIsAOneLineError)
{
    std::string error;
    const std::string path = PathFor("no/such/folder/shot.png");
    EXPECT_FALSE(m_backend.SaveScreenshot(std::vector { Rect({ 0, 0, 10, 10 }, Orange) }, path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // The backend is still usable afterwards.
    EXPECT_TRUE(Picture(Render({ Rect({ 0, 0, 10, 10 }, Orange) })).Loaded());
}

TEST_F(HeadlessScreenshot, TextDrawsInItsColourInsideItsRect)
{
    const ScreenRect rect { 100, 500, 880, 120 };
    Picture picture(Render({ Text(rect, "Munch Squad", { 0, 200, 0, 255 }) }));
    ASSERT_TRUE(picture.Loaded());
    const auto inside = picture.InkIn(rect, Background);
    EXPECT_GT(inside.count, 500);
    EXPECT_EQ(picture.InkIn(WholeCanvas, Background).count, inside.count);
    EXPECT_TRUE(inside.colors.count(0x00C800)) << "no pixel of the full text colour";
    // Smoothed edges over black only scale the colour down, so red and blue stay 0 in every pixel;
    // 0x00C800 above is the full green of 200.
    for (std::uint32_t c : inside.colors)
        EXPECT_EQ(c & 0xFF00FF, 0u) << std::hex << c;
    // Centred both ways.
    EXPECT_NEAR((inside.minX + inside.maxX) / 2.0, 540, 6);
    EXPECT_NEAR((inside.minY + inside.maxY) / 2.0, 560, 12);
}

TEST_F(HeadlessScreenshot, TextAlignsLeftCentreAndRight)
{
    const ScreenRect rect { 100, 500, 880, 120 };
    struct Case {
        TextAlign align;
        double expectedCentreX;
    };
    // "Koins" at 48 pixels is roughly 130 wide.
    for (const auto& c : { Case { TextAlign::Left, 100 + 65 }, Case { TextAlign::Center, 540 }, Case { TextAlign::Right, 980 - 65 } }) {
        Picture picture(Render({ Text(rect, "Koins", White, c.align) }));
        ASSERT_TRUE(picture.Loaded());
        const auto ink = picture.InkIn(rect, Background);
        ASSERT_GT(ink.count, 100);
        // Half of 130 is 65, so the centre is expected at 165 on the left and at 915 on the right.
        // The checks below also hold the ink within 10 pixels of the edge it is aligned to.
        EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, c.expectedCentreX, 20) << static_cast<int>(c.align);
        if (c.align == TextAlign::Left) {
            EXPECT_LE(ink.minX, 110);
        }
        if (c.align == TextAlign::Right) {
            EXPECT_GE(ink.maxX, 970);
        }
    }
}

TEST_F(HeadlessScreenshot, LongTextWrapsInsideItsWidth)
{
    const ScreenRect rect { 340, 400, 400, 800 };
    Picture picture(Render({ Text(rect, "Feed the whole squad and earn plenty of Koins every day") }));
    ASSERT_TRUE(picture.Loaded());
    const auto ink = picture.InkIn(WholeCanvas, Background);
    EXPECT_GE(ink.minX, 340);
    EXPECT_LE(ink.maxX, 740);
    EXPECT_GT(ink.maxY - ink.minY, 3 * 48); // several lines
}

TEST_F(HeadlessScreenshot, RichTextDrawsEachRunInItsColour)
{
    DrawCommand text = Text({ 0, 500, 1080, 200 }, "Koins <color=#FF0000>Jewels</color>", { 0, 0, 255, 255 });
    text.richText = true;
    Picture picture(Render({ text }));
    ASSERT_TRUE(picture.Loaded());
    const auto ink = picture.InkIn(WholeCanvas, Background);
    EXPECT_TRUE(ink.colors.count(0x0000FF));
    EXPECT_TRUE(ink.colors.count(0xFF0000));
    // The tags themselves are not drawn: the line is about as wide as "Koins Jewels".
    EXPECT_LT(ink.maxX - ink.minX, 400);
}

TEST_F(HeadlessScreenshot, ClipRectCutsDrawing)
{
    DrawCommand clipped = Rect({ 100, 100, 400, 400 }, Orange);
    clipped.clip = true;
    // What is painted is the overlap: the rect spans 100 to 499 both ways and the clip x 200 to
    // 299 and y 150 to 1149, which leaves x 200 to 299 and y 150 to 499. The second rect lies
    // wholly outside its clip, and any of it would push maxX past 299.
    clipped.clipRect = { 200, 150, 100, 1000 };
    DrawCommand outside = Rect({ 600, 100, 100, 100 }, Orange);
    outside.clip = true;
    outside.clipRect = { 0, 0, 50, 50 };
    Picture picture(Render({ clipped, outside }));
    ASSERT_TRUE(picture.Loaded());
    const auto ink = picture.InkIn(WholeCanvas, Background);
    EXPECT_EQ(ink.minX, 200);
    EXPECT_EQ(ink.maxX, 299);
    EXPECT_EQ(ink.minY, 150);
    EXPECT_EQ(ink.maxY, 499);
}

TEST_F(HeadlessScreenshot, RotationTurnsAThinRectClockwiseAboutItsCentre)
{
    DrawCommand bar = Rect({ 340, 950, 400, 20 }, Orange);
    // The bar's centre is (540, 960). Turned by 90 degrees, 400 by 20 becomes 20 by 400, so x runs
    // from 530 to 549 and y from 760 to 1159.
    bar.rotationDegrees = 90;
    DrawCommand diagonal = Rect({ 340, 1500, 400, 20 }, White);
    diagonal.rotationDegrees = 45;
    Picture picture(Render({ bar, diagonal }));
    ASSERT_TRUE(picture.Loaded());
    // Stops at y 1300 to keep the diagonal, which is centred on y 1510, out of the bounds.
    const auto upright = picture.InkIn({ 0, 0, 1080, 1300 }, Background);
    EXPECT_NEAR(upright.minX, 530, 1);
    EXPECT_NEAR(upright.maxX, 549, 1);
    EXPECT_NEAR(upright.minY, 760, 1);
    EXPECT_NEAR(upright.maxY, 1159, 1);
    // Clockwise with y down: the left end goes up.
    EXPECT_EQ(picture.At(540 - 100, 1510 - 100), White);
    EXPECT_EQ(picture.At(540 + 100, 1510 + 100), White);
    EXPECT_EQ(picture.At(540 - 100, 1510 + 100), Background);
}

TEST_F(HeadlessScreenshot, SameCommandsGiveTheSameBytes)
{
    const std::vector<DrawCommand> commands { Rect({ 0, 0, 1080, 1920 }, { 255, 236, 200, 255 }),
        Rect({ 60, 100, 960, 500 }, Orange, 60), Emoji({ 100, 150, 300, 300 }, "🦝"), Text({ 60, 650, 960, 300 }, "Munch Squad") };
    const std::string first = ReadBytes(Render(commands, "first.png"));
    const std::string second = ReadBytes(Render(commands, "second.png")); // warm caches
    HeadlessBackend fresh;
    const std::string third = ReadBytes(RenderWith(fresh, commands, "third.png"));
    // Guards the comparisons: files that could not be read would be empty and so equal. A warm
    // backend and a fresh one have to agree, so the PNG must not depend on earlier drawing.
    ASSERT_GT(first.size(), 1000u);
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(first == third);
}

TEST_F(HeadlessScreenshot, ChosenSizeScalesTheCanvas)
{
    HeadlessBackend::Options options;
    options.screenshotWidth = 540;
    options.screenshotHeight = 960;
    HeadlessBackend small(options);
    Picture picture(RenderWith(small, { Rect({ 100, 200, 300, 150 }, Orange) }, "small.png"));
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Width(), 540);
    // 540 / 1080 and 960 / 1920 both halve the canvas: x 100 to 400 becomes 50 to 200, so the last
    // painted column is 199, and the last row is 350 / 2 - 1 = 174.
    const auto ink = picture.InkIn({ 0, 0, 540, 960 }, Background);
    EXPECT_EQ(ink.minX, 50);
    EXPECT_EQ(ink.maxX, 199);
    EXPECT_EQ(ink.minY, 100);
    EXPECT_EQ(ink.maxY, 174);
}

// Present accepts a frame and polling adds no events, so a loop that calls both can run on this
// backend.
TEST_F(HeadlessScreenshot, HasNoWindowAndNoEvents)
{
    std::vector<InputEvent> events;
    m_backend.PollEvents(events);
    m_backend.Present(std::vector { Rect({ 0, 0, 10, 10 }, Orange) });
    EXPECT_TRUE(events.empty());
}

} // namespace
} // namespace engine
