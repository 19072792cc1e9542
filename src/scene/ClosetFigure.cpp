#include "scene/ClosetFigure.h"

#include "closet/ChracterScript.h"
#include "closet/SpriteLayer.h"
#include "scene/Layout.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace ClosetFigure {
namespace {

constexpr Color White { 255, 255, 255, 255 };
constexpr Color Transparent { 0, 0, 0, 0 };

// Drawing orders of the layers, back to front; the closet moves the hat and the
// accessory between -6 (behind the face) and -2 (over it).
enum Order { BlursBehind = -10,
    Back = -9,
    HairBack = -8,
    Behind = -6,
    Shirt = -5,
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

} // namespace

ChracterScript& Build(GameObject& figure, int member, const FigureLook& look, const char* face, float unit)
{
    auto& layers = Layout::Fill(figure, "Layers");
    auto& c = figure.AddComponent<ChracterScript>();
    c.charNumb = member;
    c.layers = &layers;

    for (int i = 0; i < 2; ++i) {
        auto& blur = Layer(layers, i == 0 ? "BlurBehindLow" : "BlurBehindHigh", { 140, i == 0 ? 100.0f : 190.0f },
            { i == 0 ? 230.0f : 190.0f, i == 0 ? 180.0f : 150.0f }, BlursBehind, unit, i == 0 ? 90.0f : 75.0f);
        blur.sprite = Shape(White);
        blur.color = Transparent;
        c.blursBehind.push_back(&blur);
    }
    c.categories[3] = &Layer(layers, "Back", { 140, 140 }, { 210, 210 }, Back, unit);
    auto& halves = Layer(layers, "BackUnattached", { 140, 140 }, { 280, 280 }, Back, unit);
    c.backUnattached = &halves.gameObject();
    c.backUnattachedLeft = &Layer(*c.backUnattached, "Left", { 62, 160 }, { 150, 150 }, Back, unit);
    c.backUnattachedRight = &Layer(*c.backUnattached, "Right", { 218, 160 }, { 150, 150 }, Back, unit);
    // The right wing is the left one mirrored.
    c.backUnattachedRight->gameObject().Rect().localScale = { -1, 1 };
    c.backUnattached->SetActive(false);

    auto& hairBack = Layer(layers, "HairBack", { 140, 258 }, { 96, 44 }, HairBack, unit, 22);
    hairBack.sprite = Shape(look.hair);
    c.hairBack = &hairBack.gameObject();
    c.categories[1] = &Layer(layers, "Accessory", { 140, 150 }, { 110, 110 }, Front, unit);
    c.categories[2] = &Layer(layers, "Shirt", { 140, 62 }, { 150, 150 }, Shirt, unit, 40);
    auto& faceLayer = Layer(layers, "Face", { 140, 185 }, { 170, 170 }, Face, unit);
    faceLayer.sprite.emoji = face;
    const std::array<std::pair<Vector2, Vector2>, 4> armPlaces = { { { { 50, 82 }, { 44, 76 } }, { { 230, 82 }, { 44, 76 } }, { { 44, 36 }, { 40, 36 } }, { { 236, 36 }, { 40, 36 } } } };
    const std::array<const char*, 4> armNames = { "LeftSleeve", "RightSleeve", "LeftCuff", "RightCuff" };
    for (std::size_t i = 0; i < 4; ++i)
        c.arms[i] = &Layer(layers, armNames[i], armPlaces[i].first, armPlaces[i].second, Arms, unit, 20);
    for (int i = 0; i < 2; ++i) {
        auto& blur = Layer(layers, i == 0 ? "BlurFrontLeft" : "BlurFrontRight", { i == 0 ? 96.0f : 184.0f, 70 }, { 56, 56 }, Arms, unit, 28);
        blur.sprite = Shape(White);
        blur.color = Transparent;
        c.blursFront.push_back(&blur);
    }
    auto& hairFront = Layer(layers, "HairFront", { 128, 266 }, { 44, 30 }, Arms, unit, 15);
    hairFront.sprite = Shape(look.hair);
    c.hairFront = &hairFront.gameObject();
    c.categories[0] = &Layer(layers, "Hat", { 140, 272 }, { 140, 140 }, Top, unit);
    // Nothing is worn until the closet dresses the figure; a shirt layer always shows.
    for (int cat : { 0, 1, 3 })
        c.categories[static_cast<std::size_t>(cat)]->color = Transparent;

    c.defaultColorOfBlurs = look.blurs;
    c.defaultHat = look.defaultHat;
    // Undressed: a body and arms of the member's own fur.
    c.defaultClothesSprites[0] = Shape(look.fur, 0.78f);
    c.defaultClothesSprites[0].offset = { 0, -8 };
    for (std::size_t i = 1; i < 5; ++i)
        c.defaultClothesSprites[i] = Shape(look.fur);
    c.SortLayers();
    return c;
}

} // namespace ClosetFigure
