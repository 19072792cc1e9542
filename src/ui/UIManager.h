#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "core/numbers/ScientificText.h"
#include "ui/GameSettings.h"
#include "ui/LocationArt.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Slider;
class Text;
class Toggle;
} // namespace engine

class BestieScript;
class NoticeBanner;
class PanelsScript;
class SaveManager;
class SquadButtonScript;
class UIElementsAnimator;
class UpgradeButtonScript;

// The HUD controller. Game logic never touches a screen element: it calls one
// operation here per change, and this class updates texts, bars, pictures and
// animations, and forwards panel requests to the panels controller.
// Required: a caller that finds it missing warns (engine::Required) instead of skipping in silence.
// Reaches: AdManager, AudioManager, BulkBuy, CustomizationScript, EnemyScript, GameManager, InsightManager, ObjectPooler, PanelsScript, PlayerScript, SaveManager, TutorialsScript, UIElementsAnimator.
class UIManager : public engine::Behaviour {
public:
    static UIManager* Instance;
    // Set by the program from its renderer, for the start-up diagnostics line.
    static std::string graphicsDeviceName;

    // The text form of big numbers.
    static const std::array<std::string, 1000>& stringNumbers;
    static const std::array<const char*, 23>& stringLetters;
    static constexpr const char* coma = ".";
    std::string FormatNumbers(float firstNumb, int decimals);
    // How FormatNumbers writes amounts; SetNotation writes every amount on screen again.
    Notation notation = Notation::Suffixes;
    void SetNotation(Notation chosen);
    void RefreshNumbers();
    // No shaking, no flashing frame (the particles' share is the engine's).
    bool reducedMotion = false;
    void SetReducedMotion(bool reduced);

    // Scene references.
    engine::Text* coinsText = nullptr;
    engine::Text* jewlsNumbText = nullptr;
    engine::Text* addingJewelsNumbText = nullptr;
    engine::Text* tapDmgTotalText = nullptr;
    engine::Text* dpsDmgTotalText = nullptr;
    engine::Text* koinsPerSecondText = nullptr;
    engine::Text* wishBoostText1 = nullptr;
    engine::GameObject* pbPbsNumberBackgroundTransform = nullptr;
    engine::Text* foodEatenText = nullptr;
    engine::Text* enemyHelathText = nullptr;
    engine::Slider* healthSlider = nullptr;
    engine::Slider* bossTimerSlider = nullptr;
    engine::Text* locationNameText = nullptr;
    engine::Image* locationImage = nullptr;
    engine::Image* tableImage = nullptr;
    engine::Image* enemyImage = nullptr;
    engine::GameObject* foodImageTrans = nullptr;
    engine::GameObject* biteTextureTrans = nullptr;
    engine::GameObject* sparklesFortuneCookie = nullptr;
    engine::ParticleSystem* crumbsParticles = nullptr;
    engine::ParticleSystem* crumbsFavoritePetParticles = nullptr;
    engine::GameObject* megaMealButton = nullptr;
    engine::GameObject* exitBossButton = nullptr;
    engine::GameObject* vignette = nullptr;
    engine::GameObject* auraSize = nullptr;
    engine::Animator* gameplayAnim = nullptr;
    engine::Animator* slidersAnim = nullptr;
    engine::Animator* jewlsAnim = nullptr;
    engine::Animator* tapMultiplierIndicatorAnim = nullptr;
    // The frenzy meter beside the health bar: shown with the aura, it says what the
    // glow means and by how much the bites grow.
    engine::GameObject* tapMultiplierMeter = nullptr;
    engine::GameObject* wishBoostCaption = nullptr; // names the Wish bonus beside the stats
    engine::Text* tapMultiplierText = nullptr;
    engine::Animator* favoritePetAnim = nullptr;
    LocationArt art; // ZoneNames, the location pictures and the meal pictures
    int foodImageHeight = 520;
    // The tooth marks of the bite mask, drawn in the location's colour.
    std::vector<engine::Image*> biteMaskParts;
    // The tooth marks on the bite mask's edge: nothing is bitten before the first stage.
    engine::GameObject* biteTeeth = nullptr;
    engine::GameObject* bossTimerObject = nullptr;
    // Each location picture's ambient effects, over the scene and over the table.
    std::vector<engine::GameObject*> zoneParticles, tableZoneParticles;
    // The closet screen and its Jewel counter.
    engine::GameObject* customizeCanvas = nullptr;
    engine::Text* jewelsNumbCustomizePanel = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetOnStart();

