/*
 * Draws a frame's commands on the page's canvas through msPainter. Draw converts each command from
 * canvas to output coordinates, sets the clip and sends shapes straight to the page. Text is laid
 * out here once and kept on the page as a block, which later frames draw again by its id; emoji
 * pictures are likewise registered once. m_blocks and the page's blocks must be dropped together,
 * since the ids kept here refer to the page's blocks.
 */
#include "engine/web/WebPainter.h"

#include "engine/sdl/RichText.h"
#include "engine/sdl/TextLayout.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Enough for every text of a busy screen at full resolution; past it every block
// is made again as it is next drawn.
constexpr std::size_t BlockBudgetPixels = 24u << 20;
// DejaVu Sans, the desktop's font, as the browser's fonts lay it out.
constexpr float AscentEm = 0.928f;
// At pixel size 20 a line takes ceil(23.28) = 24 pixels and its baseline lies round(18.56) = 19
// below its top.
constexpr float LineSkipEm = 1.164f;

// clang-format off
EM_JS(void, ms_paint_begin, (), { Module.msPainter.begin(); });
EM_JS(void, ms_paint_end, (), { Module.msPainter.end(); });
EM_JS(void, ms_paint_clip, (int on, float x, float y, float w, float h), { Module.msPainter.clip(on, x, y, w, h); });
EM_JS(void, ms_paint_rect, (float x, float y, float w, float h, int rgb, float alpha, float radius, float rotation, int flipX, int flipY),
    { Module.msPainter.rect(x, y, w, h, rgb, alpha, radius, rotation, flipX, flipY); });
EM_JS(void, ms_paint_gradient, (float x, float y, float w, float h, int rgb, float alpha, int edge, float rotation, int flipX, int flipY),
    { Module.msPainter.gradient(x, y, w, h, rgb, alpha, edge, rotation, flipX, flipY); });
EM_JS(int, ms_paint_add_emoji, (const char* text, int length), { return Module.msPainter.addEmoji(UTF8ToString(text, length)); });
EM_JS(void, ms_paint_emoji, (int id, float x, float y, float w, float h, float px, float py, float rotation, float alpha, int tint, int flipX, int flipY),
    { Module.msPainter.emoji(id, x, y, w, h, px, py, rotation, alpha, tint, flipX, flipY); });
EM_JS(float, ms_paint_measure, (const char* text, int length, int px, int bold),
    { return Module.msPainter.measure(UTF8ToString(text, length), px, bold); });
EM_JS(int, ms_paint_begin_block, (int w, int h), { return Module.msPainter.beginBlock(w, h); });
EM_JS(void, ms_paint_piece, (int id, const char* text, int length, float x, float baseline, int px, int bold, int rgb),
    { Module.msPainter.piece(id, UTF8ToString(text, length), x, baseline, px, bold, rgb); });
EM_JS(void, ms_paint_block, (int id, float x, float y, float px, float py, float rotation, float alpha, int flipX, int flipY),
    { Module.msPainter.drawBlock(id, x, y, px, py, rotation, alpha, flipX, flipY); });
EM_JS(void, ms_paint_drop_blocks, (), { Module.msPainter.dropBlocks(); });
// clang-format on

int Rgb(Color c) { return c.r << 16 | c.g << 8 | c.b; }
float Alpha(Color c) { return c.a / 255.0f; }

// The closing comma keeps neighbouring numbers apart: 1 then 23 gives "1,23,", which 12 then 3
// cannot give.
void AppendInt(std::string& key, long value)
{
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    key.append(buffer, end);
    key.push_back(',');
}

// Rectangles that merely touch count as not meeting, and out is then left unchanged.
bool Intersect(const ScreenRect& a, const ScreenRect& b, ScreenRect& out)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0)
        return false;
    out = { x0, y0, x1 - x0, y1 - y0 };
    return true;
}

} // namespace

WebPainter::WebPainter() { m_key.reserve(256); }

