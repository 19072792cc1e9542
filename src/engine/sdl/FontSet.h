#pragma once

#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct FontPaths {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
};

// The open fonts: the text faces at each pixel size in use (a few sizes, the
// least recently used closed beyond that) and the emoji face at its one strike.
class FontSet {
public:
    // Fails with a one-line error when a text font cannot be opened; a missing
    // emoji font is only a warning, and pictures then draw as placeholders.
    static std::unique_ptr<FontSet> Open(const FontPaths& paths, std::string& error);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    TTF_Font* Text(int pixelSize, bool bold);
    TTF_Font* Emoji() const { return m_emoji; }

private:
    FontSet() = default;
    struct Sized {
        int pixelSize = 0;
        bool bold = false;
        TTF_Font* font = nullptr;
        unsigned long long lastUse = 0;
    };
    static constexpr std::size_t MaxOpenSizes = 12;

    FontPaths m_paths;
    std::vector<Sized> m_sized;
    unsigned long long m_useCounter = 0;
    TTF_Font* m_emoji = nullptr;
    bool m_ttfStarted = false;
};

} // namespace engine
