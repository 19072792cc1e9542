#pragma once

#include "engine/Backend.h"
#include "engine/sdl/CanvasFit.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Draws the draw list on the page's <canvas> through Canvas 2D, as SdlPainter
// draws it in the window: the same fit of the canvas into the output, the same
// text layout (tags, wrapping, alignment, the rim). Each text is laid out and
// drawn once into an offscreen block, copied from there every frame until it
// changes; each emoji picture is kept per size on the page's side.
class WebPainter {
public:
    WebPainter();

    void Draw(std::span<const DrawCommand> commands, int outputWidth, int outputHeight);

private:
    struct Block {
        int id = -1; // the page's block, -1 when the text draws nothing
        float width = 0, height = 0;
    };

    void Clip(bool on, const ScreenRect& out);
    void DrawEmoji(const DrawCommand& command, const ScreenRect& out);
    void DrawText(const DrawCommand& command, const ScreenRect& out);
    void DrawRim(const DrawCommand& command);
    const Block& TextBlock(const DrawCommand& command, int pixelSize, float wrapWidth);
    Block LayOut(const DrawCommand& command, int pixelSize, float wrapWidth);
    int EmojiId(std::string_view sequence);

    CanvasFit m_fit;
    std::unordered_map<std::string, int> m_emoji;
    std::unordered_map<std::string, Block> m_blocks;
    std::size_t m_blockPixels = 0;
    std::string m_key;
    bool m_clipped = false;
    ScreenRect m_clip;
};

} // namespace engine
