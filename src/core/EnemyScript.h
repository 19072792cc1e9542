#pragma once

#include "core/numbers/BigNumber.h"
#include "engine/Component.h"

#include <array>

namespace engine {
class Animator;
class ParticleSystem;
} // namespace engine

class PlayerScript;
class SaveManager;
class UIManager;

// The meal on the table: its health, its Koin drop, the meal counter, and the
// Mega Meal that closes every location with a 30-second timer.
// Required: a caller that finds it missing warns (engine::Required) instead of skipping in silence.
// Reaches: AudioManager, InsightManager, PanelsScript, PlayerScript, SaveManager, StatisticsScript, TutorialsScript, UIManager.
class EnemyScript : public engine::Behaviour {
public:
    static EnemyScript* Instance;

    // Scene references.
    engine::Animator* anim = nullptr;
    engine::ParticleSystem* destroyParticle = nullptr;
    engine::ParticleSystem* megaMealFailParticle = nullptr;
    engine::ParticleSystem* smokeParticle = nullptr;
    engine::ParticleSystem* affinityParticles = nullptr;
    SaveManager* saveManager = nullptr;

    float goldMultiplier = 1; // 2 while the gold boost runs

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetStartValues();
    void TakeDamage(float damage, int damageDecimals, bool tap);
    void NewMeal();
    void NewMealHealth();
    void DestroyEnemy();
    void SetMealNumb();

    // The Mega Meal sequence.
    void EnteringBossFight();
    void ShowBoss();
    void ShakeScren();
    void BossFight();
    void BossFailed();
    // The end of the failure panel's animation.
    void AfterMegaMealFail();
    void StartAfterBoss();

    std::array<float, 2> GetEnemyMaxHealth() const;
    std::array<float, 2> GetGoldEarning();

    float GoldDrop() const { return goldDrop; }
    int GoldDropDecimals() const { return goldDropDecimals; }
    bool IsBoos() const { return isBoss; }

    // Read by the HUD, the headless report and tests.
    float health = 0;
    int healthDecimals = 0;
    float maxHealth = 0;
    int maxHealthDecimals = 0;
    int mealNumb = 1;
    int zoneNumb = 1;
    int levelsThisSession = 0;
    float bossTimer = 30;
    int eatingStage = 0;
    bool destroyed = false;

    BigNumberCalculator numbers;

private:
    void ComputeGoldDrop(float multiplier);
    void SaveMealToRecord();

    float goldDrop = 0;
    int goldDropDecimals = 0;
    bool isBoss = false;
    float destroyedTimer = 0.15f;
    bool spawned = false;
    bool m_awaitingNextLocation = false; // a won Mega Meal, until the flow serves the next meal
    int previousEatingStage = 0;
    bool timeRunningOut = false;
    float timerForAffinityHearts = 0;

    UIManager* uiManager = nullptr;
    PlayerScript* player = nullptr;
};
