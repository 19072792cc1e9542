/*
 * Draws commands into an in-memory surface and writes that surface out as a PNG. Create builds
 * surface, renderer and painter in that order, each on top of the one before, and Save uses all
 * three.
 */
#include "engine/sdl/PngRenderer.h"

#include "engine/sdl/SdlPainter.h"

#include <SDL_image.h>

#include <algorithm>

namespace engine {
namespace {

// Error texts from the libraries sometimes carry a newline; ours are one line.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    // A trailing newline has become a space by now, so this trims it too: "failed\n" ends as
    // "failed".
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

std::unique_ptr<PngRenderer> PngRenderer::Create(int width, int height, const FontPaths& fonts, std::string& error)
{
    if (width <= 0 || height <= 0) {
        error = "screenshot size must be positive, got " + std::to_string(width) + " x " + std::to_string(height);
        return nullptr;
    }
    // On an early return the destructor runs on the half-built object, which is why it checks the
    // pointers.
    std::unique_ptr<PngRenderer> png(new PngRenderer);
    png->m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!png->m_surface) {
        error = OneLine(std::string("cannot make a ") + std::to_string(width) + " x " + std::to_string(height) + " surface: " + SDL_GetError());
        return nullptr;
    }
    png->m_renderer = SDL_CreateSoftwareRenderer(png->m_surface);
    if (!png->m_renderer) {
        error = OneLine(std::string("cannot make a software renderer: ") + SDL_GetError());
        return nullptr;
    }
    png->m_painter = SdlPainter::Create(png->m_renderer, fonts, error);
    if (!png->m_painter) {
        error = OneLine(error);
        return nullptr;
    }
    return png;
}

PngRenderer::~PngRenderer()
{
    // Reverse order of creation: the painter was made on the renderer, and the renderer draws into
    // the surface.
    m_painter.reset();
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_surface)
        SDL_FreeSurface(m_surface);
}

bool PngRenderer::Save(std::span<const DrawCommand> commands, const std::string& path, std::string& error)
{
    m_painter->Draw(commands, m_surface->w, m_surface->h);
    // SDL may batch draw calls; without the flush the surface could be saved before they reach its
    // pixels.
    SDL_RenderFlush(m_renderer);
    if (IMG_SavePNG(m_surface, path.c_str()) != 0) {
        error = OneLine("cannot write screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine
