#pragma once

#include "core/rules/BoostLengths.h"
#include "core/RewardType.h"
#include "core/numbers/BigNumber.h"
#include "engine/Component.h"

#include <array>
#include <vector>

namespace engine {
class Animator;
class BoxCollider;
class GameObject;
} // namespace engine

class BoostButtonScript;
class EnemyScript;
class SaveManager;
class UIManager;

// The player logic of the running game: the working copy of Koins and Bite Power,
// the frame step, and the road from a touch to a bite on the meal. Its methods
// live in the files of the subsystems they belong to.
// Required: a caller that finds it missing warns (engine::Required) instead of skipping in silence.
// Reaches: AdManager, AudioManager, EnemyScript, GameManager, InsightManager, LocalNotificationsScript, ObjectPooler, PanelsScript, SaveManager, StatisticsScript, TutorialsScript, UIElementsAnimator, UIManager.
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
    // A won Mega Meal's reward, from the win until it is collected or the Wish takes over.
    bool megaMealRewardDue = false;
    // Saves the record with the rewards still on their way (PlayerSave.cpp);
    // `inBackground` (a meal's save) leaves the disk to the writer thread.
    void SaveWithRewardsOnTheWay(bool inBackground = false);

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

    // The flying gift (src/economy/FlyingGift.cpp).
    float alienNextAppearingTimer = 180;
    bool alienInPlay = false;
    float alienTimer = 0;
    bool alienTimeRunningOut = false;
    bool alienNew = false;
    int alienRewardNumb = 1;
    float amountGift = 0;
    int amountGiftDecimals = 0;
    engine::Animator* alienAnim = nullptr;              // scene reference: the flying figure
    engine::GameObject* alienExclamationMark = nullptr; // scene reference: the last-seconds warning
    void CheckForAlien();
    void SpawnAlien();
    void ApplyAlien();
    void ClickOnAlien(bool open);
    void WatchVideoAlienReward();
    void CollectAlienReward();
    int GetAlienRewardNumb() const { return alienRewardNumb; }

    // Besties (src/economy/Besties.cpp).
    void ChangeFavortieBestie(int bestieNumb);

    // Boosts: helpers, BPS and gold (src/economy/Boosts.cpp). Slots 0, 1, 2.
    std::array<BoostButtonScript*, PlayerDataShape::BoostCount> boostButtonsScripts {}; // the HUD's boost buttons
    std::array<engine::GameObject*, PlayerDataShape::BoostCount> boostParticles {};     // over the table while a boost runs
    bool boostHelpersActivated = false, boostBPSActivated = false, boostGoldActivated = false;
    float helpersBoostTimer = BoostLengths::Of(0), bpsBoostTimer = BoostLengths::Of(1), goldBoostTimer = BoostLengths::Of(2);
    bool helpersExited = false;
    float helpersParticlesTimer = 0.2f;
    int boostPanelOpen = 0;
    void OpenBoostPanel(int boostNumb);
    void ActivateBoost();
    void TryActivatingBoostWithJewls();
    void Boost(int boostNumb);
    void ApplyBoosts();

    // Economy: base tables, start values, Bite Power, pets, squad (src/economy).
    static constexpr int PetCount = PlayerDataShape::PetCount;
    void InitEconomy();
    void SetStartValues();
    std::array<float, 2> CalculateLevelBonus(int level, bool tap) const;
    // How many times the level bonus grows on reaching `level`, to the hundredth: what
    // a milestone says it does (the bite x1.5 at level 10, x2 at 25).
    float MilestoneFactor(int level, bool tap) const;
    void CalculateTapDamage();
    void UpgradeTapDamage();
    void CalculateDPSDamage(int buttonNumb, bool fromScratch);
    void AddShareToTotal(std::size_t pet);
    void UpgradeDPSDamage(int buttonNumb);
    void ApplyDPS();
    void ChangeFavortiePet(int petNumb);
    const std::vector<bool>& GetButtonsEnabled();
    bool NewPetToBuy();
    int GetNumberOfBoughtPets() const;
    void ChangeSquadMember(int numb);
    void SwitchSquadMemeber();
    bool CheckAffinites();
    // The member hungriest at a location (1 to 20), or -1 for any other number.
    static int HungriestAt(int location);
    void Affinities();
    void CalculateHelpingSquadDamage();
    void SetOffEyeLayer();
    SquadMember GetCurrentSquad() const { return currentSquad; }
    // 1.07^level as a big number, split so that no float power leaves its range.
    std::array<float, 2> LevelUpGrowth(int level);
    int PetLevel(int i) const { return (*petLevels)[static_cast<std::size_t>(i)]; }
    // The price of the level after `level`, for the bite and for pet `pet` (0 to 24).
    std::array<float, 2> TapLevelUpCostAt(int level);
    // Bite Power at a bite level, and pet `pet`'s BPS at a level (its own, before the
    // chief factor the total applies), as the start and every upgrade work them out.
    std::array<float, 2> BitePowerAt(int level);
    std::array<float, 2> PetBPSAt(int pet, int level);
    std::array<float, 2> PetLevelUpCostAt(int pet, int level);

    std::vector<double> petBaseCostsD, petBaseDPSD; // design data (data/pets.json)
    std::array<float, PetCount> petBaseCosts {}, petBaseDPS {};
    std::array<int, PetCount> petBaseCostsDecimals {}, petBaseDPSDecimals {};
    std::array<float, PetCount> petDPS {}, petLevelUpCost {};
    std::array<int, PetCount> petDPSDecimals {}, petLevelUpCostDecimals {};
    // The record's petsLevels after SetStartValues, so a level change is a change of the record.
    std::vector<int>* petLevels = &ownPetLevels;
    std::vector<int> ownPetLevels = std::vector<int>(PetCount, 0);
    float petsDPSTotal = 0;
    int petsDPSTotalDecimals = 0;
    float petLevelBonus = 1;
    int petLevelBonusDecimals = 0;
    int petsBoostBonus = 1;
    float chiefPetMultiplier = 1;
    float dpsTimer = 0;
    float helpingSquadDamage = 0;
    int helpingSquadDamageDecimals = 0;
    float tapLevelBonus = 1;
    int tapLevelBonusDecimals = 0;
    float tapLevelUpCost = 5;
    int tapLevelUpCostDecimals = 0;
    std::array<float, 3> tapDamageCalculation {};
    float affinitieMultiplier = 1;
    std::array<engine::GameObject*, 5> squads {}; // the figures at the table, by SquadMember
    engine::Animator* anim = nullptr;             // the table group's switch animation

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
    // Boosts still running when the game was left run on for what is left of them.
    void RestoreBoosts();
    // The seconds left of each running boost, for the record, before the game is left.
    void StoreBoostSecondsLeft();
    // Every pet's BPS and the total again, for the BPS boost's start or end.
    void RebuildBpsWithBoost();
};
