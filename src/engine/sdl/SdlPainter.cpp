/*
 * Draws command lists through an SDL renderer, either whole or only where they differ from the
 * list drawn before. Each command is mapped from canvas to output pixels, clipped, and drawn as
 * triangles or as a cached texture. For a partial redraw each command is first described by a
 * digest and the pixels it can touch, and the areas that changed are cleared and drawn again from
 * the commands reaching into them. Descriptions and drawing share the same placement code and
 * texture cache, and must agree, or old pixels would stay on screen.
 */
#include "engine/sdl/SdlPainter.h"

#include "engine/Debug.h"
#include "engine/DrawDigest.h"
#include "engine/sdl/RichText.h"
#include "engine/sdl/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {
namespace {

// Enough for every text and picture of a busy screen at full resolution.
constexpr std::size_t TextureBudgetBytes = 96u << 20;
// As a tint, white leaves a texture's own colours as they are; as a text colour, it lets a later
// tint set the colour.
constexpr Color White { 255, 255, 255, 255 };
constexpr Color PlaceholderColor { 200, 200, 200, 255 };

// The comma closes each number, so 1 then 23 and 12 then 3 give different keys. The buffer holds
// any 64-bit value with its sign, so the conversion cannot run out of room.
void AppendInt(std::string& key, long value)
{
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    key.append(buffer, end);
    key.push_back(',');
}

SDL_Rect RoundRect(const ScreenRect& r)
{
    const int x0 = static_cast<int>(std::lround(r.x));
    const int y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.w));
    const int y1 = static_cast<int>(std::lround(r.y + r.h));
    return { x0, y0, x1 - x0, y1 - y0 };
}

