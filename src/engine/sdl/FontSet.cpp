/*
 * Opens the fonts through SDL_ttf and keeps a small cache of text faces by size and weight. Open
 * starts the library and probes both weights through Text, which later serves the cached faces;
 * the destructor closes the fonts before it shuts the library down.
 */
#include "engine/sdl/FontSet.h"

#include "engine/Debug.h"

#include <algorithm>

namespace engine {
namespace {

// Noto Color Emoji has a single bitmap strike; SDL_ttf picks it for any size.
constexpr int EmojiOpenSize = 109;
constexpr int ProbeSize = 48;

} // namespace

std::unique_ptr<FontSet> FontSet::Open(const FontPaths& paths, std::string& error)
{
    std::unique_ptr<FontSet> set(new FontSet);
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return nullptr;
    }
    // Set as soon as the library runs, so that an early return below still reaches TTF_Quit
    // through the destructor.
    set->m_ttfStarted = true;
    set->m_paths = paths;
    // Open both faces now, so a missing font is reported at start and not on the first text.
    for (bool bold : { false, true }) {
        if (!set->Text(ProbeSize, bold)) {
            error = "cannot open font " + (bold ? paths.bold : paths.regular) + ": " + TTF_GetError();
            return nullptr;
        }
    }
    set->m_emoji = TTF_OpenFont(paths.emoji.c_str(), EmojiOpenSize);
    if (!set->m_emoji)
        Debug::LogWarning("cannot open emoji font " + paths.emoji + ": " + TTF_GetError() + "; pictures are drawn as placeholders");
    return set;
}

FontSet::~FontSet()
{
    for (auto& sized : m_sized)
        TTF_CloseFont(sized.font);
    if (m_emoji)
        TTF_CloseFont(m_emoji);
    if (m_ttfStarted)
        TTF_Quit();
}

TTF_Font* FontSet::Text(int pixelSize, bool bold)
{
    pixelSize = std::max(pixelSize, 1);
    // A counter serves as the clock: the face with the smallest lastUse is the one unused for
    // longest.
    ++m_useCounter;
    for (auto& sized : m_sized) {
        if (sized.pixelSize == pixelSize && sized.bold == bold) {
            sized.lastUse = m_useCounter;
            return sized.font;
        }
    }
    TTF_Font* font = TTF_OpenFont((bold ? m_paths.bold : m_paths.regular).c_str(), pixelSize);
    if (!font)
        return nullptr;
    // With 12 faces open, a thirteenth closes the oldest, so a pointer from an earlier call may be
    // dead after this one. Opening comes first, so a failure costs no cached face.
    if (m_sized.size() >= MaxOpenSizes) {
        auto oldest = std::min_element(m_sized.begin(), m_sized.end(),
            [](const Sized& a, const Sized& b) { return a.lastUse < b.lastUse; });
        TTF_CloseFont(oldest->font);
        m_sized.erase(oldest);
    }
    m_sized.push_back({ pixelSize, bold, font, m_useCounter });
    return font;
}

} // namespace engine