    void UpdateCoins(float coins, int coinsDecimals);
    void UpdateJewls(int jewls, int jwlBefore, bool adding);
    void UpdateTapDamage(float tapDamage, int tapDamageDecimals);
    void UpdateTotalDPSDamage(float totalDmg, int totalDmgDecimals);
    // What the meals pay a second at the current bites and BPS; a tenth shows below 10.
    void UpdateKoinsPerSecond(float koins, int koinsDecimals);
    void UpdateFoodEaten(int foodEaten);
    void UpdateHealth(float health, int healthDecimals, float maxHealth, int maxHealthDecimals, bool setMaxHealth);
    void UpdateBossTimer(float time);
    void UpdateLocation(int locationNumb);

    void SetEnemyImage(bool isBoss);
    void UpdateBiteTexture(int stage);
    void SpawnEatParticles();
    void UpdateBPSParticleColor();
    const Food& GetFoodImage(int loc, int food) const;

    void MegaMealButtons(int buttonNumb);
    void TurnOnBoss(bool on);
    void EnterMegaMeal(bool open);
    void MegaMealFail();
    void DefeatMegaMeal(bool open, float amount, int amountDecimals);

    void Pause(bool pause);
    void TapMultiplier(float strenght);
    void ShakeScreen();
    void Vignette();

    // Rewards and bites on their way to the screen.
    void TapDamage(bool bigBite, float damage, int damageDecimals, bool helpersOnBoard);
    // Where the next bite's number starts: the touch's point on the canvas. A bite
    // with no touch (the space bar) has its number start over the meal.
    void BiteLandedAt(engine::Vector2 canvasPoint);
    void DeployCoins(float goldAmounth, int goldAmounthDecimals, bool boss, bool offline);
    void DeployDiamonds(int amount, int numbOfDiamonds);
    void AddCoins(float coins, int coinsDecimals);
    void AddDiamonds(int amount);

    bool RandomValue(float percent) const;

    // Opens the closet screen if it is closed, closes it if it is open.
    void CustomizationScreen();

    // Last picture index chosen for a regular meal (9: none yet).
    int lastMealNumb = 9;

    // Economy HUD: the upgrade list, favourite pet, squad buttons, settings and links.
    static constexpr int UpgradeRows = 26;
    // Writes what row `row`'s next press adds (as many levels as the press buys) and its next milestone.
    void ShowNextLevel(int row);
    std::array<UpgradeButtonScript*, UpgradeRows> upgradeButtonsScripts {};
    std::array<SquadButtonScript*, 5> squadButtonScripts {};
    std::vector<std::string> petImages, petNames; // by pet number - 1 (data/pets.json)
    engine::Image* favoritePetImage = nullptr;
    engine::GameObject* favoritePetCrown = nullptr;
    engine::GameObject* favoritePetAura = nullptr;
    engine::Animator* newPetAnim = nullptr;
    engine::Image* newPetImage = nullptr;
    engine::GameObject* upgradeNotificationImage = nullptr;
    engine::ParticleSystem* bigBiteParticle = nullptr;
    std::array<engine::Toggle*, 3> toggleButtons {}; // sound, music, vibration
    engine::Button* adPrivacyButton = nullptr;
    GameSettings settings; // the web addresses of OpenLink

