#pragma once

#include "core/RewardType.h"
#include "core/numbers/BigNumber.h"
#include "engine/Component.h"

#include <array>
#include <functional>
#include <vector>

namespace engine {
class Animator;
class BoxCollider;
} // namespace engine

class EnemyScript;
class SaveManager;
class UIManager;

// The player logic of the running game: the working copy of Koins and Bite Power,
// the frame step, and the road from a touch to a bite on the meal. Its methods
// live in the files of the subsystems they belong to.
class PlayerScript : public engine::Behaviour {
public:
    static PlayerScript* Instance;

    // Scene references.
    std::array<engine::Animator*, 5> anims {}; // one per squad member, by SquadMember
    engine::BoxCollider* coll = nullptr;       // the tap area over the meal

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;
    void OnDestroy() override;

    bool Playing() const { return playing; }
    void Pause(bool pause);
    void CheckTapMultiplier();
    void ApplyTap();
    void CollectReward();
    void AddCoins(float coinsAmount, int coinsAmountDecimals);
    void AddJewls(int numb);
    std::array<float, 2> GetCoins() const { return { coins, static_cast<float>(coinsDecimals) }; }

    // The Mega Meal reward (PlayerMegaMeal.cpp).
    void CollectBossEarnings(float multiplier);
    void DoubleCollectBoosEarning();
    // What runs once the Mega Meal reward is collected. The game flow sets it; until
    // the flow is there, the scene serves the next meal itself.
    std::function<void()> afterMegaMeal;

    // Big-number operations with this object's result pair.
    BigNumberCalculator numbers;

    // Live values (public so the start-up, the HUD and tests can read them).
    float tapDamage = 1;
    int tapDamageDecimals = 0;
    int tapLevel = 0;
    float coins = 0;
    int coinsDecimals = 0;
    float tapMultiplier = 1;
    int tapMultiplierLevel = 0;
    float bigBiteMultiplier = 2.5f;
    int bigBiteChanceMultiplier = 1;
    SquadMember currentSquad = SquadMember::PEONY;
    RewardType currentReward = RewardType::NONE;
    bool alreadyInGame = false;
    bool inAds = false;
    std::vector<bool> buttonsEnabled;
    int tapsNumb = 0;

    // Game flow: offline earnings (src/economy/OfflineEarnings.cpp).
    float offlineEarnings = 0;
    int offlineEarningsDecimals = 0;
    void OfflineEarnings();
    void CalculateOfflineEarnings(bool onStart);
    void DoubleOfflineEarnings();
    void CollectOfflineEarnings(float multiplier);
    // The offline cap in seconds for Rocky's level.
    static int OfflineCapSeconds(int rockyLevel);

private:
    bool playing = false;
    int lastTapsNumb = 0;
    float tapMultiplierTimer = 0;
    float tapCheckingAfter = 2;
    int thresholdForTaps = 16;
    bool eating = false;
    float eatAudioTimer = 0;
    float dpsParticleTimer = 0.2f;

    UIManager* uiManager = nullptr;
    SaveManager* saveManager = nullptr;
    EnemyScript* enemy = nullptr;

    bool ReadTap();
};
