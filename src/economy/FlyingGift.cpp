// PlayerScript's flying gift: the clock that sends one every three minutes, its
// flight, its panel and what it pays.
#include "core/EnemyScript.h"
#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Animator.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "onboarding/TutorialsScript.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "services/InsightManager.h"
#include "ui/UIManager.h"

namespace {

constexpr float SecondsBetweenGifts = 180;
constexpr float SecondsInFlight = 19;
constexpr float WarningSeconds = 5;
constexpr int FirstGiftMeal = 10; // no gift before it in the first run
constexpr float FirstGiftKoins = 60;
constexpr int JewelPieces = 10;

// The kind follows from the clock's millisecond: 20 % small Koin bags, 65 % large
// ones, 14 % a few Jewels and 1 % a pile of them.
int GiftKind(int millisecond)
{
    if (millisecond < 200)
        return 1;
    if (millisecond < 850)
        return 2;
    if (millisecond < 990)
        return 3;
    return 4;
}

bool IsJewelGift(int kind) { return kind >= 3; }

using AudioCalls::Sound;

} // namespace

void PlayerScript::CheckForAlien()
{
    // The clock stands still while a gift flies and during a Mega Meal.
    if (alienInPlay || (enemy && enemy->IsBoos()))
        return;
    alienNextAppearingTimer -= engine::Time::deltaTime();
    if (alienNextAppearingTimer < 0)
        SpawnAlien();
}

void PlayerScript::SpawnAlien()
{
    alienNextAppearingTimer = SecondsBetweenGifts;
    const auto& record = saveManager->State();
    const bool firstRun = record.ascentionNumb == 0;
    if (firstRun && record.mealNumb < FirstGiftMeal)
        return;

    alienRewardNumb = GiftKind(engine::Clock::Now().Millisecond());
    if (alienAnim)
        alienAnim->SetTrigger("Left");
    if (IsJewelGift(alienRewardNumb)) {
        amountGift = alienRewardNumb == 3 ? static_cast<float>(engine::Random::Range(10, 25)) : 50.0f;
        amountGiftDecimals = 0;
    } else {
        const auto drop = enemy->GetGoldEarning();
        amountGift = drop[0] * (alienRewardNumb == 1 ? 3.0f : 10.0f);
        amountGiftDecimals = static_cast<int>(drop[1]);
        if (amountGift > 1000) {
            amountGift /= 1000;
            amountGiftDecimals += 1;
        }
    }
    if (firstRun && record.mealNumb == FirstGiftMeal) {
        // The first gift of the game is always a small bag of 60 Koins.
        alienRewardNumb = 1;
        amountGift = FirstGiftKoins;
        amountGiftDecimals = 0;
        // The gift lesson waits for this gift to arrive.
        if (auto* lessons = TutorialsScript::Instance)
            lessons->WaitForAlienToArrive();
    }

    alienInPlay = true;
    alienTimeRunningOut = false;
    alienTimer = SecondsInFlight;
    alienNew = true;
    // An open bottom list would hide the gift.
    if (auto* panels = PanelsScript::Instance; panels && panels->lastPanelSelected != 4)
        uiManager->BottomPanels(4);
    Sound(&AudioManager::giftAriwinngFront);
}

void PlayerScript::ApplyAlien()
{
    if (!alienInPlay)
        return;
    alienTimer -= engine::Time::deltaTime();
    if (alienTimer < WarningSeconds && !alienTimeRunningOut) {
        alienTimeRunningOut = true;
        if (alienExclamationMark)
            alienExclamationMark->SetActive(true);
    }
    if (alienTimer < 0) {
        // Not claimed in time: the gift is lost.
        alienInPlay = false;
        if (alienAnim)
            alienAnim->SetTrigger("Exit");
        if (alienExclamationMark)
            alienExclamationMark->SetActive(false);
        Sound(&AudioManager::giftGoingAway);
    }
}

void PlayerScript::ClickOnAlien(bool open)
{
    Pause(open);
    uiManager->AlienPanel(open, alienNew, alienRewardNumb, amountGift, amountGiftDecimals);
    alienNew = false;
}

void PlayerScript::WatchVideoAlienReward()
{
    // CollectReward pays GIFT once the video has been watched and closed.
    currentReward = RewardType::GIFT;
    if (auto* ads = AdManager::Instance)
        ads->RewarderVideo();
    else
        engine::Debug::LogWarning("WatchVideoAlienReward AdManager is null");
}

void PlayerScript::CollectAlienReward()
{
    // A gift pays once: one that has been claimed or has flown away holds nothing.
    if (!alienInPlay)
        return;
    uiManager->AlienPanel(false, false, alienRewardNumb, 0, 0);
    Sound(&AudioManager::giftGoingAway);
    if (alienAnim)
        alienAnim->SetTrigger("Exit");
    alienInPlay = false;
    if (alienExclamationMark)
        alienExclamationMark->SetActive(false);
    Sound(&AudioManager::claimCoins);

    if (IsJewelGift(alienRewardNumb))
        uiManager->DeployDiamonds(static_cast<int>(amountGift), JewelPieces);
    else
        uiManager->DeployCoins(amountGift, amountGiftDecimals, false, false);
    if (auto* insight = InsightManager::Instance) {
        if (alienRewardNumb == 1)
            insight->AlienShipCollected();
        else
            insight->AlienShipRewardVideo();
    }
}
