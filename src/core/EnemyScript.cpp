/*
 * Runs the meal on the table from serving to eaten. TakeDamage lowers health and at zero calls
 * DestroyEnemy, which works out the drop, moves the counter, writes the record and sets
 * `destroyed`; Update then waits out a short timer and serves the next through NewMeal. When the
 * count reaches a location's last meal, the Mega Meal sequence begins: EnteringBossFight,
 * ShowBoss, BossFight, then a win in DestroyEnemy or a loss in BossFailed. Start must run before
 * the rest, since `uiManager` is set there. Amounts are a number paired with a count of thousands.
 */
#include "core/EnemyScript.h"

#include "core/numbers/BigNumberFastPaths.h"
#include "core/rules/MealFormulas.h"
#include "core/PanelsScript.h"
#include "engine/Platform.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/NullSafe.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "onboarding/TutorialsScript.h"
#include "services/AudioManager.h"
#include "services/InsightManager.h"
#include "ui/StatisticsScript.h"
#include "ui/UIManager.h"

EnemyScript* EnemyScript::Instance = nullptr;

namespace {

using AudioCalls::Sound;
using engine::NullSafe::Play;

// Takes a pointer to the member list, so callers name the lines without holding an AudioManager;
// with no instance nothing is played.
void Voice(const std::vector<std::string> AudioManager::*lines, SquadMember squad)
{
    if (auto* audio = AudioManager::Instance)
        audio->PlayVoice(audio->*lines, static_cast<int>(squad));
}

} // namespace