    void UpdateButtons();
    void UpdateLevelingUpButton(int levelingButtonNumb, int levelNumb, float damage, int damageDecimals, float coins, int coinsDecimals);
    void UpdateTrainedPetsImages(const std::vector<bool>& train);
    void UpdateUpgradeButtonsPositions();
    void UpgradeMilestone(int buttonNumb, bool milestone, float milestoneMultiplier);
    void PetBuying(int petNumb);
    void UpgradeNotification(bool show);
    void UnlockAllPets();
    void UpdateFavoritePet(int petNumb);
    void ChangeFavoritePetImage();
    const std::string& GetPetSprite(int petState, int petNumb) const;
    void SquadButtons(bool stop, int squadInUse);
    void TurnOffToggleButton(int buttonNumb);
    void GrayOutAdPrivacyButton();
    void OpenLink(int numb);
    int LastFavoritePet() const { return lastFavoritePet; }

    // The answer to a tap the game refused, over whatever screen is open (Notices.h).
    NoticeBanner* noticeBanner = nullptr;
    void ShowNotice(std::string_view message);

    // The gift's panel and the besties (GiftAndBestiesHud.cpp).
    engine::Text* jewelsNumbBestiesPanel = nullptr;
    engine::Image* favoriteBestieImage = nullptr;
    engine::Animator* favoriteBestieAnim = nullptr;
    std::vector<BestieScript*> bestieScripts; // card i is bestie number i
    std::vector<std::string> bestiesSprites;  // by bestie number
    void AlienPanel(bool open, bool newAlien, int giftNumb, float amount, int amountDecimals);
    void BottomPanels(int numb);
    void UpdateFavoriteBestie(int bestieNumb);
    void ChangeFavoriteBestieImage();
    int LastFavoriteBestie() const { return lastFavoriteBestie; }

    // Boosts and the helpers at the sides of the table (src/ui/BoostsHud.cpp).
    engine::Text* jewelsNumbBoostPanel = nullptr;
    std::array<engine::GameObject*, 5> helpingSquadsLeft {}, helpingSquadsRight {}; // by SquadMember
    engine::Animator* leftHelperAnim = nullptr;
    engine::Animator* rightHelperAnim = nullptr;
    int leftHelpingSquadNumb = 5, rightHelpingSquadNumb = 5; // 5: none
    int squadNumb = 0;                                       // the member in use, as last reported
    void BoostPanel(int panel);

    // Panels that game logic opens through the HUD.
    void OfflineEarnings(bool open, float amount, int amountDecimals);
    void GoToLocationPanel(bool open);
    void SetTrainedPet(int petNumb);
    void TrainedPet(bool open);
    void PersonalizeAd(bool open);
    void AscendOpen();
    // The offline panel's time away, the part of it the pets were paid for, Rocky's cap
    // on it and the Koins a second paid; when the cap cut the time and Rocky can still
    // grow, that upgrading him lets the squad eat longer.
    void OfflineAway(std::int64_t awaySeconds, std::int64_t paidSeconds, std::int64_t capSeconds, float rate, int rateDecimals,
        bool rockyCanGrow);
    // A rate of Koins a second: the amount's text form, or one decimal below 10 (0.4).
    std::string FormatRate(float koins, int koinsDecimals);
    // "2 d 3 h", "3 h 25 min", "5 min": the two largest units, truncated.
    static std::string Duration(std::int64_t seconds);
    void CloseAllPanels();
    // The favourite pet's aura, shown while the BPS boost runs.
    void HungryPets(bool on);
    void HelpingSquadImage(int currentSquad, bool on);
    void UpdateSquadHelper(int squadInUse);
    void ExitHelpers();
    void ChangeHelper(bool left);

private:
    // The Jewel counters inside the panels; the besties' cards at their saved levels.
    void ShowPanelJewels(int jewls);
    void ShowBestieLevels();
    engine::Task FreezButtons();
    engine::Task ShowLocationEarly();
    void PlaceNumbersBackground(int wishes);
    std::string m_rowText; // the row texts are built here, without allocating
    engine::Task JewlsAdding(int jewls, int jwlBefore);
    int LocationPictureIndex(int locationNumb) const;

    std::string builder;
    std::array<engine::Color, 4> crumbsColors {};
    int lastFavoritePet = 0;
    int lastFavoriteBestie = 0;
    SaveManager* saveManager = nullptr;
    PanelsScript* panels = nullptr;
    UIElementsAnimator* m_elementsAnimator = nullptr;
};
