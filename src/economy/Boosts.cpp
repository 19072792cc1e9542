// PlayerScript's boosts: two helpers at the table, double BPS or double Koins for
// a while, started from the boost panel with a video or with Jewels, and kept
// running across a restart through the record.
#include "core/PlayerScript.h"

#include "core/EnemyScript.h"
#include "core/PanelsScript.h"
#include "core/save/SaveManager.h"
#include "economy/BoostButtonScript.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/NullSafe.h"
#include "engine/Time.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "services/InsightManager.h"
#include "ui/Notices.h"
#include "ui/UIManager.h"
#include "core/save/RecordRepair.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

using engine::NullSafe::SetActive;
using PlayerDataShape::BoostCount;

constexpr int Helpers = 0, Bps = 1, Gold = 2;
constexpr int StartPrice = 25;
constexpr int PriceStep = 25;
constexpr float HelpersLeaveBefore = 0.15f;
constexpr float HelpersCrumbsEvery = 0.2f;

bool IsSlot(int n) { return n >= 0 && n < BoostCount; }

// A record from an older or damaged file may hold fewer entries than there are
// boosts; the missing ones start as a boost that never ran.
void CompleteBoostRecord(PlayerData& record)
{
    const auto count = static_cast<std::size_t>(BoostCount);
    if (record.boostsActivated.size() < count)
        record.boostsActivated.resize(count, false);
    if (record.boostSecondsLeft.size() < count)
        record.boostSecondsLeft.resize(count, 0);
    if (record.boostCosts.size() < count)
        record.boostCosts.resize(count, StartPrice);
    if (record.boostsCooldownsStarts.size() < count)
        record.boostsCooldownsStarts.resize(count, engine::DateTime::MinValue());
}

// The Jewel price of a slot; a price the game cannot have set (below the start
// price, or so high that the next rise would overflow) is taken as the start price.
int BoostPrice(PlayerData& record, int slot)
{
    int& cost = record.boostCosts[static_cast<std::size_t>(slot)];
    if (cost < StartPrice || cost > std::numeric_limits<int>::max() - PriceStep) {
        engine::Debug::LogWarning("boostCosts[" + std::to_string(slot) + "] was " + std::to_string(cost) + "; the price starts again at 25");
        cost = StartPrice;
    }
    return cost;
}

} // namespace

void PlayerScript::OpenBoostPanel(int boostNumb)
{
    boostPanelOpen = boostNumb;
    uiManager->BoostPanel(boostNumb);
}

void PlayerScript::ActivateBoost()
{
    if (auto* audio = AudioManager::Instance)
        audio->AdvanceReturnButton(true);
    if (IsSlot(boostPanelOpen))
        currentReward = static_cast<RewardType>(boostPanelOpen + static_cast<int>(RewardType::HELPERS));
    if (auto* ads = AdManager::Instance)
        ads->RewarderVideo();
    else
        engine::Debug::LogWarning("ActivateBoost AdManager.Instance is null");
}

void PlayerScript::TryActivatingBoostWithJewls()
{
    if (!IsSlot(boostPanelOpen))
        return;
    auto& record = saveManager->State();
    CompleteBoostRecord(record);
    const int cost = BoostPrice(record, boostPanelOpen);
    if (record.jewls < cost) {
        // The panel stays open and nothing is spent; the tap is answered.
        uiManager->ShowNotice(Notices::NotEnoughJewels);
        return;
    }
    record.jewls -= cost;
    if (auto* insight = InsightManager::Instance)
        insight->JewelsSpent(cost);
    record.boostCosts[static_cast<std::size_t>(boostPanelOpen)] = RecordRepair::Raised(cost, PriceStep, RecordRepair::JewelCeiling);
    uiManager->UpdateJewls(record.jewls, record.jewls, false);
    Boost(boostPanelOpen);
}

void PlayerScript::Boost(int boostNumb)
{
    if (!IsSlot(boostNumb)) {
        engine::Debug::LogWarning("Boost: no boost " + std::to_string(boostNumb));
        return;
    }
    auto& record = saveManager->State();
    CompleteBoostRecord(record);
    record.boostsActivated[static_cast<std::size_t>(boostNumb)] = true;
    // Only an open panel is closed: a boost restored at start-up must not resume
    // play before the start-up does.
    if (auto* panels = PanelsScript::Instance; panels && panels->boostPanel && panels->boostPanel->ActiveSelf())
        uiManager->BoostPanel(4);
    if (auto* audio = AudioManager::Instance)
        audio->PlaySound(audio->boostActivation);
    if (auto* button = boostButtonsScripts[static_cast<std::size_t>(boostNumb)]) {
        button->UpdateButton(false);
        // The time left shows at once: a boost restored at start-up waits behind the
        // start-up's panels, where no frame step counts it down.
        const float left[] = { helpersBoostTimer, bpsBoostTimer, goldBoostTimer };
        button->UpdateRemainingText(left[boostNumb]);
    }
    SetActive(boostParticles[static_cast<std::size_t>(boostNumb)], true);

    switch (boostNumb) {
    case Gold:
        boostGoldActivated = true;
        enemy->goldMultiplier = 2;
        break;
    case Bps:
        petsBoostBonus = 2;
        boostBPSActivated = true;
        RebuildBpsWithBoost();
        break;
    case Helpers:
        boostHelpersActivated = true;
        uiManager->HelpingSquadImage(static_cast<int>(currentSquad), true);
        if (auto* audio = AudioManager::Instance)
            audio->EatingHelpers(true);
        CalculateHelpingSquadDamage();
        helpersExited = false;
        break;
    }
}

