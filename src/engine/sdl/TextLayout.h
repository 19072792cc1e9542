#pragma once

#include "engine/sdl/RichText.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One stretch of a line in one style; `run` indexes the runs it was laid out from.
struct LinePiece {
    std::size_t run = 0;
    std::string text;
    float x = 0;
    float width = 0;
};

struct TextLine {
    std::vector<LinePiece> pieces;
    float width = 0;
};

// Greedy word wrap of styled runs: words never split (a word wider than the box
// gets a line of its own), a newline always breaks, and a word may change style
// midway ("<b>10</b>x") without being broken there.
class TextLayout {
public:
    using Measure = std::function<float(std::string_view text, bool bold)>;
    // `maxWidth` <= 0 means no wrapping.
    static std::vector<TextLine> Wrap(const std::vector<TextRun>& runs, float maxWidth, const Measure& measure);

    using MeasureAt = std::function<float(std::string_view text, bool bold, int pixelSize)>;
    // The largest pixel size up to `pixelSize` at which the runs, unwrapped, are at
    // most `maxWidth` wide (1 at the least).
    static int FittedSize(const std::vector<TextRun>& runs, int pixelSize, float maxWidth, const MeasureAt& measure);
};

} // namespace engine
