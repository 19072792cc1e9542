#include "engine/sdl/RichText.h"
#include "engine/sdl/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr Color Ink { 10, 20, 30, 200 };
constexpr Color Red { 255, 0, 0, 200 };
constexpr Color Green { 0, 0x80, 0, 200 };

struct ParseCase {
    const char* text;
    std::vector<TextRun> expected;
};

TEST(RichText, SplitsTaggedTextIntoStyledRuns)
{
    const ParseCase cases[] = {
        { "plain", { { "plain", Ink, false } } },
        { "a <b>bold</b> word", { { "a ", Ink, false }, { "bold", Ink, true }, { " word", Ink, false } } },
        { "<color=#FF0000>red</color>", { { "red", Red, false } } },
        { "<color=#ff0000>r<color=#008000>g</color>r</color>", { { "r", Red, false }, { "g", Green, false }, { "r", Red, false } } },
        { "<b><color=#FF0000>x</color></b>y", { { "x", Red, true }, { "y", Ink, false } } },
        { "<b>a</b><b>b</b>", { { "ab", Ink, true } } },
        // An alpha byte scales the text's own alpha: 00 hides a run, FF keeps it.
        { "ty<color=#00000000>ped</color>", { { "ty", Ink, false }, { "ped", Color { 0, 0, 0, 0 }, false } } },
        { "<color=#FF0000FF>red</color>", { { "red", Red, false } } },
        { "<color=#FF000080>half</color>", { { "half", Color { 255, 0, 0, 100 }, false } } },
        // Typos and unknown tags stay visible; stray closers too.
        { "<i>x</i>", { { "<i>x</i>", Ink, false } } },
        { "<color=#FF00>x", { { "<color=#FF00>x", Ink, false } } },
        { "<color=#GG0000>x", { { "<color=#GG0000>x", Ink, false } } },
        { "x</b></color>", { { "x</b></color>", Ink, false } } },
        { "1 < 2", { { "1 < 2", Ink, false } } },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichText::Parse(c.text, Ink, false, true), c.expected) << c.text;
}

TEST(RichText, PlainTextKeepsTagsAndBaseStyle)
{
    EXPECT_EQ(RichText::Parse("<b>x</b>", Ink, true, false), (std::vector<TextRun> { { "<b>x</b>", Ink, true } }));
    EXPECT_EQ(RichText::Parse("a <b>b</b>", Ink, true, true), (std::vector<TextRun> { { "a b", Ink, true } }));
}

// Every byte is 10 pixels wide, bold ones 20, so widths are easy to reason about.
float FakeMeasure(std::string_view text, bool bold) { return static_cast<float>(text.size()) * (bold ? 20.0f : 10.0f); }

std::vector<std::string> LineTexts(const std::vector<TextLine>& lines)
{
    std::vector<std::string> texts;
    for (const auto& line : lines) {
        std::string text;
        for (const auto& piece : line.pieces)
            text += piece.text;
        texts.push_back(text);
    }
    return texts;
}

struct WrapCase {
    const char* text;
    float width;
    std::vector<std::string> expected;
};

TEST(TextLayout, WrapsWordsInsideTheWidth)
{
    const WrapCase cases[] = {
        { "one two three", 0, { "one two three" } },
        { "one two three", 130, { "one two three" } },
        { "one two three", 129, { "one two", "three" } },
        { "one two three", 70, { "one two", "three" } },
        { "one two three", 69, { "one", "two", "three" } },
        { "unbreakable word", 50, { "unbreakable", "word" } },
        { "line\nbreak", 0, { "line", "break" } },
        { "a\n\nb", 0, { "a", "", "b" } },
        { "", 100, { "" } },
    };
    for (const auto& c : cases) {
        const auto runs = RichText::Parse(c.text, Ink, false, false);
        EXPECT_EQ(LineTexts(TextLayout::Wrap(runs, c.width, FakeMeasure)), c.expected) << c.text << " in " << c.width;
    }
}

TEST(TextLayout, StyledRunsKeepTheirPlaceAndDoNotBreakAWord)
{
    const auto runs = RichText::Parse("get <b>10</b>x now", Ink, false, true);
    // "get " 40 + "10" 40 + "x now" 50 = 130 on one line.
    auto lines = TextLayout::Wrap(runs, 0, FakeMeasure);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].pieces.size(), 3u);
    EXPECT_EQ(lines[0].pieces[1].text, "10");
    EXPECT_TRUE(runs[lines[0].pieces[1].run].bold);
    EXPECT_FLOAT_EQ(lines[0].pieces[1].x, 40);
    EXPECT_FLOAT_EQ(lines[0].pieces[2].x, 80);
    EXPECT_FLOAT_EQ(lines[0].width, 130);

    // "10x" is one word: it moves to the next line whole.
    lines = TextLayout::Wrap(runs, 60, FakeMeasure);
    EXPECT_EQ(LineTexts(lines), (std::vector<std::string> { "get", "10x", "now" }));
}

// Glyphs hinted to whole pixels: each byte is ceil(0.6 x size) wide, bold ones twice
// that, so a smaller size is not simply proportionally narrower.
float HintedMeasure(std::string_view text, bool bold, int size)
{
    return static_cast<float>(text.size()) * std::ceil(0.6f * static_cast<float>(size)) * (bold ? 2.0f : 1.0f);
}

TEST(TextLayout, FittedSizeIsTheLargestThatFitsTheWidth)
{
    struct Case {
        const char* text;
        int pixelSize;
        float maxWidth;
        int expected;
    };
    const Case cases[] = {
        { "1.36e3", 42, 200, 42 },          // 6 x 26 = 156: fits as it is
        { "1.36e3", 42, 156, 42 },          // exactly as wide
        { "1.18e12", 42, 140, 33 },         // 7 x 20 = 140 fits; at 34, 7 x 21 = 147 does not
        { "1.18e12", 42, 139, 31 },         // 7 x 19 = 133
        { "a\nlonger", 40, 60, 16 },        // the widest line decides: 6 x 10 = 60
        { "<b>4.96e9</b>/s", 42, 100, 11 }, // bold counts twice: 14 x 7 = 98; at 12, 14 x 8 = 112
        { "1.18e12", 42, 1, 1 },            // never below 1
    };
    for (const auto& c : cases) {
        const auto runs = RichText::Parse(c.text, Ink, false, true);
        const int size = TextLayout::FittedSize(runs, c.pixelSize, c.maxWidth, HintedMeasure);
        EXPECT_EQ(size, c.expected) << c.text << " in " << c.maxWidth;
    }
}

} // namespace
} // namespace engine