void WebPainter::Draw(std::span<const DrawCommand> commands, int outputWidth, int outputHeight)
{
    m_fit = CanvasFit::ForOutput(static_cast<float>(outputWidth), static_cast<float>(outputHeight));
    ms_paint_begin();
    // Each frame is taken to start unclipped, so the first masked command sends its clip even if
    // it equals the last frame's.
    m_clipped = false;
    const ScreenRect canvas = m_fit.CanvasArea();
    for (const DrawCommand& command : commands) {
        ScreenRect clip = canvas;
        // A mask wholly outside the canvas hides the command, so it is skipped without touching
        // the page's clip.
        if (command.clip && !Intersect(canvas, m_fit.ToOutput(command.clipRect), clip))
            continue;
        Clip(command.clip, clip);
        const ScreenRect out = m_fit.ToOutput(command.rect);
        if (out.w <= 0 || out.h <= 0)
            continue;
        switch (command.kind) {
        case DrawCommand::Kind::Rect:
            if (command.color.a > 0) {
                // A corner cannot be rounder than half the shorter side: a 40 by 20 rect gets a
                // radius of at most 10.
                const float radius = std::clamp(command.cornerRadius * m_fit.Scale(), 0.0f, std::min(out.w, out.h) * 0.5f);
                ms_paint_rect(out.x, out.y, out.w, out.h, Rgb(command.color), Alpha(command.color), radius,
                    command.rotationDegrees, command.flipX, command.flipY);
            }
            break;
        case DrawCommand::Kind::Emoji:
            DrawEmoji(command, out);
            break;
        case DrawCommand::Kind::Text:
            // The rim goes first so that the text covers its inner part.
            if (command.outlineWidth > 0 && command.outlineColor.a > 0)
                DrawRim(command);
            DrawText(command, out);
            break;
        case DrawCommand::Kind::Gradient:
            if (command.color.a > 0)
                ms_paint_gradient(out.x, out.y, out.w, out.h, Rgb(command.color), Alpha(command.color),
                    static_cast<int>(command.fadeFrom), command.rotationDegrees, command.flipX, command.flipY);
            break;
        }
    }
    ms_paint_end();
    // Checked only after the last command, so a block made in this frame stays valid until the
    // frame is drawn. A busy frame may therefore pass the budget before anything is dropped.
    if (m_blockPixels > BlockBudgetPixels) {
        m_blocks.clear();
        m_blockPixels = 0;
        ms_paint_drop_blocks();
    }
}

// The last clip sent is remembered in m_clip. While clipping is off the rectangle does not matter,
// so two unmasked commands in a row send nothing.
void WebPainter::Clip(bool on, const ScreenRect& out)
{
    // Commands come in runs under one mask: the page changes its clip only between runs.
    if (on == m_clipped && (!on || (out.x == m_clip.x && out.y == m_clip.y && out.w == m_clip.w && out.h == m_clip.h)))
        return;
    m_clipped = on;
    m_clip = out;
    ms_paint_clip(on, out.x, out.y, out.w, out.h);
}

// The id depends on the sequence alone; size, tint and alpha are given at each draw, so one
// registration serves them all. m_key is scratch shared with TextBlock, and reusing it spares
// building a new string for each lookup.
int WebPainter::EmojiId(std::string_view sequence)
{
    m_key.assign(sequence);
    auto found = m_emoji.find(m_key);
    if (found != m_emoji.end())
        return found->second;
    const int id = ms_paint_add_emoji(sequence.data(), static_cast<int>(sequence.size()));
    m_emoji.emplace(m_key, id);
    return id;
}

void WebPainter::DrawEmoji(const DrawCommand& command, const ScreenRect& out)
{
    if (command.text.empty() || command.color.a == 0)
        return;
    // Emoji pictures are square; fitted into the rect keeping that aspect.
    const float side = std::min(out.w, out.h);
    // A 100 by 60 rect gives a side of 60, moved 20 to the right to centre it. The rect's centre
    // is passed as the pivot for rotation.
    ms_paint_emoji(EmojiId(command.text), out.x + (out.w - side) * 0.5f, out.y + (out.h - side) * 0.5f, side, side,
        out.x + out.w * 0.5f, out.y + out.h * 0.5f, command.rotationDegrees, Alpha(command.color), Rgb(command.color),
        command.flipX, command.flipY);
}

void WebPainter::DrawText(const DrawCommand& command, const ScreenRect& out)
{
    if (command.text.empty() || command.color.a == 0)
        return;
    // Text is laid out at its output size: font size 20 at scale 1.5 becomes 30 pixels. The floor
    // of 1 keeps tiny text from reaching size 0.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(command.fontSize * m_fit.Scale())));
    const Block& block = TextBlock(command, pixelSize, std::floor(out.w));
    // A negative id marks a layout with nothing to draw.
    if (block.id < 0)
        return;
    // This places the whole block in the rect; LayOut has already aligned the lines against each
    // other inside it. A block wider than the rect makes the offset negative, so centred text
    // sticks out equally on both sides.
    float x = out.x;
    if (command.align == TextAlign::Center)
        x += (out.w - block.width) * 0.5f;
    else if (command.align == TextAlign::Right)
        x += out.w - block.width;
    // The corner is rounded to whole pixels, but the pivot is the rect's exact centre, so text
    // turns about its rect and not about its block.
    ms_paint_block(block.id, std::round(x), std::round(out.y + (out.h - block.height) * 0.5f), out.x + out.w * 0.5f,
        out.y + out.h * 0.5f, command.rotationDegrees, Alpha(command.color), command.flipX, command.flipY);
}

