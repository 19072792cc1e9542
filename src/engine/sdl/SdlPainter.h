#pragma once

#include "engine/Backend.h"
#include "engine/sdl/CanvasFit.h"
#include "engine/sdl/FontSet.h"
#include "engine/sdl/FrameDamage.h"
#include "engine/sdl/TextureCache.h"

#include <SDL.h>

#include <memory>
#include <span>
#include <string>
#include <unordered_set>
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
    // For an output that keeps its picture between frames (a software window):
    // draws the commands onto what the last call left there, only where the picture
    // changes, with the very pixels Draw gives. `changed` gets those output
    // rectangles, all of the output the first time, after Forget or a new output size.
    void DrawChanges(std::span<const DrawCommand> commands, int outputWidth, int outputHeight, std::vector<SDL_Rect>& changed);
    // The output lost what DrawChanges drew: the next call draws everything.
    void Forget() { m_remembers = false; }
    // For a software renderer whose output holds pixels of `targetFormat`: a shape
    // drawn before is copied from a picture of it rather than filled again triangle
    // by triangle, with the same pixels.
    void CopyShapes(Uint32 targetFormat) { m_shapeFormat = targetFormat; }

    const TextureCache& Textures() const { return m_textures; }

private:
    SdlPainter(SDL_Renderer* renderer, std::unique_ptr<FontSet> fonts);

    void DrawAll(std::span<const DrawCommand> commands);
    // Draws one command cut to `area` (and to its own clip).
    void DrawCommandIn(const DrawCommand& command, const SDL_Rect& area);
    // What the command draws and the output pixels it can touch, for FrameDamage.
    FrameDamage::Drawn Describe(const DrawCommand& command);
    bool ClipFor(const DrawCommand& command, const SDL_Rect& area, SDL_Rect& clip) const;
    void DrawRect(const DrawCommand& command, const ScreenRect& out, Color color);
    void DrawGradient(const DrawCommand& command, const ScreenRect& out);
    void DrawEmoji(const DrawCommand& command, const ScreenRect& out);
    void DrawText(const DrawCommand& command, const ScreenRect& out);
    void DrawRim(const DrawCommand& command);
    void DrawTexture(SDL_Texture* texture, const SDL_FRect& dst, const ScreenRect& pivotRect, const DrawCommand& command, Color tint);
    const TextureCache::Entry& EmojiEntry(std::string_view sequence);
    static SDL_FRect EmojiPlace(const TextureCache::Entry& entry, const ScreenRect& out);
    // Null when the text draws nothing.
    const TextureCache::Entry* TextEntry(const DrawCommand& command, const ScreenRect& out);
    static SDL_FRect TextPlace(const TextureCache::Entry& entry, const DrawCommand& command, const ScreenRect& out);
    // The shape in m_vertices from its copy; false when it is to be filled.
    bool DrawShapeCopy(Color color);
    // The copy of the shape in m_vertices whose box starts at (x, y), into m_shapeLayers.
    void MakeShapeLayers(int x, int y, int width, int height, Color color);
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
    Uint32 m_shapeFormat = 0; // 0: shapes are always filled
    static constexpr std::size_t MaxSeenShapes = 4096;
    std::unordered_set<std::uint64_t> m_seenShapes;
    std::vector<int> m_shapePoints;
    std::vector<SDL_Vertex> m_shapeVertices;
    std::vector<SDL_Texture*> m_shapeLayers, m_shapeCopies;
    // What the last DrawChanges drew, command by command, into an output of this size.
    std::vector<FrameDamage::Drawn> m_previous, m_current;
    FrameDamage m_damage;
    bool m_remembers = false;
    int m_rememberedWidth = 0, m_rememberedHeight = 0;
};

} // namespace engine
