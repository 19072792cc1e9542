#include "core/PlayerScript.h"

#include "core/EnemyScript.h"
#include "core/PanelsScript.h"
#include "core/numbers/BigNumberFastPaths.h"
#include "core/save/SaveManager.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "services/AudioManager.h"
#include "services/InsightManager.h"
#include "services/LocalNotificationsScript.h"
#include "ui/StatisticsScript.h"
#include "ui/HitScript.h"
#include "ui/ObjectPooler.h"
#include "ui/UIManager.h"
#include "core/save/RecordRepair.h"

#include <algorithm>

PlayerScript* PlayerScript::Instance = nullptr;

namespace {

constexpr int UpgradeRows = 26; // the bite and 25 pets

} // namespace

void PlayerScript::Awake()
{
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void PlayerScript::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
    // A Wish loads the scene again without going to the background: the running
    // boosts keep what is left of them for the next player logic to restore.
    if (alreadyInGame && saveManager && saveManager == SaveManager::Instance) {
        StoreBoostSecondsLeft();
        saveManager->State().boostOnExit = engine::Clock::Now();
    }
}

void PlayerScript::Start()
{
    uiManager = UIManager::Instance;
    saveManager = SaveManager::Instance;
    enemy = EnemyScript::Instance;
    if (!coll)
        coll = gameObject().GetComponent<engine::BoxCollider>();
    buttonsEnabled.assign(UpgradeRows, false);
    InitEconomy();
}

void PlayerScript::Update()
{
    const float dt = engine::Time::deltaTime();
    dpsParticleTimer -= dt;
    eatAudioTimer += dt;
    if (eatAudioTimer > 0.5f && eating) {
        if (auto* audio = AudioManager::Instance)
            audio->Eating(false);
        eating = false;
    }
    if (dpsParticleTimer < 0) {
        dpsParticleTimer = 0.2f;
        uiManager->UpdateBPSParticleColor();
    }
    if (!playing)
        return;

    CheckTapMultiplier();
    CheckForAlien();
    ApplyDPS();
    ApplyBoosts();
    ApplyAlien();
    if (ReadTap())
        ApplyTap();
}

bool PlayerScript::ReadTap()
{
    const int count = engine::Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const auto& touch = engine::Input::GetTouch(i);
        if (touch.phase != engine::TouchPhase::Began)
            continue;
        // Only the first finger that came down this frame counts, even when it missed.
        // A finger on a button (a panel's close over the table, say) is the button's:
        // the click may resume play in this very frame, and must not bite as well.
        if (touch.pressedControl)
            return false;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(touch.position, hit) || hit.collider != coll)
            return false;
        if (auto* pool = ObjectPooler::Instance)
            pool->SpawnFromPool(HitScript::PoolNumber, hit.point, 0, false, true);
        if (uiManager)
            uiManager->BiteLandedAt(hit.point);
        return true;
    }
    return false;
}

void PlayerScript::ApplyTap()
{
    eatAudioTimer = 0;
    tapsNumb += 1;
    if (auto* stats = StatisticsScript::Instance)
        stats->Tap();

    const float chance = static_cast<float>(std::min(tapLevel, 200) * bigBiteChanceMultiplier) / 2000.0f;
    const bool bigBite = engine::Random::Value() < chance;

    float damage = tapDamage * tapMultiplier;
    if (bigBite)
        damage *= bigBiteMultiplier;
    int damageDecimals = tapDamageDecimals;
    // One step down to a shorter number, at 1000 rather than normal form's 10000.
    if (damage > 1000.0f) {
        damage /= 1000.0f;
        damageDecimals += 1;
    }

    auto* squad = anims[static_cast<std::size_t>(currentSquad)];
    if (bigBite) {
        uiManager->TapDamage(true, damage, damageDecimals, boostHelpersActivated);
        if (auto* audio = AudioManager::Instance)
            audio->BigBite();
        if (squad)
            squad->SetTrigger("Big");
    } else {
        if (squad)
            squad->SetTrigger("Eat");
        uiManager->TapDamage(false, damage, damageDecimals, boostHelpersActivated);
        if (!eating) {
            eating = true;
            if (auto* audio = AudioManager::Instance)
                audio->Eating(true);
        }
    }
    enemy->TakeDamage(damage, damageDecimals, true);
}

