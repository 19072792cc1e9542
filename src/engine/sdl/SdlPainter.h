#pragma once

#include "engine/Backend.h"
#include "engine/sdl/CanvasFit.h"
#include "engine/sdl/FontSet.h"
#include "engine/sdl/TextureCache.h"

#include <SDL.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Draws a frame's command list with an SDL renderer, the canvas fitted into the
// renderer's output. Used by the window and, with a software renderer, by screenshots.
class SdlPainter {
public:
    // The renderer must outlive the painter. Fails only when the text fonts are missing.
    static std::unique_ptr<SdlPainter> Create(SDL_Renderer* renderer, const FontPaths& fonts, std::string& error);
    ~SdlPainter();

    // Clears the output and draws the commands in order; does not present.
    void Draw(std::span<const DrawCommand> commands, int outputWidth, int outputHeight);

    const TextureCache& Textures() const { return m_textures; }

private:
    SdlPainter(SDL_Renderer* renderer, std::unique_ptr<FontSet> fonts);

    void DrawRect(const DrawCommand& command, const ScreenRect& out, Color color);
    void DrawEmoji(const DrawCommand& command, const ScreenRect& out);
    void DrawText(const DrawCommand& command, const ScreenRect& out);
    void DrawRim(const DrawCommand& command);
    void DrawTexture(SDL_Texture* texture, const SDL_FRect& dst, const ScreenRect& pivotRect, const DrawCommand& command, Color tint);
    SDL_Texture* RenderEmoji(std::string_view sequence);
    SDL_Texture* RenderText(const DrawCommand& command, int pixelSize, float wrapWidth);

    SDL_Renderer* m_renderer;
    std::unique_ptr<FontSet> m_fonts;
    TextureCache m_textures;
    CanvasFit m_fit;
    // Reused every frame, so drawing what was drawn before allocates nothing.
    std::string m_key;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace engine