// The first code point of a UTF-8 sequence, or 0 when it is malformed.
Uint32 FirstCodePoint(std::string_view s)
{
    if (s.empty())
        return 0;
    const auto b0 = static_cast<unsigned char>(s[0]);
    int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2
        : (b0 >> 4) == 0xE                        ? 3
        : (b0 >> 3) == 0x1E                       ? 4
                                                  : 0;
    if (length == 0 || s.size() < static_cast<std::size_t>(length))
        return 0;
    if (length == 1)
        return b0;
    // The mask keeps the payload bits of the lead byte, and each further byte adds six. For E2 98
    // 83 the values are 0x2, then 0x98, then 0x2603.
    Uint32 cp = b0 & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

// The rim of an outlined text: the letters in the rim's colour at the eight points
// around their place, under the text itself. Calls `f(copy, out)` for each copy
// that covers some output.
template <class F>
void ForEachRimCopy(const DrawCommand& command, const CanvasFit& fit, F&& f)
{
    constexpr float Ring[8][2] = { { -1, -1 }, { 0, -1 }, { 1, -1 }, { -1, 0 }, { 1, 0 }, { -1, 1 }, { 0, 1 }, { 1, 1 } };
    // One copy of the command serves all eight steps with only its rect changing, so `f` must not
    // keep the reference it is given.
    DrawCommand rim = command;
    rim.color = command.outlineColor;
    for (const auto& step : Ring) {
        rim.rect = { command.rect.x + step[0] * command.outlineWidth, command.rect.y + step[1] * command.outlineWidth, command.rect.w, command.rect.h };
        const ScreenRect out = fit.ToOutput(rim.rect);
        if (out.w > 0 && out.h > 0)
            f(static_cast<const DrawCommand&>(rim), out);
    }
}

// Asked both when describing and when drawing, so the described bounds include the rim exactly
// when one is drawn.
bool HasRim(const DrawCommand& command) { return command.outlineWidth > 0 && command.outlineColor.a > 0; }

// The output pixels a picture or shape at `place`, turned about the centre of `pivot`,
// can touch; a few pixels more than its box, for the renderer's rounding.
SDL_Rect Touched(const SDL_FRect& place, float degrees, const ScreenRect& pivot)
{
    // Without a turn only the rounding and margin apply: x 10.4 with width 5.2 gives left 10 - 3 =
    // 7 and right 16 + 3 = 19, a width of 12.
    float x0 = place.x, y0 = place.y, x1 = place.x + place.w, y1 = place.y + place.h;
    if (degrees != 0) {
        const float angle = degrees * std::numbers::pi_v<float> / 180.0f;
        const float cosA = std::cos(angle), sinA = std::sin(angle);
        const float cx = pivot.x + pivot.w * 0.5f, cy = pivot.y + pivot.h * 0.5f;
        const float xs[4] = { place.x, place.x + place.w, place.x + place.w, place.x };
        const float ys[4] = { place.y, place.y, place.y + place.h, place.y + place.h };
        // Started inside out, so the first corner sets all four limits. The pivot may lie away
        // from the middle of `place`, as with left-aligned text, so each corner is turned by
        // itself rather than the size alone.
        x0 = y0 = std::numeric_limits<float>::max();
        x1 = y1 = std::numeric_limits<float>::lowest();
        for (int i = 0; i < 4; ++i) {
            const float dx = xs[i] - cx, dy = ys[i] - cy;
            const float x = cx + dx * cosA - dy * sinA, y = cy + dx * sinA + dy * cosA;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    constexpr int Margin = 3;
    const int left = static_cast<int>(std::floor(x0)) - Margin, top = static_cast<int>(std::floor(y0)) - Margin;
    return { left, top, static_cast<int>(std::ceil(x1)) + Margin - left, static_cast<int>(std::ceil(y1)) + Margin - top };
}

} // namespace

// Returns null when the fonts cannot be opened, with `error` as FontSet::Open left it. The
// renderer is only borrowed and must outlive the painter.
std::unique_ptr<SdlPainter> SdlPainter::Create(SDL_Renderer* renderer, const FontPaths& fonts, std::string& error)
{
    auto set = FontSet::Open(fonts, error);
    if (!set)
        return nullptr;
    return std::unique_ptr<SdlPainter>(new SdlPainter(renderer, std::move(set)));
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, std::unique_ptr<FontSet> fonts)
    : m_renderer(renderer)
    , m_fonts(std::move(fonts))
    , m_textures(TextureBudgetBytes)
{
    // These buffers are refilled for one command after another. The largest rounded rectangle has
    // 24 steps a corner, which makes 4 * 25 + 1 = 101 vertices and 300 indices, so the lists do
    // not grow beyond what is reserved here.
    m_key.reserve(256);
    m_vertices.reserve(128);
    m_indices.reserve(384);
}

SdlPainter::~SdlPainter() = default;

void SdlPainter::Draw(std::span<const DrawCommand> commands, int outputWidth, int outputHeight)
{
    m_fit = CanvasFit::ForOutput(static_cast<float>(outputWidth), static_cast<float>(outputHeight));
    DrawAll(commands);
    // The output no longer shows the list in m_previous, so the next DrawChanges must draw
    // everything instead of comparing.
    m_remembers = false;
}

// Relies on the output still holding the picture of the last call. On return `changed` lists the
// areas redrawn: the whole output on the first call, after Draw or after a change of size, and
// nothing when the frames match.
void SdlPainter::DrawChanges(std::span<const DrawCommand> commands, int outputWidth, int outputHeight, std::vector<SDL_Rect>& changed)
{
    m_fit = CanvasFit::ForOutput(static_cast<float>(outputWidth), static_cast<float>(outputHeight));
    m_current.clear();
    // m_current[i] describes commands[i], and the drawing loop below depends on the two lists
    // keeping the same order. Describing also puts texts and emoji into the texture cache, as
    // their bounds come from the texture sizes.
    for (const DrawCommand& command : commands)
        m_current.push_back(Describe(command));
    changed.clear();
    if (!m_remembers || outputWidth != m_rememberedWidth || outputHeight != m_rememberedHeight) {
        DrawAll(commands);
        changed.push_back({ 0, 0, outputWidth, outputHeight });
    } else {
        m_damage.Find(m_previous, m_current, changed);
        for (const SDL_Rect& area : changed) {
            // The area as the clear leaves it, then every command that reaches into it, in order.
            SDL_RenderSetClipRect(m_renderer, &area);
            // Without blending, the fill replaces the old pixels; the commands after it need
            // blending back for their translucent parts.
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
            SDL_RenderFillRect(m_renderer, &area);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
            for (std::size_t i = 0; i < commands.size(); ++i)
                if (SDL_HasIntersection(&m_current[i].bounds, &area))
                    DrawCommandIn(commands[i], area);
        }
        SDL_RenderSetClipRect(m_renderer, nullptr);
    }
    // This frame becomes the one to compare with next time. Swapping keeps the storage of both
    // lists, and the old list is cleared at the start of the next call.
    std::swap(m_previous, m_current);
    m_remembers = true;
    m_rememberedWidth = outputWidth;
    m_rememberedHeight = outputHeight;
}

void SdlPainter::DrawAll(std::span<const DrawCommand> commands)
{
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);

    // Commands are clipped to the canvas, so the bars beside it keep the black of the clear.
    const SDL_Rect canvas = RoundRect(m_fit.CanvasArea());
    for (const DrawCommand& command : commands)
        DrawCommandIn(command, canvas);
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

// Gives the part of `area` where the command may draw. A false result means its own clip leaves
// nothing, and `clip` must then not be used.
bool SdlPainter::ClipFor(const DrawCommand& command, const SDL_Rect& area, SDL_Rect& clip) const
{
    clip = area;
    if (!command.clip)
        return true;
    const SDL_Rect wanted = RoundRect(m_fit.ToOutput(command.clipRect));
    return SDL_IntersectRect(&area, &wanted, &clip) == SDL_TRUE;
}

// Draws one command inside `area`, which is the canvas for a whole frame or one changed area for a
// partial one. The clip set here is left in place, so callers remove it after their last command.
void SdlPainter::DrawCommandIn(const DrawCommand& command, const SDL_Rect& area)
{
    SDL_Rect clip;
    if (!ClipFor(command, area, clip))
        return;
    SDL_RenderSetClipRect(m_renderer, &clip);
    const ScreenRect out = m_fit.ToOutput(command.rect);
    if (out.w <= 0 || out.h <= 0)
        return;
    switch (command.kind) {
    case DrawCommand::Kind::Rect:
        DrawRect(command, out, command.color);
        break;
    case DrawCommand::Kind::Emoji:
        DrawEmoji(command, out);
        break;
    case DrawCommand::Kind::Text:
        // The rim goes first because the text has to lie over it.
        if (HasRim(command))
            DrawRim(command);
        DrawText(command, out);
        break;
    case DrawCommand::Kind::Gradient:
        DrawGradient(command, out);
        break;
    }
}

// Works out what DrawCommandIn would touch, without drawing to the output. Its early returns leave
// the bounds empty for commands that leave no mark, so they cause no redraw. A change to how a
// kind is placed or skipped must be made both here and in its drawing method; bounds that are too
// small would leave stale pixels behind.
FrameDamage::Drawn SdlPainter::Describe(const DrawCommand& command)
{
    FrameDamage::Drawn drawn;
    drawn.digest = DrawDigest::Of(command);
    SDL_Rect clip;
    if (!ClipFor(command, RoundRect(m_fit.CanvasArea()), clip))
        return drawn;
    const ScreenRect out = m_fit.ToOutput(command.rect);
    if (out.w <= 0 || out.h <= 0)
        return drawn;
    SDL_Rect touched {};
    switch (command.kind) {
    case DrawCommand::Kind::Rect:
        if (command.color.a == 0)
            return drawn;
        touched = Touched({ out.x, out.y, out.w, out.h }, command.rotationDegrees, out);
        break;
    case DrawCommand::Kind::Gradient:
        if (command.color.a == 0)
            return drawn;
        touched = Touched({ out.x, out.y, out.w, out.h }, command.rotationDegrees, out);
        break;
    case DrawCommand::Kind::Emoji: {
        if (command.text.empty())
            return drawn;
        const TextureCache::Entry& entry = EmojiEntry(command.text);
        touched = Touched(EmojiPlace(entry, out), command.rotationDegrees, out);
        // A picture is stretched to its place, and a stretch cut short samples it
        // otherwise; the placeholder is a shape.
        drawn.cutsExactly = entry.texture == nullptr;
        break;
    }
    case DrawCommand::Kind::Text: {
        bool any = false;
        // Widens the bounds by one copy of the text, be it a rim copy or the text itself. The
        // first copy sets the bounds rather than joining them, so the initial empty rectangle
        // plays no part.
        auto add = [&](const DrawCommand& text, const ScreenRect& place) {
            const TextureCache::Entry* entry = TextEntry(text, place);
            if (!entry)
                return;
            const SDL_Rect r = Touched(TextPlace(*entry, text, place), text.rotationDegrees, place);
            if (any)
                SDL_UnionRect(&touched, &r, &touched);
            else
                touched = r;
            any = true;
        };
        if (HasRim(command))
            ForEachRimCopy(command, m_fit, add);
        add(command, out);
        if (!any)
            return drawn;
        // Letters are copied at their size; turned, they are resampled.
        drawn.cutsExactly = command.rotationDegrees == 0;
        break;
    }
    }
    // Zeroing the bounds gives commands with nothing to show the same bounds wherever they lie;
    // matching compares bounds as well as digests, so leftover coordinates could make equal
    // commands look changed.
    if (!SDL_IntersectRect(&touched, &clip, &drawn.bounds))
        drawn.bounds = {};
    return drawn;
}

// Builds the shape as a fan of triangles around its centre, turned about that centre, then draws a
// stored copy when there is one and the triangles otherwise. `color` is passed separately because
// an emoji placeholder has a colour of its own.
void SdlPainter::DrawRect(const DrawCommand& command, const ScreenRect& out, Color color)
{
    if (color.a == 0)
        return;
    const float halfW = out.w * 0.5f, halfH = out.h * 0.5f;
    const float cx = out.x + halfW, cy = out.y + halfH;
    // At most half the shorter side: a 100 by 20 box asking for 50 pixels gets 10, which rounds
    // its ends into half circles.
    const float radius = std::clamp(command.cornerRadius * m_fit.Scale(), 0.0f, std::min(halfW, halfH));
    const float angle = command.rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    const float cosA = std::cos(angle), sinA = std::sin(angle);
    const SDL_Color vertexColor { color.r, color.g, color.b, color.a };

    m_vertices.clear();
    m_indices.clear();
    auto add = [&](float dx, float dy) {
        // Clockwise on screen, since y points down.
        m_vertices.push_back({ { cx + dx * cosA - dy * sinA, cy + dx * sinA + dy * cosA }, vertexColor, { 0, 0 } });
    };
    add(0, 0);
    // Under half a pixel the rounding would not show, so four plain corners do.
    if (radius < 0.5f) {
        add(-halfW, -halfH);
        add(halfW, -halfH);
        add(halfW, halfH);
        add(-halfW, halfH);
    } else {
        // Larger corners get more segments: radius 10 gives 3 + 2 = 5, so six points a corner, and
        // the limit of 24 is reached at radius 66.
        const int steps = std::clamp(static_cast<int>(radius / 3) + 2, 2, 24);
        // Corner centres clockwise from the top-left, each arc starting where the last ended.
        const float corners[4][2] = { { -halfW + radius, -halfH + radius }, { halfW - radius, -halfH + radius },
            { halfW - radius, halfH - radius }, { -halfW + radius, halfH - radius } };
        for (int c = 0; c < 4; ++c) {
            // With y pointing down, an angle of pi points left and 1.5 pi points up, so the first
            // arc runs from the left side to the top and each next one starts a quarter turn
            // further.
            const float start = std::numbers::pi_v<float> * (1.0f + 0.5f * c);
            for (int s = 0; s <= steps; ++s) {
                const float a = start + std::numbers::pi_v<float> * 0.5f * s / steps;
                add(corners[c][0] + radius * std::cos(a), corners[c][1] + radius * std::sin(a));
            }
        }
    }
    // Vertex 0 is the centre and the rest go round the edge. The remainder closes the fan: four
    // corners give 0 1 2, 0 2 3, 0 3 4 and 0 4 1.
    const int perimeter = static_cast<int>(m_vertices.size()) - 1;
    for (int i = 0; i < perimeter; ++i) {
        m_indices.push_back(0);
        m_indices.push_back(1 + i);
        m_indices.push_back(1 + (i + 1) % perimeter);
    }
    // A zero format turns stored copies off. A false result means nothing was drawn, so the
    // triangles still have to be.
    if (m_shapeFormat != 0 && DrawShapeCopy(color))
        return;
    SDL_RenderGeometry(m_renderer, nullptr, m_vertices.data(), static_cast<int>(m_vertices.size()),
        m_indices.data(), static_cast<int>(m_indices.size()));
}

// Draws the shape in m_vertices from stored textures and returns true, or returns false before
// drawing anything, so the caller can fall back on the triangles without painting the shape twice.
bool SdlPainter::DrawShapeCopy(Color color)
{
    // The software renderer fills triangles between whole-pixel corners (it drops the
    // fractions), and the same corners a whole number of pixels away fill the same
    // pixels: the shape is known by its corners relative to the first pixel it touches.
    int minX = std::numeric_limits<int>::max(), minY = minX, maxX = std::numeric_limits<int>::min(), maxY = maxX;
    for (const SDL_Vertex& v : m_vertices) {
        const int x = static_cast<int>(v.position.x), y = static_cast<int>(v.position.y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    m_shapePoints.clear();
    for (const SDL_Vertex& v : m_vertices) {
        // Corners at 10.7 and 20.2 give 0 and 10, and so do corners at 15.1 and 25.9, so both
        // places share one copy.
        m_shapePoints.push_back(static_cast<int>(v.position.x) - minX);
        m_shapePoints.push_back(static_cast<int>(v.position.y) - minY);
    }
    // The colour is part of the identity because it is written into the pixels of the copy, unlike
    // plain text, which is tinted when drawn.
    m_shapePoints.push_back(color.r << 24 | color.g << 16 | color.b << 8 | color.a);
    const std::uint64_t digest = DrawDigest::OfBytes(m_shapePoints.data(), m_shapePoints.size() * sizeof(int));
    // A layer of the copy a key of its own: "S|", the digest, the layer's number.
    auto layerKey = [this, digest](int layer) -> const std::string& {
        // The reference returned is to m_key itself, so it holds only until the next key is built.
        m_key.assign("S|");
        m_key.append(reinterpret_cast<const char*>(&digest), sizeof digest);
        m_key.push_back(static_cast<char>('0' + layer));
        return m_key;
    };
    if (!m_textures.Find(layerKey(0))) {
        // A shape seen once may never come again (one frame of an animation): its copy
        // is made the second time.
        if (m_seenShapes.size() >= MaxSeenShapes)
            m_seenShapes.clear();
        // A digest not met before is noted and the triangles are drawn this time. Clearing a full
        // set only means that a shape must be seen twice again before it is copied.
        if (m_seenShapes.insert(digest).second)
            return false;
        // The limits are the first and last pixel touched, both included, hence the + 1: from 10
        // to 20 is 11 pixels.
        MakeShapeLayers(minX, minY, maxX - minX + 1, maxY - minY + 1, color);
        // Layer 0 marks the copy made; the layers follow, and an empty one ends them.
        m_textures.Insert(layerKey(0), nullptr);
        // Two layers are stored as keys 1 and 2, with a null texture at key 3 to end them. That
        // end mark lets the loop below tell a finished list from one with a layer gone.
        for (std::size_t layer = 0; layer <= m_shapeLayers.size(); ++layer)
            m_textures.Insert(layerKey(static_cast<int>(layer) + 1), layer < m_shapeLayers.size() ? m_shapeLayers[layer] : nullptr);
        m_shapeLayers.clear();
    }
    // Every layer must still be there (the cache may have let one go) before any is drawn.
    m_shapeCopies.clear();
    for (int layer = 1;; ++layer) {
        const TextureCache::Entry* entry = m_textures.Find(layerKey(layer));
        // A missing layer gives up before anything is drawn, since part of the layers would blend
        // too lightly where triangles overlap.
        if (!entry)
            return false;
        if (!entry->texture)
            break;
        m_shapeCopies.push_back(entry->texture);
    }
    // No layers means that the copy could not be made or no pixel was filled; the triangles then
    // do the work.
    if (m_shapeCopies.empty())
        return false;
    for (SDL_Texture* texture : m_shapeCopies) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        const SDL_Rect dst { minX, minY, w, h };
        // Drawn one over the other, the layers blend a pixel as often as the triangles would have.
        SDL_RenderCopy(m_renderer, texture, nullptr, &dst);
    }
    return true;
}

// Fills the triangles one at a time on a scratch surface, counts how often each pixel is hit, and
// turns the counts into textures in m_shapeLayers. The position and size must cover the truncated
// corners of m_vertices. On failure to set up the scratch surface the list stays empty.
void SdlPainter::MakeShapeLayers(int x, int y, int width, int height, Color color)
{
    // The renderer blends a translucent shape triangle by triangle, and a seam pixel
    // two triangles both fill (where a pill's arcs meet) is blended twice: layer k
    // holds the pixels filled k times or more, in the colour the fill writes.
    m_shapeLayers.clear();
    // The copy needs an alpha channel, or the pixels around the shape would cover what lies
    // beneath, so a format without one is replaced.
    const Uint32 format = SDL_ISPIXELFORMAT_ALPHA(m_shapeFormat) ? m_shapeFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* scratch = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    SDL_Renderer* fill = scratch ? SDL_CreateSoftwareRenderer(scratch) : nullptr;
    if (!fill) {
        SDL_FreeSurface(scratch);
        return;
    }
    // Blending is off so that a filled pixel holds exactly the shape's colour, which is what the
    // count below compares with.
    SDL_SetRenderDrawBlendMode(fill, SDL_BLENDMODE_NONE);
    m_shapeVertices.assign(m_vertices.begin(), m_vertices.end());
    for (SDL_Vertex& v : m_shapeVertices) {
        // Fractions are dropped before the shift, as in the key, so the corners fall on the same
        // whole pixels relative to the copy's origin.
        v.position.x = static_cast<float>(static_cast<int>(v.position.x) - x);
        v.position.y = static_cast<float>(static_cast<int>(v.position.y) - y);
    }
    const Uint32 pixel = SDL_MapRGBA(scratch->format, color.r, color.g, color.b, color.a);
    std::vector<std::uint8_t> fills(static_cast<std::size_t>(width) * height, 0);
    std::uint8_t most = 0;
    for (std::size_t t = 0; t + 2 < m_indices.size(); t += 3) {
        // Only the triangle's own box is cleared and read: a fill stays between its corners.
        int x0 = width, y0 = height, x1 = 0, y1 = 0;
        for (std::size_t k = t; k < t + 3; ++k) {
            const SDL_FPoint& p = m_shapeVertices[static_cast<std::size_t>(m_indices[k])].position;
            x0 = std::min(x0, static_cast<int>(p.x));
            y0 = std::min(y0, static_cast<int>(p.y));
            x1 = std::max(x1, static_cast<int>(p.x));
            y1 = std::max(y1, static_cast<int>(p.y));
        }
        // One pixel of slack on each side, kept within the surface because the pixels are read
        // directly.
        x0 = std::max(0, x0 - 1);
        y0 = std::max(0, y0 - 1);
        x1 = std::min(width - 1, x1 + 1);
        y1 = std::min(height - 1, y1 + 1);
        const SDL_Rect box { x0, y0, x1 - x0 + 1, y1 - y0 + 1 };
        // Clears what the triangle before left in this box; its pixels would otherwise be counted
        // again for this one.
        SDL_FillRect(scratch, &box, 0);
        SDL_RenderGeometry(fill, nullptr, m_shapeVertices.data(), static_cast<int>(m_shapeVertices.size()), &m_indices[t], 3);
        // SDL may queue drawing, so it has to be carried out before the pixels are read.
        SDL_RenderFlush(fill);
        for (int row = y0; row <= y1; ++row) {
            const auto* p = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(scratch->pixels) + row * scratch->pitch);
            for (int col = x0; col <= x1; ++col) {
                std::uint8_t& n = fills[static_cast<std::size_t>(row) * width + col];
                // The count stops at 255 instead of wrapping round to 0, which would lose the
                // pixel from the layers.
                if (p[col] == pixel && n < 255)
                    most = std::max(most, ++n);
            }
        }
    }
    SDL_DestroyRenderer(fill);
    // An opaque colour blended again changes nothing.
    const int layers = color.a == 255 ? std::min<int>(most, 1) : most;
    for (int layer = 1; layer <= layers; ++layer) {
        SDL_FillRect(scratch, nullptr, 0);
        for (int row = 0; row < height; ++row) {
            auto* p = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(scratch->pixels) + row * scratch->pitch);
            for (int col = 0; col < width; ++col)
                if (fills[static_cast<std::size_t>(row) * width + col] >= layer)
                    p[col] = pixel;
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, scratch);
        if (!texture)
            break;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        m_shapeLayers.push_back(texture);
    }
    SDL_FreeSurface(scratch);
}

// A failed picture is stored as a null texture too, so while its entry stays cached it is neither
// tried nor warned about again.
const TextureCache::Entry& SdlPainter::EmojiEntry(std::string_view sequence)
{
    m_key.assign("E|");
    m_key.append(sequence);
    if (const TextureCache::Entry* entry = m_textures.Find(m_key))
        return *entry;
    return m_textures.Insert(m_key, RenderEmoji(sequence));
}

// Fits the picture into the rect in its own proportions and centres it; `scale` is the resulting
// height. A 200 by 100 picture in a 100 by 100 rect gets min(100 / 2, 100) = 50, so it is 100 by
// 50, set 25 down. The placeholder counts as square.
SDL_FRect SdlPainter::EmojiPlace(const TextureCache::Entry& entry, const ScreenRect& out)
{
    const float aspect = entry.texture ? static_cast<float>(entry.width) / static_cast<float>(entry.height) : 1.0f;
    const float scale = std::min(out.w / aspect, out.h);
    return { out.x + (out.w - scale * aspect) * 0.5f, out.y + (out.h - scale) * 0.5f, scale * aspect, scale };
}

void SdlPainter::DrawGradient(const DrawCommand& command, const ScreenRect& out)
{
    if (command.color.a == 0)
        return;
    // Two triangles whose corners carry the colour on the deep side and none on the
    // other; the renderer blends the colour evenly between them.
    FadeEdge from = command.fadeFrom;
    // A flip across the axis of the fade swaps its deep side: Left with flipX becomes Right, while
    // Top is not affected by flipX.
    if (command.flipX && (from == FadeEdge::Left || from == FadeEdge::Right))
        from = from == FadeEdge::Left ? FadeEdge::Right : FadeEdge::Left;
    if (command.flipY && (from == FadeEdge::Top || from == FadeEdge::Bottom))
        from = from == FadeEdge::Top ? FadeEdge::Bottom : FadeEdge::Top;
    const float halfW = out.w * 0.5f, halfH = out.h * 0.5f;
    const float cx = out.x + halfW, cy = out.y + halfH;
    const float angle = command.rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    const float cosA = std::cos(angle), sinA = std::sin(angle);
    const SDL_Color deep { command.color.r, command.color.g, command.color.b, command.color.a };
    // The clear side keeps the same red, green and blue, so only the opacity changes across the
    // fade and no dark tone creeps in.
    const SDL_Color none { command.color.r, command.color.g, command.color.b, 0 };
    m_vertices.clear();
    m_indices.clear();
    // Clockwise from the top-left.
    constexpr float Corners[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
    for (const auto& corner : Corners) {
        const bool onDeepSide = (from == FadeEdge::Left && corner[0] < 0) || (from == FadeEdge::Right && corner[0] > 0)
            || (from == FadeEdge::Top && corner[1] < 0) || (from == FadeEdge::Bottom && corner[1] > 0);
        const float dx = corner[0] * halfW, dy = corner[1] * halfH;
        m_vertices.push_back({ { cx + dx * cosA - dy * sinA, cy + dx * sinA + dy * cosA }, onDeepSide ? deep : none, { 0, 0 } });
    }
    // The two triangles share the diagonal from the top-left to the bottom-right corner.
    for (const int index : { 0, 1, 2, 0, 2, 3 })
        m_indices.push_back(index);
    SDL_RenderGeometry(m_renderer, nullptr, m_vertices.data(), static_cast<int>(m_vertices.size()),
        m_indices.data(), static_cast<int>(m_indices.size()));
}

void SdlPainter::DrawEmoji(const DrawCommand& command, const ScreenRect& out)
{
    if (command.text.empty())
        return;
    const TextureCache::Entry& entry = EmojiEntry(command.text);
    const SDL_FRect dst = EmojiPlace(entry, out);
    if (!entry.texture) {
        DrawCommand placeholder = command;
        // DrawRect multiplies the radius by the scale, so it is divided out here: a 50 pixel
        // placeholder at scale 2 gets 5, which is drawn as 10 pixels.
        placeholder.cornerRadius = dst.w * 0.2f / m_fit.Scale();
        Color color = PlaceholderColor;
        color.a = command.color.a;
        DrawRect(placeholder, { dst.x, dst.y, dst.w, dst.h }, color);
        return;
    }
    DrawTexture(entry.texture, dst, out, command, command.color);
}

// Finds or renders the texture of a text; null means there is nothing to draw. Describe and
// DrawText both come through here, so they see the same size.
const TextureCache::Entry* SdlPainter::TextEntry(const DrawCommand& command, const ScreenRect& out)
{
    if (command.text.empty() || command.color.a == 0)
        return nullptr;
    // Text is rendered at its output size instead of being stretched: size 24 at scale 1.5 is
    // rendered at 36 pixels. A tiny size is raised to 1.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(command.fontSize * m_fit.Scale())));
    const int wrapWidth = static_cast<int>(out.w);
    m_key.assign("T|");
    AppendInt(m_key, pixelSize);
    AppendInt(m_key, wrapWidth);
    AppendInt(m_key, static_cast<long>(command.align));
    AppendInt(m_key, command.bold);
    AppendInt(m_key, command.richText);
    AppendInt(m_key, command.shrinkToFit);
    if (command.richText) {
        // Plain text is drawn white and tinted, so a colour change needs no new texture;
        // rich text carries its own colours in the pixels.
        AppendInt(m_key, command.color.r << 16 | command.color.g << 8 | command.color.b);
    }
    // The text comes last because it may hold commas or digits itself; the numbers before it are
    // fixed in count once the rich text flag is known. Opacity is left out of the key, as it is
    // applied when drawing, so a fading text keeps its texture.
    m_key.append(command.text);
    const TextureCache::Entry* entry = m_textures.Find(m_key);
    if (!entry)
        entry = &m_textures.Insert(m_key, RenderText(command, pixelSize, static_cast<float>(wrapWidth)));
    // An empty result is cached as well, and reported as null so callers need not look at the
    // texture.
    return entry->texture ? entry : nullptr;
}

// Places the texture at its own size, centred vertically, so a block taller than its rect spills
// equally above and below. A 100 pixel block in a 300 pixel rect moves right by 100 when centred
// and by 200 when aligned right.
SDL_FRect SdlPainter::TextPlace(const TextureCache::Entry& entry, const DrawCommand& command, const ScreenRect& out)
{
    const float w = static_cast<float>(entry.width), h = static_cast<float>(entry.height);
    float x = out.x;
    if (command.align == TextAlign::Center)
        x += (out.w - w) * 0.5f;
    else if (command.align == TextAlign::Right)
        x += out.w - w;
    return { x, out.y + (out.h - h) * 0.5f, w, h };
}

void SdlPainter::DrawText(const DrawCommand& command, const ScreenRect& out)
{
    const TextureCache::Entry* entry = TextEntry(command, out);
    if (!entry)
        return;
    // Rich text already has its colours in the pixels, so white keeps them; both kinds take their
    // opacity from the command.
    Color tint = command.richText ? White : command.color;
    tint.a = command.color.a;
    DrawTexture(entry->texture, TextPlace(*entry, command, out), out, command, tint);
}

void SdlPainter::DrawRim(const DrawCommand& command)
{
    ForEachRimCopy(command, m_fit, [this](const DrawCommand& rim, const ScreenRect& out) { DrawText(rim, out); });
}

void SdlPainter::DrawTexture(SDL_Texture* texture, const SDL_FRect& dst, const ScreenRect& pivotRect,
    const DrawCommand& command, Color tint)
{
    // Cached textures are shared, for instance by a plain text and its rim, so both tints are set
    // before each draw rather than relying on the last use.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    if (command.rotationDegrees == 0) {
        SDL_RenderCopyF(m_renderer, texture, nullptr, &dst);
        return;
    }
    // Everything turns about its command's rect, not about the picture fitted inside it.
    const SDL_FPoint pivot { pivotRect.x + pivotRect.w * 0.5f - dst.x, pivotRect.y + pivotRect.h * 0.5f - dst.y };
    // SDL measures the pivot from the corner of dst: a rect from 0 to 100 with its picture
    // starting at 30 turns about 50 - 30 = 20.
    SDL_RenderCopyExF(m_renderer, texture, nullptr, &dst, command.rotationDegrees, &pivot, SDL_FLIP_NONE);
}

SDL_Texture* SdlPainter::RenderEmoji(std::string_view sequence)
{
    TTF_Font* font = m_fonts->Emoji();
    if (!font)
        return nullptr;
    // Checked beforehand because SDL_ttf can draw a font's missing-glyph mark without reporting an
    // error. Only the first code point is tested, even when the sequence joins several.
    if (!TTF_GlyphIsProvided32(font, FirstCodePoint(sequence))) {
        Debug::LogWarning("no emoji picture for \"" + std::string(sequence) + "\"; drawing a placeholder");
        return nullptr;
    }
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    const std::string text(sequence);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color { 255, 255, 255, 255 });
    if (!surface) {
        Debug::LogWarning("cannot draw emoji \"" + text + "\": " + TTF_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    SDL_FreeSurface(surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // The picture is rendered at the size of its font and then stretched to its rect, so it is
        // filtered smoothly.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// Parses the text into runs, breaks them into lines, and copies each piece into one transparent
// block that becomes the texture. Returns null when a font is unavailable, the block has no size
// or SDL fails.
SDL_Texture* SdlPainter::RenderText(const DrawCommand& command, int pixelSize, float wrapWidth)
{
    const Color base = command.richText ? Color { command.color.r, command.color.g, command.color.b, 255 } : White;
    const auto runs = RichText::Parse(command.text, base, command.bold, command.richText);
    std::string scratch;
    // A font that cannot be had measures 0 wide here; the check after the layout then ends the
    // rendering.
    auto measureAt = [&](std::string_view text, bool bold, int size) {
        TTF_Font* font = m_fonts->Text(size, bold);
        scratch.assign(text);
        int w = 0, h = 0;
        if (font)
            TTF_SizeUTF8(font, scratch.c_str(), &w, &h);
        return static_cast<float>(w);
    };
    if (command.shrinkToFit) {
        // The size found replaces pixelSize before `measure` is used, so the lines are laid out
        // with the same size they are drawn in.
        pixelSize = TextLayout::FittedSize(runs, pixelSize, wrapWidth, measureAt);
        wrapWidth = 0;
    }
    auto measure = [&](std::string_view text, bool bold) { return measureAt(text, bold, pixelSize); };
    const auto lines = TextLayout::Wrap(runs, wrapWidth, measure);

    // Asked for after the layout, since measuring at several sizes can make the font set close
    // those used longest ago.
    TTF_Font* regular = m_fonts->Text(pixelSize, false);
    TTF_Font* bold = m_fonts->Text(pixelSize, true);
    if (!regular || !bold)
        return nullptr;
    // The taller of the two faces sets the line distance, so lines keep an even spacing wherever
    // bold words fall.
    const int lineSkip = std::max(TTF_FontLineSkip(regular), TTF_FontLineSkip(bold));
    float widest = 0;
    for (const auto& line : lines)
        widest = std::max(widest, line.width);
    const int blockW = static_cast<int>(std::ceil(widest));
    const int blockH = lineSkip * static_cast<int>(lines.size());
    if (blockW <= 0 || blockH <= 0)
        return nullptr;

    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block)
        return nullptr;
    const float alignFactor = command.align == TextAlign::Left ? 0.0f : command.align == TextAlign::Center ? 0.5f
                                                                                                           : 1.0f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines are aligned within the block here, and TextPlace aligns the block within the rect.
        // With a widest line of 300, a line of 200 starts at 0, 50 or 100 for left, centre or
        // right.
        const float lineX = (widest - lines[i].width) * alignFactor;
        for (const auto& piece : lines[i].pieces) {
            const TextRun& run = runs[piece.run];
            if (run.color.a == 0)
                continue; // laid out but not drawn: the rest of a line being typed
            const SDL_Color color { run.color.r, run.color.g, run.color.b, 255 };
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(run.bold ? bold : regular, piece.text.c_str(), color);
            // A piece that fails to render leaves a gap, and the rest of the text is still drawn.
            if (!glyphs)
                continue;
            // Copy rather than blend: blending onto the clear block would darken the glyph edges.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            SDL_Rect dst { static_cast<int>(std::lround(lineX + piece.x)), lineSkip * static_cast<int>(i), glyphs->w, glyphs->h };
            SDL_BlitSurface(glyphs, nullptr, block, &dst);
            SDL_FreeSurface(glyphs);
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, block);
    SDL_FreeSurface(block);
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

} // namespace engine
