#pragma once

#include "engine/Backend.h"
#include "engine/sdl/FontSet.h"

#include <SDL.h>

#include <memory>
#include <span>
#include <string>

namespace engine {

class SdlPainter;

// Renders command lists into PNG files through SDL's software renderer, so it
// needs no display and gives the same bytes for the same commands.
class PngRenderer {
public:
    static std::unique_ptr<PngRenderer> Create(int width, int height, const FontPaths& fonts, std::string& error);
    ~PngRenderer();
    PngRenderer(const PngRenderer&) = delete;
    PngRenderer& operator=(const PngRenderer&) = delete;

    bool Save(std::span<const DrawCommand> commands, const std::string& path, std::string& error);

private:
    PngRenderer() = default;

    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlPainter> m_painter;
};

} // namespace engine
