/*
 * Puts the texts, pictures and buy state it is given onto one row's widgets, passing over any
 * widget reference left null. UpdateButton sets the buy button, the available marker and
 * m_available together. Two flags can hold a row, stopForMilestone and stopForNewPet, and while
 * either stands UpdateButton drops a refresh instead of storing it. Lifting a hold therefore has
 * to be followed by a new refresh, which UIManager::UpdateButtons supplies.
 */
#include "ui/UpgradeButtonScript.h"

#include "core/PlayerScript.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/NullSafe.h"
#include "engine/ParticleSystem.h"
#include "engine/Required.h"
#include "engine/Text.h"
#include "services/InsightManager.h"
#include "ui/UIManager.h"

#include <charconv>

namespace {

using engine::NullSafe::SetActive;

void Replay(engine::ParticleSystem* particles)
{
    if (!particles)
        return;
    particles->Stop();
    particles->Play();
}

} // namespace

bool UpgradeButtonScript::Locked() const { return locked && locked->ActiveSelf(); }

// Acts on a leftover hold alone: while m_hold still runs, HoldButtonAfterMilestone will release
// the row itself.
void UpgradeButtonScript::OnEnable()
{
    // The hold's count stopped with the closed panel; the row lets go and the whole
    // list is refreshed so it shows what can be bought now.
    if (!stopForMilestone || m_hold.Running())
        return;
    stopForMilestone = false;
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->UpdateButtons();
}

void UpgradeButtonScript::UpdateButton(bool active)
{
    // A hold whose row was closed mid-way ends when the row is refreshed again.
    if (stopForMilestone && !m_hold.Running())
        stopForMilestone = false;
    if (stopForMilestone || stopForNewPet)
        return;
    m_available = active;
    if (btn)
        btn->interactable = active;
    SetActive(buttonAvailable, active);
    // stopForMilestone is false by now, so if the engine answers this change with OnEnable, that
    // returns at once and does not loop back into UpdateButtons.
    enabled = active;
}

void UpgradeButtonScript::SetNameAndTrained(std::string_view name, bool trained, const std::string& sprite,
    const std::string& unboughtSprite, const std::string& lockedImage)
{
    if (nameOfPet)
        nameOfPet->SetText(name);
    SetActive(trainedImage, trained);
    if (petImage)
        petImage->emoji = sprite;
    if (petLockedImage)
        petLockedImage->emoji = lockedImage;
    if (petUnboughtImage)
        petUnboughtImage->emoji = unboughtSprite;
}

void UpgradeButtonScript::SetPosition(float xPos)
{
    auto& rect = gameObject().Rect();
    rect.anchoredPosition = { xPos, rect.anchoredPosition.y };
}

void UpgradeButtonScript::ShowNext(std::string_view gain, std::string_view milestone)
{
    for (auto [text, value] : { std::pair { nextGainText, gain }, std::pair { nextMilestoneText, milestone } }) {
        if (!text)
            continue;
        text->SetText(value);
        text->gameObject().SetActive(!value.empty());
    }
}

void UpgradeButtonScript::UpdateButtonInfo(std::string_view level, std::string_view damage, std::string_view cost, bool)
{
    if (levelNumb) {
        // Pads by text length, not by value: "7" is shown as "07", while "12" or a longer
        // formatted number goes through unchanged.
        if (level.size() == 1) {
            m_levelBuffer.assign("0");
            m_levelBuffer.append(level);
            levelNumb->SetText(m_levelBuffer);
        } else {
            levelNumb->SetText(level);
        }
    }
    if (damageStrenght)
        damageStrenght->SetText(damage);
    if (costToUpgrade)
        costToUpgrade->SetText(cost);
}

void UpgradeButtonScript::Buy(bool tap)
{
    // UpdateLevelingUpButton calls this on each update of a row at level 1 or above; the flag lets
    // the first call alone swap pictures and colours.
    if (bought)
        return;
    bought = true;
    if (petUnboughtImage)
        petUnboughtImage->gameObject().SetActive(false);
    if (petImage)
        petImage->gameObject().SetActive(true);
    const engine::Color text = tap ? engine::Color { 109, 10, 4, 255 } : engine::Color { 5, 46, 153, 255 };
    const engine::Color background = tap ? engine::Color { 189, 0, 19, 255 } : engine::Color { 0, 139, 255, 255 };
    if (levelText)
        levelText->color = text;
    if (levelBackgroundImage)
        levelBackgroundImage->color = background;
}

void UpgradeButtonScript::Unlock()
{
    SetActive(locked, false);
    if (btn)
        btn->gameObject().SetActive(true);
}

void UpgradeButtonScript::NormalUpgrade()
{
    if (anim)
        anim->SetTrigger("Upgrade");
    Replay(upgradeParticle);
}

void UpgradeButtonScript::MilestoneUpgrade(float milestoneMultiplier)
{
    if (anim)
        anim->SetTrigger("Milestone");
    Replay(milestonParticle);
    if (milestoneMultiplierText) {
        // to_chars is offered one byte less than the buffer holds, which keeps room for the 'X': 2
        // gives "2X" and 1.5 gives "1.5X". There is no terminating zero, so the view carries the
        // length.
        char digits[24];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits - 1, milestoneMultiplier);
        *end++ = 'X';
        milestoneMultiplierText->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    // The row is held from this moment; the sequence only counts the second.
    if (btn)
        btn->interactable = false;
    SetActive(buttonAvailable, false);
    m_available = false;
    stopForMilestone = true;
    // Ends an earlier count before a new one starts. With milestones at 0.0 s and 0.6 s the row is
    // released at 1.6 s; the first count would otherwise free it at 1.0 s.
    m_hold.Stop();
    // A row out of sight (its menu closed) cannot run the count; it is released on its
    // next refresh instead.
    if (gameObject().ActiveInHierarchy())
        m_hold = gameObject().StartSequence(HoldButtonAfterMilestone());
}

engine::Task UpgradeButtonScript::HoldButtonAfterMilestone()
{
    co_await engine::WaitSeconds(1);
    // Cleared by hand before the refresh, because UpdateButton lifts the hold itself only once
    // m_hold has stopped, and this sequence may still count as running here.
    stopForMilestone = false;
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->UpdateButtons();
}

void UpgradeButtonScript::FavoritePet(bool activate) { SetActive(star, activate); }

// Starting switches buying off at once, but ending just drops the flag and frees the favourite
// button. The buy button stays off until the next UpdateButton, so the caller has to refresh
// afterwards.
void UpgradeButtonScript::NewPet(bool start)
{
    stopForNewPet = start;
    if (favPetButton)
        favPetButton->interactable = !start;
    if (start) {
        if (btn)
            btn->interactable = false;
        SetActive(buttonAvailable, false);
        m_available = false;
    }
}

void UpgradeButtonScript::SelectFavoritePet(int petNumb)
{
    if (auto* player = engine::Required(PlayerScript::Instance))
        player->ChangeFavortiePet(petNumb);
    if (auto* insight = InsightManager::Instance)
        insight->FavoritePetBestieSelected();
}