void EnemyScript::Awake()
{
    // A second copy removes its own object and leaves the first as Instance.
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void EnemyScript::OnDestroy()
{
    // The check keeps a removed duplicate from clearing the pointer to the surviving one.
    if (Instance == this)
        Instance = nullptr;
}

void EnemyScript::Start()
{
    uiManager = UIManager::Instance;
    player = PlayerScript::Instance;
    if (!saveManager)
        saveManager = SaveManager::Instance;
    if (!anim)
        anim = gameObject().GetComponent<engine::Animator>();
}

void EnemyScript::SetStartValues()
{
    // Tried again here in case PlayerScript had no instance yet when Start ran.
    if (!player)
        player = PlayerScript::Instance;
    // A gold boost that the player's start values restored goes on doubling.
    goldMultiplier = player && player->boostGoldActivated ? 2 : 1;
    auto& record = saveManager->State();
    mealNumb = record.mealNumb;
    zoneNumb = record.zoneNumber;
    NewMealHealth();
    // Restored helpers eat at the rate of the meal they find.
    if (player && player->boostHelpersActivated)
        player->CalculateHelpingSquadDamage();
    anim->SetTrigger("Start");
}

void EnemyScript::NewMealHealth()
{
    // The meal number comes from the record, not from the `mealNumb` member, so SaveMealToRecord
    // has to run before the next meal is served. `isBoss` must also be set by then.
    auto h = MealFormulas::MealHealth(numbers, saveManager->State().mealNumb, isBoss);
    maxHealth = health = h[0];
    maxHealthDecimals = healthDecimals = static_cast<int>(h[1]);
}

void EnemyScript::NewMeal()
{
    NewMealHealth();
    uiManager->UpdateHealth(health, healthDecimals, maxHealth, maxHealthDecimals, true);
    anim->SetBool("Destroy", false);
    anim->SetBool("MMDestroy", false);
    eatingStage = 0;
    // The new meal's picture starts whole, so the next stage must be reported again.
    previousEatingStage = 0;
    destroyed = false;
    m_awaitingNextLocation = false;
    if (player && player->CheckAffinites())
        Play(affinityParticles);
}

void EnemyScript::Update()
{
    const float dt = engine::Time::deltaTime();
    if (destroyed) {
        if (isBoss) {
            // The eaten Mega Meal stays eaten, out of reach of bites and pets, until the
            // flow serves the next location's first meal (StartAfterBoss).
            isBoss = false;
            m_awaitingNextLocation = true;
            uiManager->MegaMealButtons(1);
            return;
        }
        if (m_awaitingNextLocation)
            return;
        destroyedTimer -= dt;
        // `spawned` allows one serving per eaten meal; DestroyEnemy clears it. The timer is
        // refilled here, ready for the next meal.
        if (destroyedTimer < 0 && !spawned) {
            spawned = true;
            destroyedTimer = 0.15f;
            anim->SetTrigger("Start");
            NewMeal();
            uiManager->SetEnemyImage(false);
        }
        return;
    }
    // Below this line is Mega Meal time, which stands still while the player is not playing.
    if (!isBoss || !player->Playing())
        return;

    timerForAffinityHearts += dt;
    if (timerForAffinityHearts > 5) {
        timerForAffinityHearts = 0;
        if (player->CheckAffinites())
            Play(affinityParticles);
    }
    bossTimer -= dt;
    uiManager->UpdateBossTimer(bossTimer);
    // The flag makes the warning sound once per Mega Meal; ShowBoss clears it.
    if (bossTimer < 5 && !timeRunningOut) {
        timeRunningOut = true;
        Sound(&AudioManager::megaMealTimerRunningOut);
    }
    // BossFailed clears `isBoss` and refills the timer, so this branch is not entered again on the
    // next frame.
    if (bossTimer < 0) {
        BossFailed();
        Sound(&AudioManager::megaMealFailed);
    }
}

void EnemyScript::TakeDamage(float damage, int damageDecimals, bool tap)
{
    if (destroyed)
        return;
    auto r = numbers.AddOrSubtractNumbers(health, static_cast<float>(healthDecimals), damage,
        static_cast<float>(damageDecimals), false, false);
    health = r[0];
    healthDecimals = static_cast<int>(r[1]);

    int stage = eatingStage;
    auto stageFor = [&](float mantissa) {
        if (mantissa < 0.25f * maxHealth)
            return 3;
        if (mantissa < 0.5f * maxHealth)
            return 2;
        return eatingStage;
    };
    // Health is compared with the maximum at the same count of thousands. With a maximum of 2 at
    // count 3, health of 900 at count 2 becomes 0.9, which is under half (1.0) but not under a
    // quarter (0.5), so the stage is 2. A wider gap in the counts goes straight to 3.
    if (healthDecimals == maxHealthDecimals)
        stage = stageFor(health);
    else if (healthDecimals == maxHealthDecimals - 1)
        stage = stageFor(health / 1000.0f);
    else
        stage = 3;
    // The stage can rise but not fall within a meal; NewMeal sets it back to 0.
    if (stage > eatingStage)
        eatingStage = stage;
    if (eatingStage != previousEatingStage) {
        uiManager->UpdateBiteTexture(eatingStage);
        previousEatingStage = eatingStage;
    }

    if (health <= 0)
        DestroyEnemy();
    else if (tap)
        anim->SetTrigger("Hit");
    uiManager->UpdateHealth(health, healthDecimals, maxHealth, maxHealthDecimals, false);
}

void EnemyScript::ComputeGoldDrop(float multiplier)
{
    auto drop = MealFormulas::GoldDrop(numbers, saveManager->State().mealNumb, isBoss, multiplier);
    goldDrop = drop[0];
    goldDropDecimals = static_cast<int>(drop[1]);
}

void EnemyScript::DestroyEnemy()
{
    auto& record = saveManager->State();
    if (goldMultiplier < 1)
        goldMultiplier = 1;
    // Worked out while the record still holds the eaten meal's number; SaveMealToRecord below
    // replaces it.
    ComputeGoldDrop(goldMultiplier);

    mealNumb += 1;
    levelsThisSession += 1;
    if (auto* stats = StatisticsScript::Instance)
        stats->MealEaten(isBoss);

    if (isBoss) {
        player->Pause(true);
        anim->SetBool("MMDestroy", true);
        if (auto* audio = AudioManager::Instance)
            audio->MegaMealDestroy(static_cast<int>(player->currentSquad));
        // The count has already moved on: at 50 meals a location, winning the first Mega Meal
        // takes it from 50 to 51, and 51 / 50 + 1 is zone 2.
        zoneNumb = mealNumb / MealFormulas::MealsPerLocation + 1;
        if (mealNumb / MealFormulas::MealsPerLocation >= record.farthesLocation)
            record.farthesLocation = mealNumb / MealFormulas::MealsPerLocation + 1;
        player->megaMealRewardDue = true;
        uiManager->DefeatMegaMeal(true, goldDrop, goldDropDecimals);
        // `zoneNumb - 1` is the location just eaten. This stays ahead of the clamp below, which
        // would make it one too low after the last location.
        if (auto* insight = InsightManager::Instance)
            insight->MMEaten((zoneNumb - 1) + record.ascentionNumb * (record.ascentionNumb + 6));
        // Past the last location there is none to move to, so the count and both location fields
        // are held at the end.
        if (zoneNumb > MealFormulas::LastLocation) {
            mealNumb = MealFormulas::LastMeal;
            zoneNumb = MealFormulas::LastLocation;
            record.farthesLocation = MealFormulas::LastLocation;
        }
    } else {
        anim->SetBool("Destroy", true);
        // At 50 meals a location, a normal meal eaten at 50 gives 51 and is stepped back to 50,
        // while one eaten at 49 gives 50 and opens the Mega Meal below.
        if ((mealNumb - 1) % MealFormulas::MealsPerLocation == 0) {
            // The last meal of a location served as a normal meal (after a failed or the
            // final Mega Meal): the player stays on it until the Mega Meal is won.
            mealNumb -= 1;
            levelsThisSession -= 1;
        } else if (mealNumb % MealFormulas::MealsPerLocation == 0) {
            EnteringBossFight();
            Voice(&AudioManager::megaMealVOs, player->currentSquad);
        } else if (engine::Random::Value() < 0.05f) {
            Voice(&AudioManager::wantMoreVOs, player->currentSquad);
        }
        uiManager->DeployCoins(goldDrop, goldDropDecimals, false, false);
    }

    // A Mega Meal's count moves on with the next location, when its reward is
    // collected: until then the HUD shows the location just eaten with its own count.
    if (!isBoss)
        uiManager->UpdateFoodEaten(mealNumb);
    Play(destroyParticle);
    spawned = false;
    destroyed = true;
    // Comes before the save and the lesson switch, since both depend on the record's new count.
    SaveMealToRecord();
    // Saved after every meal, so the frame does not wait for the disk.
    player->SaveWithRewardsOnTheWay(true);
    if (record.vibrations)
        engine::Platform::Vibrate();
    // Before the first Wish the tenth meal sends the first gift at once, and the
    // lessons come with the meal count.
    if (record.ascentionNumb == 0) {
        auto* lessons = TutorialsScript::Instance;
        switch (record.mealNumb) {
        case 4:
            if (lessons)
                lessons->CheckIfEnoughCouns();
            break;
        case 10:
            player->SpawnAlien();
            break;
        case 20:
            if (lessons && !player->boostGoldActivated)
                lessons->StartTutorial(20);
            break;
        case 30:
            if (lessons && player->GetCurrentSquad() != SquadMember::EMBER)
                lessons->StartTutorial(7);
            break;
        case 40:
            if (lessons)
                lessons->StartTutorial(23);
            break;
        default:
            break;
        }
    }
}

void EnemyScript::SaveMealToRecord()
{
    auto& record = saveManager->State();
    record.zoneNumber = zoneNumb;
    record.mealNumb = mealNumb;
}

// Adopts a count written to the record from outside, then eats the current meal, so a record set
// to 119 normally moves to 120.
void EnemyScript::SetMealNumb()
{
    auto& record = saveManager->State();
    mealNumb = record.mealNumb;
    zoneNumb = record.zoneNumber;
    DestroyEnemy();
}

void EnemyScript::EnteringBossFight()
{
    if (auto* audio = AudioManager::Instance)
        audio->EnterMegaMeal();
    player->Pause(true);
    uiManager->EnterMegaMeal(true);
    anim->SetBool("Destroy", true);
}

void EnemyScript::ShowBoss()
{
    uiManager->EnterMegaMeal(false);
    anim->SetTrigger("MMStart");
    timeRunningOut = false;
    bossTimer = 30;
    // Set before NewMeal, whose health calculation depends on it.
    isBoss = true;
    NewMeal();
}

void EnemyScript::ShakeScren()
{
    uiManager->ShakeScreen();
    Play(smokeParticle);
    if (auto* audio = AudioManager::Instance)
        audio->FadeInOutMusic(true);
}

// Lifts the pause set in EnteringBossFight, which lets the timer in Update run.
void EnemyScript::BossFight() { player->Pause(false); }

void EnemyScript::BossFailed()
{
    // The meal count is left alone, so the same meal comes back, now with normal health.
    isBoss = false;
    bossTimer = 30;
    if (auto* stats = StatisticsScript::Instance)
        stats->MegaMealFailed();
    uiManager->MegaMealFail();
    anim->SetTrigger("MMFail");
    player->Pause(true);
    Play(megaMealFailParticle);
    if (auto* audio = AudioManager::Instance)
        audio->MegaMealFail();
    if (auto* insight = InsightManager::Instance)
        insight->MMFailed();
}

void EnemyScript::AfterMegaMealFail()
{
    auto& record = saveManager->State();
    // The first two failures are where the lessons explain the Mega Meal; a lesson
    // resumes play when it is left. Later failures (and a saved count beyond two)
    // resume play at once.
    const int failed = record.failedMegaMeal;
    // `failed` keeps the count from before this raise: 0 on the first failure and 1 on the second.
    // The stored count stops rising at 2.
    if (failed < 2)
        record.failedMegaMeal += 1;
    auto* lessons = TutorialsScript::Instance;
    if (lessons && failed == 0)
        lessons->StartTutorial(14);
    else if (lessons && failed == 1)
        lessons->StartTutorial(19);
    else
        player->Pause(false);
    PanelsScript::Instance->EnterMegaMealPanel(false, false);
    StartAfterBoss();
}

// Serves the record's current meal after a win or a loss; NewMeal also ends the wait for the next
// location that Update began.
void EnemyScript::StartAfterBoss()
{
    anim->SetTrigger("Start");
    uiManager->SetEnemyImage(false);
    NewMeal();
}

std::array<float, 2> EnemyScript::GetEnemyMaxHealth() const
{
    float m = maxHealth;
    int e = maxHealthDecimals;
    // A Mega Meal reports a tenth of its health. A result below 1 moves down one count of
    // thousands: 5 at count 3 becomes 0.5, then 500 at count 2. At count 0 the fraction stays.
    if (isBoss) {
        m /= 10.0f;
        if (m < 1.0f && e > 0) {
            m *= 1000.0f;
            e -= 1;
        }
    }
    return { m, static_cast<float>(e) };
}

std::array<float, 2> EnemyScript::GetGoldEarning()
{
    // Uses a multiplier of 1, so the gold boost is left out, and the stored `goldDrop` is not
    // changed.
    auto drop = MealFormulas::GoldDrop(numbers, saveManager->State().mealNumb, isBoss, 1.0f);
    return { drop[0], drop[1] };
}
