#include "scene/ClosetFigure.h"

#include "closet/ChracterScript.h"
#include "closet/FigureHalo.h"
#include "closet/SpriteLayer.h"
#include "scene/Layout.h"
#include "scene/SceneArt.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace ClosetFigure {
namespace {

constexpr Color White { 255, 255, 255, 255 };
constexpr Color Transparent { 0, 0, 0, 0 };
// The ink rim of every solid part, in units of a figure 280 pixels tall: the
// skies are light and some tables dark, and a dark rim around light fur reads on both.
constexpr float Rim = 6;
constexpr float HaloWidth = 4; // the light rim outside it, for the dark tables

// Drawing orders of the layers, back to front; the closet moves the hat and the
// accessory between -6 (behind the face) and -2 (over it).
enum Order { BlursBehind = -10,
    Back = -9,
    HairBack = -8,
    Behind = -6,
    Body = -5,
    Face = -4,
    Arms = -3,
    Front = -2,
    Top = -1 };

Sprite Shape(Color fill, float scale = 1)
{
    Sprite s;
    s.fill = fill;
    s.scale = scale;
    return s;
}

// A colour `share` of the way to white.
Color Lighter(Color c, float share)
{
    auto towards = [share](std::uint8_t v) { return static_cast<std::uint8_t>(v + (255 - v) * share + 0.5f); };
    return { towards(c.r), towards(c.g), towards(c.b), c.a };
}

// Scales the place, size and corner radius by unit, so callers pass drawing coordinates only.
// KeepLayout is called once the layer's place and unit are set.
SpriteLayer& Layer(GameObject& parent, const char* name, Vector2 center, Vector2 size, int order, float unit, float radius = 0)
{
    auto& object = Layout::Box(parent, name, { center.x * unit, center.y * unit }, { size.x * unit, size.y * unit });
    auto& layer = object.AddComponent<SpriteLayer>();
    layer.sortingOrder = order;
    layer.unit = unit;
    layer.cornerRadius = radius * unit;
    layer.KeepLayout();
    return layer;
}

// A solid part with the ink rim, which the figure's halo follows.
SpriteLayer& Solid(FigureHalo& halo, GameObject& parent, const char* name, Vector2 center, Vector2 size, int order, float unit, float radius, Color fill)
{
    auto& layer = Layer(parent, name, center, size, order, unit, radius);
    layer.sprite = Shape(fill);
    layer.outlineColor = SceneArt::Ink;
    layer.outlineWidth = Rim * unit;
    halo.parts.push_back(&layer);
    return layer;
}

} // namespace

ChracterScript& Build(GameObject& figure, int member, const FigureLook& look, const char* face, float unit)
{
    // Under every layer: the halo is not one of them, as it is never reordered.
    auto& halo = Layout::Fill(figure, "Halo").AddComponent<FigureHalo>();
    halo.width = HaloWidth * unit;
    auto& layers = Layout::Fill(figure, "Layers");
    auto& c = figure.AddComponent<ChracterScript>();
    c.charNumb = member;
    c.layers = &layers;

    // The chair the member sits in, in the colours of the shirt worn.
    auto& seat = Solid(halo, layers, "BlurBehindLow", { 140, 20 }, { 250, 40 }, BlursBehind, unit, 20, White);
    auto& backrest = Solid(halo, layers, "BlurBehindHigh", { 140, 118 }, { 210, 168 }, BlursBehind, unit, 64, White);
    for (auto* part : { &seat, &backrest }) {
        part->color = Transparent;
        c.blursBehind.push_back(part);
    }
    c.categories[3] = &Layer(layers, "Back", { 140, 140 }, { 210, 210 }, Back, unit);
    auto& halves = Layer(layers, "BackUnattached", { 140, 140 }, { 280, 280 }, Back, unit);
    c.backUnattached = &halves.gameObject();
    c.backUnattachedLeft = &Layer(*c.backUnattached, "Left", { 62, 160 }, { 150, 150 }, Back, unit);
    c.backUnattachedRight = &Layer(*c.backUnattached, "Right", { 218, 160 }, { 150, 150 }, Back, unit);
    // The right wing is the left one mirrored.
    c.backUnattachedRight->gameObject().Rect().localScale = { -1, 1 };
    c.backUnattached->SetActive(false);

    c.hairBack = &Solid(halo, layers, "HairBack", { 140, 270 }, { 100, 40 }, HairBack, unit, 20, look.hair).gameObject();
    c.categories[1] = &Layer(layers, "Accessory", { 140, 150 }, { 110, 110 }, Front, unit);
    // The body is always there; a shirt is drawn over it.
    Solid(halo, layers, "Body", { 140, 70 }, { 150, 128 }, Body, unit, 56, look.fur);
    c.categories[2] = &Layer(layers, "Shirt", { 140, 66 }, { 150, 150 }, Body, unit, 40);
    // The head: a disc of fur behind the face, so the face has an edge on any sky.
    Solid(halo, layers, "Head", { 140, 188 }, { 172, 172 }, Face, unit, 86, look.fur);
    auto& faceLayer = Layer(layers, "Face", { 140, 186 }, { 168, 168 }, Face, unit);
    faceLayer.sprite.emoji = face;
    const std::array<std::pair<Vector2, Vector2>, 4> armPlaces = { { { { 62, 84 }, { 40, 84 } }, { { 218, 84 }, { 40, 84 } }, { { 62, 40 }, { 44, 40 } }, { { 218, 40 }, { 44, 40 } } } };
    const std::array<const char*, 4> armNames = { "LeftSleeve", "RightSleeve", "LeftCuff", "RightCuff" };
    for (std::size_t i = 0; i < 4; ++i) {
        c.arms[i] = &Solid(halo, layers, armNames[i], armPlaces[i].first, armPlaces[i].second, Arms, unit, 20, look.fur);
    }
    // A shine on each sleeve, in the shirt's colour.
    for (int i = 0; i < 2; ++i) {
        auto& blur = Layer(layers, i == 0 ? "BlurFrontLeft" : "BlurFrontRight", { i == 0 ? 56.0f : 212.0f, 100 }, { 14, 34 }, Arms, unit, 7);
        blur.sprite = Shape(White);
        blur.color = Transparent;
        c.blursFront.push_back(&blur);
    }
    c.hairFront = &Solid(halo, layers, "HairFront", { 124, 274 }, { 48, 28 }, Arms, unit, 14, look.hair).gameObject();
    // On the head, not over the face: the hat's lower edge meets the top of the head.
    c.categories[0] = &Layer(layers, "Hat", { 140, 318 }, { 120, 120 }, Top, unit);
    // Nothing is worn until the closet dresses the figure; a shirt layer always shows.
    for (int cat : { 0, 1, 3 })
        c.categories[static_cast<std::size_t>(cat)]->color = Transparent;

    c.defaultColorOfBlurs = look.blurs;
    c.defaultHat = look.defaultHat;
    // Undressed: a lighter belly on the body, and arms of the member's own fur.
    c.defaultClothesSprites[0] = Shape(Lighter(look.fur, 0.45f), 0.6f);
    c.defaultClothesSprites[0].offset = { 0, -8 };
    for (std::size_t i = 1; i < 5; ++i)
        c.defaultClothesSprites[i] = Shape(look.fur);
    c.SortLayers();
    return c;
}

} // namespace ClosetFigure
