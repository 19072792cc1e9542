// PlayerScript's pets: their BPS and prices, buying a level, the damage tick, the
// favourite pet and the queries the upgrade list enables its buttons by.
#include "core/PlayerScript.h"

#include "core/EnemyScript.h"
#include "core/numbers/BigNumberFastPaths.h"
#include "core/save/SaveManager.h"
#include "engine/Animator.h"
#include "engine/Debug.h"
#include "engine/Time.h"
#include "services/AudioManager.h"
#include "services/InsightManager.h"
#include "ui/UIManager.h"
#include "core/save/RecordRepair.h"

void PlayerScript::CalculateDPSDamage(int buttonNumb, bool fromScratch)
{
    if (!saveManager) {
        engine::Debug::LogWarning("saveManager is null");
        if (!SaveManager::Instance)
            engine::Debug::LogWarning("SaveManager.Instance is null");
        saveManager = SaveManager::Instance;
    }
    if (saveManager && saveManager->State().trainedPets.empty())
        engine::Debug::LogWarning("saveManager.State.trainedPets is null");
    if (!uiManager) {
        engine::Debug::LogWarning("uiManager is null");
        if (!UIManager::Instance)
            engine::Debug::LogWarning("UIManager.Instance is null");
        uiManager = UIManager::Instance;
    }
    if (saveManager && saveManager->State().petsLevels.empty())
        engine::Debug::LogWarning("saveManager.State.petsLevels is null");

    const auto i = static_cast<std::size_t>(buttonNumb);

    const int level = PetLevel(buttonNumb);
    auto bonus = CalculateLevelBonus(level, false);
    petLevelBonus = bonus[0];
    petLevelBonusDecimals = static_cast<int>(bonus[1]);

    auto dps = PetBPSAt(buttonNumb, level);
    petDPS[i] = dps[0];
    petDPSDecimals[i] = static_cast<int>(dps[1]);

    if (fromScratch) {
        AddShareToTotal(i);
    } else {
        // Taking the old share out and putting the new one in would leave the rounding
        // of every earlier change behind, and the total would drift from what the next
        // start rebuilds. Summing the shares again, in pet order as a start does, keeps
        // the two equal.
        petsDPSTotal = 0;
        petsDPSTotalDecimals = 0;
        for (std::size_t pet = 0; pet < PetCount; ++pet)
            AddShareToTotal(pet);
    }

    auto cost = PetLevelUpCostAt(buttonNumb, level);
    petLevelUpCost[i] = cost[0];
    petLevelUpCostDecimals[i] = static_cast<int>(cost[1]);

    if (uiManager)
        uiManager->UpdateLevelingUpButton(buttonNumb + 1, level, petDPS[i], petDPSDecimals[i], petLevelUpCost[i], petLevelUpCostDecimals[i]);
    // Nothing is copied back into the record: once the start has bound them, the live
    // levels are the record's own array, and before that they are a blank stand-in
    // whose zeros would overwrite every pet the player owns.
}

std::array<float, 2> PlayerScript::PetBPSAt(int pet, int level)
{
    const auto i = static_cast<std::size_t>(pet);
    const auto bonus = CalculateLevelBonus(level, false);
    auto a = numbers.MultiplyNumbers(static_cast<float>(level), 0, petBaseDPS[i], static_cast<float>(petBaseDPSDecimals[i]), true, false);
    const float aMantissa = a[0], aExponent = a[1];
    bool trained = false;
    float wish = 1;
    if (saveManager) {
        const auto& record = saveManager->State();
        trained = i < record.trainedPets.size() && record.trainedPets[i];
        wish = record.ascensionBonus;
    }
    const float t = trained ? 1.5f : 1.0f;
    const float f = t * (wish * static_cast<float>(petsBoostBonus));
    auto b = numbers.MultiplyNumbers(bonus[0], bonus[1], f, 0, true, false);
    const auto& dps = numbers.MultiplyNumbers(aMantissa, aExponent, b[0], b[1], true, true);
    return { dps[0], dps[1] };
}

std::array<float, 2> PlayerScript::PetLevelUpCostAt(int pet, int level)
{
    const auto i = static_cast<std::size_t>(pet);
    auto growth = LevelUpGrowth(level);
    return numbers.MultiplyNumbers(petBaseCosts[i], static_cast<float>(petBaseCostsDecimals[i]), growth[0], growth[1], true, true);
}

void PlayerScript::AddShareToTotal(std::size_t pet)
{
    // The chief pet's factor goes on the mantissa alone: the share is added as it is.
    auto total = numbers.AddOrSubtractNumbers(petDPS[pet] * chiefPetMultiplier, static_cast<float>(petDPSDecimals[pet]),
        petsDPSTotal, static_cast<float>(petsDPSTotalDecimals), true, true);
    petsDPSTotal = total[0];
    petsDPSTotalDecimals = static_cast<int>(total[1]);
}