void PlayerScript::CheckTapMultiplier()
{
    tapMultiplierTimer += engine::Time::deltaTime();
    if (tapMultiplierTimer <= tapCheckingAfter)
        return;

    const int taps = tapsNumb - lastTapsNumb;
    if (static_cast<float>(taps) >= tapCheckingAfter * static_cast<float>(thresholdForTaps)) {
        tapMultiplierLevel += 1;
        if (tapMultiplierLevel > 5) {
            // The multiplier tops out after five busy windows; the HUD already shows it.
            lastTapsNumb = tapsNumb;
            tapMultiplierTimer = 0;
            return;
        }
        tapMultiplier *= 1.05f;
    } else {
        tapMultiplier = 1;
        tapMultiplierLevel = 0;
    }
    lastTapsNumb = tapsNumb;
    tapMultiplierTimer = 0;
    uiManager->TapMultiplier(tapMultiplier);
}

void PlayerScript::Pause(bool pause)
{
    // Closing one pausing panel, or ending a story or a sequence, while another pausing
    // panel is still open (the Wish panel behind the offline earnings) keeps the game paused.
    if (!pause)
        if (auto* panels = PanelsScript::Instance; panels && panels->PausingPanelOpen())
            return;
    // A pause ends a frenzy of taps: its count starts again from the return, and
    // nothing of it stays on the screen over the panel or the story.
    if (pause) {
        lastTapsNumb = tapsNumb;
        tapMultiplierTimer = 0;
        tapMultiplierLevel = 0;
        if (tapMultiplier != 1.0f) {
            tapMultiplier = 1;
            uiManager->TapMultiplier(tapMultiplier);
        }
    }
    playing = !pause;
    uiManager->Pause(pause);
    if (auto* audio = AudioManager::Instance) {
        audio->LowerVol(pause);
        if (boostHelpersActivated)
            audio->EatingHelpers(!pause);
    }
}

void PlayerScript::CollectReward()
{
    switch (currentReward) {
    case RewardType::MM:
        CollectBossEarnings(2);
        break;
    case RewardType::OFFLINE:
        CollectOfflineEarnings(2);
        break;
    case RewardType::GIFT:
        CollectAlienReward();
        break;
    case RewardType::HELPERS:
    case RewardType::BPS:
    case RewardType::GOLD:
        Boost(static_cast<int>(currentReward) - static_cast<int>(RewardType::HELPERS));
        break;
    case RewardType::NONE:
    default:
        break;
    }
}

void PlayerScript::AddCoins(float coinsAmount, int coinsAmountDecimals)
{
    if (auto* stats = StatisticsScript::Instance)
        stats->KoinsEarned(coinsAmount, coinsAmountDecimals);
    auto r = numbers.AddOrSubtractNumbers(coins, static_cast<float>(coinsDecimals), coinsAmount,
        static_cast<float>(coinsAmountDecimals), true, true);
    coins = r[0];
    coinsDecimals = static_cast<int>(r[1]);
    uiManager->UpdateCoins(coins, coinsDecimals);
    auto& record = saveManager->State();
    record.coins = coins;
    record.coinsDecimals = coinsDecimals;
}

void PlayerScript::AddJewls(int numb)
{
    auto& record = saveManager->State();
    const int before = record.jewls;
    record.jewls = RecordRepair::Raised(before, numb, RecordRepair::JewelCeiling);
    uiManager->UpdateJewls(record.jewls, before, true);
}

void PlayerScript::OnApplicationPause(bool pause)
{
    if (!saveManager)
        saveManager = SaveManager::Instance;
    if (pause) {
        // The save stores the boosts' time left with the moment (boostOnExit).
        if (alreadyInGame && saveManager)
            saveManager->State().lastTime = engine::Clock::Now();
        SaveWithRewardsOnTheWay();
        // Services: the session's meals to analytics, and the reminder while pets eat on.
        if (alreadyInGame && enemy)
            if (auto* insight = InsightManager::Instance)
                insight->LevelsThisSession(enemy->levelsThisSession);
        if (alreadyInGame && saveManager && petsDPSTotal > 0)
            if (auto* notifications = LocalNotificationsScript::Instance) {
                const auto& besties = saveManager->State().bestiesLevels;
                notifications->SheduleNotification(LocalNotificationsScript::HoursForRockyLevel(besties.empty() ? 1 : besties[0]));
            }
        return;
    }
    if (!alreadyInGame)
        return;
    if (inAds) {
        // The return from a rewarded video, not from the background.
        inAds = false;
        return;
    }
    // A panel already open keeps the game paused; only a player in play is offered the earnings.
    if (playing) {
        Pause(true);
        CalculateOfflineEarnings(false);
    }
}
