#pragma once

#include "engine/Component.h"

#include <array>
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

// One item's button in a closet list: its picture, price and the wearer's name,
// and the three actions (preview, buy, put on). The scene gives it the not-owned
// look; the operations below change it.
class CustomizeItemScript : public engine::Component {
public:
    int category = 0;
    int itemNumb = 0;
    engine::GameObject* previewButton = nullptr;
    engine::GameObject* buyButton = nullptr;
    engine::GameObject* useButton = nullptr;
    engine::GameObject* inUseOutline = nullptr;
    engine::GameObject* ownedOutline = nullptr;
    engine::GameObject* priceBackground = nullptr;
    engine::Text* priceText = nullptr;
    engine::Text* squadNameText = nullptr;
    std::array<std::string, 5> squadNames;
    engine::GameObject* trans = nullptr; // the button's place in its list

    // Bound to the button's three controls.
    void Preview();
    void TryToBuyItem();
    void Use();

    void Owned();
    void Unpreview();
    void InUse(int squadNumb, int currentSquad, bool start);
    void UnuseButton(bool completely, int numb);
    void SetPrice(int price);
    // Adds the item to the record's owned items and gives the button the owned look.
    void BuyItem();
};
