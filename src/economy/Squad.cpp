// PlayerScript's squad: switching the member at the table, and the affinity of the
// hungriest member at each location.
#include "core/PlayerScript.h"

#include "core/EnemyScript.h"
#include "core/save/SaveManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"

namespace {

// The hungriest member at each location, by location number - 1.
constexpr std::array<SquadMember, 20> Hungriest = {
    SquadMember::EMBER,
    SquadMember::TOPAZ,
    SquadMember::BISCUIT,
    SquadMember::EMBER,
    SquadMember::STELLA,
    SquadMember::TOPAZ,
    SquadMember::TOPAZ,
    SquadMember::BISCUIT,
    SquadMember::PEONY,
    SquadMember::PEONY,
    SquadMember::STELLA,
    SquadMember::TOPAZ,
    SquadMember::BISCUIT,
    SquadMember::EMBER,
    SquadMember::PEONY,
    SquadMember::STELLA,
    SquadMember::PEONY,
    SquadMember::EMBER,
    SquadMember::BISCUIT,
    SquadMember::STELLA,
};

} // namespace

// Locations count from 1, so location 3 reads entry 2, BISCUIT. Outside 1 to 20 the answer is -1,
// which equals no member index from 0 to 4.
int PlayerScript::HungriestAt(int location)
{
    if (location < 1 || location > static_cast<int>(Hungriest.size()))
        return -1;
    return static_cast<int>(Hungriest[static_cast<std::size_t>(location - 1)]);
}

// Members arrive numbered from 1, so 3 selects index 2. The choice is stored at once, but the
// figures change in SwitchSquadMemeber, called by the animation's event or, without an animator,
// directly from here.
void PlayerScript::ChangeSquadMember(int numb)
{
    if (numb - 1 >= 0 && numb - 1 <= 4)
        currentSquad = static_cast<SquadMember>(numb - 1);
    if (auto* audio = AudioManager::Instance)
        audio->AdvanceReturnButton(true);
    saveManager->State().currentSquad = numb - 1;
    // The same member never sits at the table and at its side.
    uiManager->UpdateSquadHelper(numb - 1);
    // True while the switch is under way; SwitchSquadMemeber passes false once the figures have
    // changed.
    uiManager->SquadButtons(true, static_cast<int>(currentSquad));
    if (anim)
        anim->SetTrigger("Switch"); // its event calls SwitchSquadMemeber when the figures change
    else
        SwitchSquadMemeber();
}

void PlayerScript::SwitchSquadMemeber()
{
    for (std::size_t i = 0; i < squads.size(); ++i) {
        // A figure missing from squads is reached through its animator; with neither, the slot is
        // skipped.
        auto* figure = squads[i] ? squads[i] : (anims[i] ? &anims[i]->gameObject() : nullptr);
        if (figure)
            figure->SetActive(static_cast<int>(i) == static_cast<int>(currentSquad));
    }
    if (uiManager)
        uiManager->SquadButtons(false, static_cast<int>(currentSquad));
    Affinities();
    if (auto* audio = AudioManager::Instance)
        audio->PlayVoice(audio->readyVOs, static_cast<int>(currentSquad));
}

bool PlayerScript::CheckAffinites()
{
    // Without a save manager the location is 0, HungriestAt gives -1 and both multipliers fall
    // back to 1.
    const int location = saveManager ? saveManager->State().zoneNumber : 0;
    const bool hungriest = HungriestAt(location) == static_cast<int>(currentSquad);
    affinitieMultiplier = hungriest ? 1.5f : 1.0f;
    bigBiteChanceMultiplier = hungriest ? 3 : 1;
    return hungriest;
}

void PlayerScript::Affinities()
{
    // Goes first, so the multipliers already fit the current member and location when the tap
    // damage is worked out.
    CheckAffinites();
    CalculateTapDamage();
    if (uiManager)
        uiManager->UpdateTapDamage(tapDamage, tapDamageDecimals);
}

void PlayerScript::CalculateHelpingSquadDamage()
{
    auto max = enemy->GetEnemyMaxHealth();
    float m = max[0] * 0.15f;
    int e = static_cast<int>(max[1]);
    // The exponent counts thousands, so a small mantissa borrows one: health of 4 with exponent 2
    // gives 0.6, stored as 600 with exponent 1.
    if (m < 1.0f) {
        m *= 1000.0f;
        e -= 1;
    }
    helpingSquadDamage = m;
    helpingSquadDamageDecimals = e;
}

void PlayerScript::SetOffEyeLayer()
{
    // Undoes the layer weight of 1 that UpgradeDPSDamage sets for the look at a new pet.
    if (auto* squad = anims[static_cast<std::size_t>(currentSquad)])
        squad->SetLayerWeight(1, 0);
}
