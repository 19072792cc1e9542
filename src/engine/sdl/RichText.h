#pragma once

#include "engine/Backend.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

// The small tag subset our texts use: <b>...</b> and <color=#RRGGBB>...</color>,
// nested freely. Anything else that looks like a tag is shown as written, so a
// typo in a text is visible on screen rather than swallowing the words.
class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text, Color baseColor, bool baseBold, bool rich);
};

} // namespace engine