void WebPainter::DrawRim(const DrawCommand& command)
{
    // The letters in the rim's colour eight times around their place, under the text itself.
    constexpr float Ring[8][2] = { { -1, -1 }, { 0, -1 }, { 1, -1 }, { -1, 0 }, { 1, 0 }, { -1, 1 }, { 0, 1 }, { 1, 1 } };
    DrawCommand rim = command;
    rim.color = command.outlineColor;
    // The offsets are in canvas units and scaled by ToOutput. Position is not part of a block's
    // key, so the eight steps can share one block. DrawText draws no rim itself, so the copied
    // outline settings do no harm.
    for (const auto& step : Ring) {
        rim.rect = { command.rect.x + step[0] * command.outlineWidth, command.rect.y + step[1] * command.outlineWidth,
            command.rect.w, command.rect.h };
        const ScreenRect out = m_fit.ToOutput(rim.rect);
        if (out.w > 0 && out.h > 0)
            DrawText(rim, out);
    }
}

// The key holds what changes the laid-out picture. Alpha, position, rotation and flips are left
// out because they are applied at each draw, so fading or moving text keeps its block. Anything
// new that affects LayOut must be added to the key.
const WebPainter::Block& WebPainter::TextBlock(const DrawCommand& command, int pixelSize, float wrapWidth)
{
    m_key.assign("T|");
    AppendInt(m_key, pixelSize);
    AppendInt(m_key, static_cast<long>(wrapWidth));
    AppendInt(m_key, static_cast<long>(command.align));
    AppendInt(m_key, command.bold);
    AppendInt(m_key, command.richText);
    AppendInt(m_key, command.shrinkToFit);
    AppendInt(m_key, Rgb(command.color));
    // The text comes last, after a fixed number of fields, so commas inside it cannot be mistaken
    // for separators.
    m_key.append(command.text);
    auto found = m_blocks.find(m_key);
    if (found != m_blocks.end())
        return found->second;
    // LayOut must leave m_key alone, since the key is used again to store the result. Empty
    // layouts are stored too and not worked out again.
    const Block block = LayOut(command, pixelSize, wrapWidth);
    m_blockPixels += static_cast<std::size_t>(block.width * block.height);
    return m_blocks.emplace(m_key, block).first->second;
}

WebPainter::Block WebPainter::LayOut(const DrawCommand& command, int pixelSize, float wrapWidth)
{
    // Opaque on purpose: DrawText applies the command's alpha to the whole block, and using it
    // here as well would count it twice.
    const Color base { command.color.r, command.color.g, command.color.b, 255 };
    const auto runs = RichText::Parse(command.text, base, command.bold, command.richText);
    auto measureAt = [](std::string_view text, bool bold, int size) {
        return ms_paint_measure(text.data(), static_cast<int>(text.size()), size, bold);
    };
    if (command.shrinkToFit) {
        // The fitted size was found without wrapping, so wrapping is switched off to match.
        // measure, below, captures pixelSize by reference and so uses the fitted size.
        pixelSize = TextLayout::FittedSize(runs, pixelSize, wrapWidth, measureAt);
        wrapWidth = 0;
    }
    auto measure = [&](std::string_view text, bool bold) { return measureAt(text, bold, pixelSize); };
    const auto lines = TextLayout::Wrap(runs, wrapWidth, measure);
    const float lineSkip = std::ceil(pixelSize * LineSkipEm);
    float widest = 0;
    for (const auto& line : lines)
        widest = std::max(widest, line.width);
    Block block { -1, std::ceil(widest), lineSkip * static_cast<float>(lines.size()) };
    // Text without any width gets no block on the page and keeps the id -1.
    if (block.width <= 0 || block.height <= 0)
        return block;
    block.id = ms_paint_begin_block(static_cast<int>(block.width), static_cast<int>(block.height));
    const float alignFactor = command.align == TextAlign::Left ? 0.0f : command.align == TextAlign::Center ? 0.5f
                                                                                                           : 1.0f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // With the widest line at 100, a centred line of 60 starts at 20 and a right-aligned one
        // at 40.
        const float lineX = (widest - lines[i].width) * alignFactor;
        // At size 20 the second line's baseline is 24 + 19 = 43.
        const float baseline = lineSkip * static_cast<float>(i) + std::round(pixelSize * AscentEm);
        for (const auto& piece : lines[i].pieces) {
            const TextRun& run = runs[piece.run];
            if (run.color.a == 0)
                continue; // laid out but not drawn: the rest of a line being typed
            ms_paint_piece(block.id, piece.text.data(), static_cast<int>(piece.text.size()), std::round(lineX + piece.x),
                baseline, pixelSize, run.bold, Rgb(run.color));
        }
    }
    return block;
}

} // namespace engine
