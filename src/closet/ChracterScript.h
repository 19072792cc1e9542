#pragma once

#include "closet/Sprite.h"
#include "engine/Component.h"

#include <array>
#include <vector>

namespace engine {
class GameObject;
}
class SpriteLayer;

// One dressed figure of a squad member: at the table or in the closet. Its
// layers, hair and blurs are set by the scene; the closet tells it what to wear.
class ChracterScript : public engine::Component {
public:
    int charNumb = 0;
    std::array<SpriteLayer*, 4> categories {}; // the worn item of each category; 2 is the shirt
    std::array<SpriteLayer*, 4> arms {};       // drawn with the shirt
    std::vector<SpriteLayer*> blursFront, blursBehind;
    // Entry i for blursFront[i], entry 2 for every layer behind.
    std::vector<engine::Color> defaultColorOfBlurs;
    std::array<Sprite, 5> defaultClothesSprites; // the shirt and four arms of the undressed figure
    Sprite defaultHat;
    engine::GameObject* hairFront = nullptr;
    engine::GameObject* hairBack = nullptr;
    engine::GameObject* backUnattached = nullptr;
    SpriteLayer* backUnattachedLeft = nullptr;
    SpriteLayer* backUnattachedRight = nullptr;
    // The object whose children are the layers, kept sorted by drawing order.
    engine::GameObject* layers = nullptr;

    // Categories 0, 1 and 3.
    void ChangeItem(int cat, const Sprite& sprt, int numb);
    // The shirt: its sprite and four arms.
    void ChangeItem(const std::array<Sprite, 5>& sprts, int numb, engine::Color blurFront, engine::Color blurBehind, bool real);
    // Called by the figure's own animation.
    void SetOffEyeLayer();

    // Reorders the layers' objects by their drawing order (equal orders keep theirs).
    void SortLayers();
};
