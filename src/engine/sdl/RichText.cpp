/*
 * Splits a text into runs of one colour and one weight in a single scan from left to right. Open
 * tags are held as a stack of colours and a count of open bold tags, and each stretch of plain
 * characters takes its look from these two. A stretch that looks like the run before it is joined
 * to that run.
 */
#include "engine/sdl/RichText.h"

#include "engine/HexDigit.h"

#include <optional>

namespace engine {
namespace {

// "<color=#RRGGBB>" or "<color=#RRGGBBAA>" at the start of `s`; the alpha scales the base's.
std::optional<Color> ColorTag(std::string_view s, Color base)
{
    constexpr std::string_view prefix = "<color=#";
    if (!s.starts_with(prefix))
        return std::nullopt;
    const bool withAlpha = s.size() >= prefix.size() + 9 && s[prefix.size() + 8] == '>';
    if (!withAlpha && (s.size() < prefix.size() + 7 || s[prefix.size() + 6] != '>'))
        return std::nullopt;
    std::uint8_t channels[4] = { 0, 0, 0, 255 };
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
        const int hi = HexDigit(s[prefix.size() + i * 2]);
        const int lo = HexDigit(s[prefix.size() + i * 2 + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // The tag's alpha is a share of the base's: 0x80 (128) under a base alpha of 200 gives 128 *
    // 200 / 255 = 100.
    return Color { channels[0], channels[1], channels[2], static_cast<std::uint8_t>(channels[3] * base.a / 255) };
}

} // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor, bool baseBold, bool rich)
{
    std::vector<TextRun> runs;
    if (!rich) {
        if (!text.empty())
            runs.push_back({ std::string(text), baseColor, baseBold });
        return runs;
    }
    // The base colour stays at the bottom, so back() is valid throughout; a closing tag with
    // nothing open is kept as text.
    std::vector<Color> colors { baseColor };
    int boldDepth = 0;
    auto append = [&](std::string_view piece) {
        const Color color = colors.back();
        const bool bold = baseBold || boldDepth > 0;
        if (!runs.empty() && runs.back().color == color && runs.back().bold == bold)
            runs.back().text.append(piece);
        else
            runs.push_back({ std::string(piece), color, bold });
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<b>")) {
            ++boldDepth;
            i += 3;
        } else if (rest.starts_with("</b>") && boldDepth > 0) {
            --boldDepth;
            i += 4;
        } else if (auto color = ColorTag(rest, baseColor)) {
            colors.push_back(*color);
            // In the six-digit form the closing bracket is at index 14; in the eight-digit form a
            // hex digit is there.
            i += rest[14] == '>' ? 15 : 17;
        } else if (rest.starts_with("</color>") && colors.size() > 1) {
            colors.pop_back();
            i += 8;
        } else {
            // Searching from i + 1 takes an unknown '<' as text and keeps the loop moving: "a<x>b"
            // is read as "a" and "<x>b", then joined into one run.
            const std::size_t next = text.find('<', i + 1);
            const std::size_t end = next == std::string_view::npos ? text.size() : next;
            append(text.substr(i, end - i));
            i = end;
        }
    }
    return runs;
}

} // namespace engine