void PlayerScript::ApplyBoosts()
{
    const float dt = engine::Time::deltaTime();
    auto* record = saveManager ? &saveManager->State() : nullptr;
    // The end of a boost: the record forgets it and its cooldown starts now.
    auto ended = [record](int slot) {
        if (!record)
            return;
        CompleteBoostRecord(*record);
        record->boostsActivated[static_cast<std::size_t>(slot)] = false;
        record->boostsCooldownsStarts[static_cast<std::size_t>(slot)] = engine::Clock::Now();
    };
    auto* buttons = boostButtonsScripts.data();

    if (boostHelpersActivated) {
        helpersBoostTimer -= dt;
        if (helpersBoostTimer < HelpersLeaveBefore && !helpersExited) {
            helpersExited = true;
            uiManager->ExitHelpers();
        }
        if (helpersBoostTimer < 0) {
            helpersBoostTimer = BoostLengths::Of(Helpers);
            boostHelpersActivated = false;
            if (buttons[Helpers])
                buttons[Helpers]->UpdateButton(true);
            uiManager->HelpingSquadImage(static_cast<int>(currentSquad), false);
            SetActive(boostParticles[Helpers], false);
            helpingSquadDamage = 0;
            helpingSquadDamageDecimals = 0;
            if (auto* audio = AudioManager::Instance)
                audio->EatingHelpers(false);
            ended(Helpers);
        }
        if (buttons[Helpers])
            buttons[Helpers]->UpdateRemainingText(helpersBoostTimer);
        helpersParticlesTimer -= dt;
        if (helpersParticlesTimer < 0) {
            helpersParticlesTimer = HelpersCrumbsEvery;
            uiManager->SpawnEatParticles();
        }
    }

    if (boostBPSActivated) {
        bpsBoostTimer -= dt;
        if (bpsBoostTimer < 0) {
            boostBPSActivated = false;
            bpsBoostTimer = BoostLengths::Of(Bps);
            if (buttons[Bps])
                buttons[Bps]->UpdateButton(true);
            petsBoostBonus = 1;
            RebuildBpsWithBoost();
            SetActive(boostParticles[Bps], false);
            ended(Bps);
        }
        if (buttons[Bps])
            buttons[Bps]->UpdateRemainingText(bpsBoostTimer);
    }

    if (boostGoldActivated) {
        goldBoostTimer -= dt;
        if (goldBoostTimer < 0) {
            boostGoldActivated = false;
            goldBoostTimer = BoostLengths::Of(Gold);
            if (buttons[Gold])
                buttons[Gold]->UpdateButton(true);
            enemy->goldMultiplier = 1;
            SetActive(boostParticles[Gold], false);
            ended(Gold);
        }
        if (buttons[Gold])
            buttons[Gold]->UpdateRemainingText(goldBoostTimer);
    }
}

void PlayerScript::RebuildBpsWithBoost()
{
    petsDPSTotal = 0;
    petsDPSTotalDecimals = 0;
    for (int i = 0; i < PetCount; ++i)
        CalculateDPSDamage(i, true);
    uiManager->UpdateTotalDPSDamage(petsDPSTotal, petsDPSTotalDecimals);
    // The aura follows the boost itself rather than flipping, so a start that
    // finds the boost already running cannot turn it off.
    uiManager->HungryPets(boostBPSActivated);
}

void PlayerScript::StoreBoostSecondsLeft()
{
    auto& record = saveManager->State();
    CompleteBoostRecord(record);
    const std::array<float, BoostCount> timers = { helpersBoostTimer, bpsBoostTimer, goldBoostTimer };
    for (std::size_t n = 0; n < timers.size(); ++n)
        if (record.boostsActivated[n])
            record.boostSecondsLeft[n] = static_cast<int>(timers[n]);
}

void PlayerScript::RestoreBoosts()
{
    auto& record = saveManager->State();
    CompleteBoostRecord(record);
    // A clock set back while the game was closed counts as no time away, not as
    // time to add to the boosts.
    const std::int64_t elapsed = std::max<std::int64_t>(0, engine::Clock::Now().SecondsSince(record.boostOnExit));
    // The helpers keep away from the member at the table, who is taken from the
    // record right after; take it now so that they know who sits there.
    if (record.currentSquad >= 0 && record.currentSquad <= 4)
        currentSquad = static_cast<SquadMember>(record.currentSquad);
    const std::array<float*, BoostCount> timers = { &helpersBoostTimer, &bpsBoostTimer, &goldBoostTimer };
    for (int slot = 0; slot < BoostCount; ++slot) {
        const auto n = static_cast<std::size_t>(slot);
        if (!record.boostsActivated[n])
            continue;
        // No boost has more left than its whole duration; a file that says so was not written by the game.
        const int left = std::clamp(record.boostSecondsLeft[n], 0, BoostLengths::Seconds[n]);
        if (elapsed < left) {
            *timers[n] = static_cast<float>(left - elapsed);
            Boost(slot);
        } else {
            record.boostsActivated[n] = false;
        }
    }
}
