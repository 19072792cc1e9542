// PlayerScript's offline earnings: what the pets ate while the game was closed
// or in the background, capped by Rocky's level, offered in a panel.
#include "core/EnemyScript.h"
#include "core/GameManager.h"
#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "core/numbers/BigNumberFastPaths.h"
#include "core/save/SaveManager.h"
#include "engine/Clock.h"
#include "engine/Required.h"
#include "engine/Time.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "services/InsightManager.h"
#include "ui/UIManager.h"

#include <algorithm>

namespace {

// Less than this away is a glance at another app, not time to pay for.
constexpr std::int64_t MinimumSecondsAway = 120;
constexpr int AfterOfflinePhase = 4;

} // namespace

// The cap runs from 2 hours up to 24 at level 6. The default covers level 1 and every number
// outside 2 to 6, so asking for level 7 gives 7200 again.
int PlayerScript::OfflineCapSeconds(int rockyLevel)
{
    switch (rockyLevel) {
    case 2:
        return 14400;
    case 3:
        return 28800;
    case 4:
        return 43200;
    case 5:
        return 57600;
    case 6:
        return 86400;
    default:
        return 7200;
    }
}

void PlayerScript::OfflineEarnings() { CalculateOfflineEarnings(true); }

// Works out the offer and either shows it or lets the game go on. An offer returns early and
// leaves the phase to CollectOfflineEarnings; without one, a start moves the phase on and any
// other call lifts the pause.
void PlayerScript::CalculateOfflineEarnings(bool onStart)
{
    if (!saveManager)
        saveManager = SaveManager::Instance;
    if (!enemy)
        enemy = EnemyScript::Instance;
    if (!uiManager)
        uiManager = UIManager::Instance;
    auto& record = saveManager->State();

    if (petsDPSTotal > 0) {
        const int rocky = record.bestiesLevels.empty() ? 1 : record.bestiesLevels[0];
        const std::int64_t cap = OfflineCapSeconds(rocky);
        const std::int64_t away = engine::Clock::Now().SecondsSince(record.lastTime);
        const auto health = enemy->GetEnemyMaxHealth();
        // Health over BPS is the seconds one meal takes, and time over that is the meals eaten.
        // With 500 health, 50 BPS and a drop of 20, a meal takes 10 s, 7200 s makes 720 meals, and
        // at a tenth of the drop the offer is 1440.
        const auto perMeal = numbers.MultiplyNumbers(health[0], health[1], petsDPSTotal,
            static_cast<float>(petsDPSTotalDecimals), false, false);
        // A negative time away, as after the clock is set back, counts as 0; a long absence stops
        // at the cap.
        const std::int64_t t = std::max<std::int64_t>(0, std::min(cap, away));
        const auto meals = numbers.MultiplyNumbers(static_cast<float>(t), 0, perMeal[0], perMeal[1], false, true);
        const auto drop = enemy->GetGoldEarning();
        const auto amount = numbers.MultiplyNumbers(meals[0], meals[1], drop[0] * 0.1f, drop[1], true, true);
        offlineEarnings = amount[0];
        offlineEarningsDecimals = static_cast<int>(amount[1]);
        // Exactly 120 seconds still makes no offer.
        if (offlineEarnings > 0 && t > MinimumSecondsAway) {
            // The rate paid: a tenth of a meal's drop for each meal's length at the pets' BPS.
            const auto rate = numbers.MultiplyNumbers(drop[0] * 0.1f, drop[1], perMeal[0], perMeal[1], false, false);
            // At level 6 the last argument is false, since the 7200 for level 7 is not above
            // 86400.
            uiManager->OfflineAway(away, t, cap, rate[0], static_cast<int>(rate[1]), OfflineCapSeconds(rocky + 1) > cap);
            uiManager->OfflineEarnings(true, offlineEarnings, offlineEarningsDecimals);
            return;
        }
    }
    if (onStart) {
        if (auto* flow = engine::Required(GameManager::Instance))
            flow->phase = AfterOfflinePhase;
    } else {
        Pause(false);
    }
}

void PlayerScript::DoubleOfflineEarnings()
{
    // Set before the video is asked for, so the kind of reward is already known when it pays.
    currentReward = RewardType::OFFLINE;
    // The video pays through CollectReward, which collects twice the offer.
    if (auto* ads = AdManager::Instance)
        ads->RewarderVideo();
}

void PlayerScript::CollectOfflineEarnings(float multiplier)
{
    if (auto* flow = engine::Required(GameManager::Instance))
        flow->phase = AfterOfflinePhase;
    if (!uiManager)
        uiManager = UIManager::Instance;
    // The multiplier touches the mantissa only: 1.5 with exponent 2 doubles to 3 with the same
    // exponent.
    uiManager->DeployCoins(offlineEarnings * multiplier, offlineEarningsDecimals, false, true);
    uiManager->OfflineEarnings(false, 0, 0);
    if (auto* audio = AudioManager::Instance)
        audio->PlaySound(audio->claimCoins);
    engine::Time::SetTimeScale(1);
    if (auto* insight = InsightManager::Instance) {
        if (multiplier == 1)
            insight->OfflineEarningsCollected();
        else
            insight->OfflineEarningsDoubled();
    }
}
