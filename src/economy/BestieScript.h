#pragma once

#include "engine/Component.h"

#include <string_view>

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
class Text;
} // namespace engine

// One card of the besties panel: its level, its upgrade for Jewels, its
// information button at the top level and its favourite heart.
class BestieScript : public engine::Behaviour {
public:
    static constexpr int Rocky = 0;
    static constexpr int RockyMaxLevel = 6;

    // Scene references.
    engine::GameObject* upgradeButton = nullptr;
    engine::GameObject* promotionImage = nullptr; // the not-owned overlay
    engine::GameObject* heart = nullptr;
    engine::GameObject* aboutButton = nullptr;
    engine::Text* amountText = nullptr; // Rocky's card text
    engine::Text* levelText = nullptr;  // "Lv. 2"
    engine::ParticleSystem* upgradeParticle = nullptr;
    engine::Animator* anim = nullptr;
    // Scene values.
    int bestieNumb = 0;
    int maxLevels = RockyMaxLevel;
    int price = 0; // Jewels for one level

    void UpdateElements(int lvl);
    void UpgradePanel();
    void About();
    void Upgrade(bool bought);
    void SelectFavoriteBestie(int bestieNumb);
    void FavoriteBestie(bool activate);
    int Level() const { return level; }

    // "Gain coins for 2h" and the rest, by Rocky's level; empty for any other level.
    static std::string_view RockyCardText(int lvl);

private:
    int level = 0;
};
