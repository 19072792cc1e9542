// PlayerScript's start values: the base tables as big numbers, and the live
// economy taken from the record each time the game scene is loaded.
#include "core/PlayerScript.h"

#include "core/save/SaveManager.h"
#include "engine/Debug.h"
#include "ui/UIManager.h"

namespace {

// A table entry as mantissa and thousands exponent. The division runs in double
// and is written back, so the table holds its reduced form afterwards.
void Convert(std::vector<double>& table, std::array<float, PlayerScript::PetCount>& mantissas,
    std::array<int, PlayerScript::PetCount>& exponents)
{
    for (std::size_t i = 0; i < mantissas.size(); ++i) {
        if (i >= table.size()) {
            mantissas[i] = 0;
            exponents[i] = 0;
            continue;
        }
        int e = 0;
        while (table[i] > 10000.0) {
            table[i] /= 1000.0;
            e += 1;
        }
        mantissas[i] = static_cast<float>(table[i]);
        exponents[i] = e;
    }
}

} // namespace

void PlayerScript::InitEconomy()
{
    buttonsEnabled.assign(PetCount + 1, false);
    petDPS.fill(0);
    petDPSDecimals.fill(0);
    petLevelUpCost.fill(0);
    petLevelUpCostDecimals.fill(0);
    ownPetLevels.assign(PetCount, 0);
    petLevels = &ownPetLevels;
    Convert(petBaseCostsD, petBaseCosts, petBaseCostsDecimals);
    Convert(petBaseDPSD, petBaseDPS, petBaseDPSDecimals);
}

void PlayerScript::SetStartValues()
{
    if (!saveManager)
        engine::Debug::LogWarning("SetStartValues saveManager is null");
    if (!SaveManager::Instance)
        engine::Debug::LogWarning("SetStartValues SaveManager.Instance is null");
    if (!saveManager)
        saveManager = SaveManager::Instance;
    if (saveManager && saveManager->State().boostsActivated.empty())
        engine::Debug::LogWarning("SetStartValues saveManager.State.boostsActivated is null");
    if (saveManager && saveManager->State().boostSecondsLeft.empty())
        engine::Debug::LogWarning("SetStartValues saveManager.State.boostSecondsLeft is null");
    if (!uiManager)
        engine::Debug::LogWarning("SetStartValues uiManager is null");
    if (!UIManager::Instance)
        engine::Debug::LogWarning("SetStartValues UIManager.Instance is null");
    if (!uiManager)
        uiManager = UIManager::Instance;
    if (!saveManager || !uiManager)
        return; // nothing to start from; the warnings above say why

    auto& record = saveManager->State();
    // The economy is taken from the record before any boost is restored: a BPS boost
    // rebuilds every pet's BPS from the levels, and those must be the player's.
    coins = record.coins;
    coinsDecimals = record.coinsDecimals;
    tapLevel = record.tapLevel;
    if (record.petsLevels.size() < static_cast<std::size_t>(PetCount)) {
        engine::Debug::LogWarning("SetStartValues saveManager.State.petsLevels has fewer than 25 pets");
        record.petsLevels.resize(PetCount, 0);
    }
    petLevels = &record.petsLevels;

    RestoreBoosts();

    alreadyInGame = true;

    currentSquad = static_cast<SquadMember>(record.currentSquad);
    SwitchSquadMemeber();

    chiefPetMultiplier = 1.5f;
    Affinities();

    petsDPSTotal = 0;
    petsDPSTotalDecimals = 0;
    for (int i = 0; i < PetCount; ++i)
        CalculateDPSDamage(i, true);

    uiManager->UpdateTotalDPSDamage(petsDPSTotal, petsDPSTotalDecimals);
    uiManager->UpdateTapDamage(tapDamage, tapDamageDecimals);
}