void PlayerScript::UpgradeDPSDamage(int buttonNumb)
{
    const auto i = static_cast<std::size_t>(buttonNumb);
    // At the ceiling the level stays: a next start would cut anything above it.
    if (PetLevel(buttonNumb) >= RecordRepair::LevelCeiling || !IsAtLeast(coins, coinsDecimals, petLevelUpCost[i], petLevelUpCostDecimals[i])) {
        uiManager->UpdateButtons();
        return;
    }
    auto left = numbers.AddOrSubtractNumbers(coins, static_cast<float>(coinsDecimals), petLevelUpCost[i],
        static_cast<float>(petLevelUpCostDecimals[i]), false, true);
    coins = left[0];
    coinsDecimals = static_cast<int>(left[1]);
    const int level = PetLevel(buttonNumb) + 1;
    (*petLevels)[i] = level;
    CalculateDPSDamage(buttonNumb, false);

    const bool newPet = buttonNumb > 0 && level == 1;
    if (newPet)
        uiManager->PetBuying(buttonNumb);

    if (level == 10 || level % 25 == 0) {
        if (auto* audio = AudioManager::Instance)
            audio->PlaySound(audio->milestoneEvolution);
        uiManager->UpgradeMilestone(buttonNumb + 1, true, 2);
        if (level != 10)
            if (auto* insight = InsightManager::Instance)
                insight->UpgradeMilestoneUsed(1);
    } else {
        uiManager->UpgradeMilestone(buttonNumb + 1, false, 2);
        // The pitch climbs level by level and falls back after each milestone.
        if (auto* audio = AudioManager::Instance)
            audio->EvolutionPitch(level < 10 ? 0.8f + 0.05f * static_cast<float>(level % 10)
                                             : 0.8f + 0.015f * static_cast<float>(level % 25));
    }

    if (newPet) {
        // The member at the table turns to look at the new pet.
        if (auto* squad = anims[static_cast<std::size_t>(currentSquad)]) {
            squad->SetLayerWeight(1, 1);
            squad->SetTrigger("Eyes");
        }
    }

    uiManager->UpdateCoins(coins, coinsDecimals);
    uiManager->UpdateTotalDPSDamage(petsDPSTotal, petsDPSTotalDecimals);
    auto& record = saveManager->State();
    record.coins = coins;
    record.coinsDecimals = coinsDecimals;

    if (buttonNumb == 0 && level == 1)
        ChangeFavortiePet(1);
}

// Deals the pets' and helpers' damage in ticks of a tenth of a second. The helpers alone are
// enough to keep it going while no pet has been bought.
void PlayerScript::ApplyDPS()
{
    if (!(petsDPSTotal > 0) && !(helpingSquadDamage > 0))
        return;
    dpsTimer += engine::Time::deltaTime();
    if (dpsTimer < 0.1f)
        return;
    float damage = petsDPSTotal;
    float damageDecimals = static_cast<float>(petsDPSTotalDecimals);
    if (helpingSquadDamage > 0) {
        auto d = numbers.AddOrSubtractNumbers(damage, damageDecimals, helpingSquadDamage,
            static_cast<float>(helpingSquadDamageDecimals), true, false);
        damage = d[0];
        damageDecimals = d[1];
    }
    // The total is per second, so each tick deals a tenth: 50 a second is 5 a tick. Dividing the
    // mantissa is enough; the exponent stays.
    enemy->TakeDamage(damage / 10.0f, static_cast<int>(damageDecimals), false);
    // One tick a frame at most; a long frame's rest carries over.
    dpsTimer -= 0.1f;
}

void PlayerScript::ChangeFavortiePet(int petNumb)
{
    auto& record = saveManager->State();
    // Choosing the current favourite again clears it. 0 stands for none, so pets are numbered from
    // 1 here.
    record.favoritePet = petNumb == record.favoritePet ? 0 : petNumb;
    uiManager->UpdateFavoritePet(record.favoritePet);
}

// Slot 0 is the tap upgrade and slot n + 1 is pet n. The result refers to a member that the next
// call overwrites, so a caller that wants to keep it must copy it.
const std::vector<bool>& PlayerScript::GetButtonsEnabled()
{
    if (buttonsEnabled.size() != static_cast<std::size_t>(PetCount + 1))
        buttonsEnabled.assign(PetCount + 1, false);
    buttonsEnabled[0] = IsAtLeast(coins, coinsDecimals, tapLevelUpCost, tapLevelUpCostDecimals);
    for (std::size_t i = 0; i < static_cast<std::size_t>(PetCount); ++i)
        buttonsEnabled[i + 1] = IsAtLeast(coins, coinsDecimals, petLevelUpCost[i], petLevelUpCostDecimals[i]);
    return buttonsEnabled;
}

// Only the first pet still at level 0 is tested. Base costs rise with the index, so when that one
// is too dear the later ones are too. With every pet owned the answer is false.
bool PlayerScript::NewPetToBuy()
{
    for (int i = 0; i < PetCount; ++i) {
        if (PetLevel(i) == 0) {
            const auto k = static_cast<std::size_t>(i);
            return IsAtLeast(coins, coinsDecimals, petLevelUpCost[k], petLevelUpCostDecimals[k]);
        }
    }
    return false;
}

int PlayerScript::GetNumberOfBoughtPets() const
{
    int count = 0;
    // Stops at the first pet without a level, so levels 5, 3, 0, 2 count as 2; the result is the
    // true number only while pets are bought in index order.
    while (count < PetCount && PetLevel(count) > 0)
        ++count;
    return count;
}
