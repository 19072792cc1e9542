/*
 * Loads a PNG into memory so that tests can ask for single pixels or for a summary of everything
 * that differs from a background. The constructor converts the image to one fixed pixel layout,
 * which At relies on, and InkIn builds its result from At. Check Loaded() first, because the other
 * readers use the surface directly.
 */
#pragma once

#include "engine/Backend.h"

#include <SDL_image.h>

#include <set>
#include <string>

namespace engine::test {

// A PNG read back for checking pixels.
class Picture {
public:
    explicit Picture(const std::string& path)
    {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            // RGBA32 means the bytes are in the order R, G, B, A on any machine. The surface as
            // loaded is no longer needed after conversion.
            m_surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    // SDL_FreeSurface does nothing with null, so a picture that failed to load needs no special
    // case.
    ~Picture() { SDL_FreeSurface(m_surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Loaded() const { return m_surface != nullptr; }
    int Width() const { return m_surface->w; }
    int Height() const { return m_surface->h; }
    Color At(int x, int y) const
    {
        // Rows are stepped by pitch, since a surface row may be padded beyond width * 4 bytes.
        // Coordinates are not range-checked.
        const auto* p = static_cast<const std::uint8_t*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
        return { p[0], p[1], p[2], p[3] };
    }

    struct Ink {
        int count = 0;
        // The starting values are reversed so that the first pixel found replaces all four. They
        // stay this way when count is 0.
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
        std::set<std::uint32_t> colors;
    };
    // The pixels in `box` that are not `background`.
    Ink InkIn(const ScreenRect& box, Color background) const
    {
        Ink ink;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y) {
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x) {
                const Color c = At(x, y);
                if (c == background)
                    continue;
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
                // Packed as 0xRRGGBB without alpha, so (250, 120, 30) becomes 0xFA781E.
                ink.colors.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
            }
        }
        return ink;
    }

private:
    SDL_Surface* m_surface = nullptr;
};

} // namespace engine::test
