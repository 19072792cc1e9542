#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

#include <string>
#include <string_view>

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Text;
} // namespace engine

// One row of the upgrade list: the bite (row 0) or a pet. It shows the level, the
// value and the price, and whether the upgrade can be bought; the economy decides
// all of these and the HUD controller writes them here.
class UpgradeButtonScript : public engine::Behaviour {
public:
    // Scene references.
    engine::Text* levelNumb = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* damageStrenght = nullptr;
    engine::Text* costToUpgrade = nullptr;
    engine::Text* nameOfPet = nullptr;
    engine::Text* milestoneMultiplierText = nullptr;
    engine::Text* nextGainText = nullptr;      // what the next press adds
    engine::Text* nextMilestoneText = nullptr; // the row's next milestone
    engine::ParticleSystem* upgradeParticle = nullptr;
    engine::ParticleSystem* milestonParticle = nullptr;
    engine::GameObject* locked = nullptr;
    engine::GameObject* trainedImage = nullptr;
    engine::GameObject* buttonAvailable = nullptr;
    engine::GameObject* star = nullptr;
    engine::GameObject* completeTransform = nullptr;
    engine::Button* btn = nullptr;
    engine::Button* favPetButton = nullptr;
    engine::Image* petImage = nullptr;
    engine::Image* petLockedImage = nullptr;
    engine::Image* petUnboughtImage = nullptr;
    engine::Image* levelBackgroundImage = nullptr;
    engine::Animator* anim = nullptr;

    bool stopForMilestone = false;
    bool stopForNewPet = false;
    bool bought = false;

    // Shown again after its panel closed during a milestone hold: the hold is over.
    void OnEnable() override;
    void UpdateButton(bool active);
    void SetNameAndTrained(std::string_view name, bool trained, const std::string& sprite, const std::string& unboughtSprite,
        const std::string& lockedImage);
    void SetPosition(float xPos);
    void UpdateButtonInfo(std::string_view level, std::string_view damage, std::string_view cost, bool levelUp);
    // What the next press adds and the next milestone; empty hides a line.
    void ShowNext(std::string_view gain, std::string_view milestone);
    void Buy(bool tap);
    void Unlock();
    void MilestoneUpgrade(float milestoneMultiplier);
    void NormalUpgrade();
    void FavoritePet(bool activate);
    void NewPet(bool start);
    void SelectFavoritePet(int petNumb);
    bool Available() const { return m_available; }
    bool Locked() const;

private:
    engine::Task HoldButtonAfterMilestone();
    engine::SequenceHandle m_hold;
    bool m_available = false;
    std::string m_levelBuffer;
};
