#pragma once

#include "engine/Component.h"
#include "engine/DateTime.h"

#include "engine/Sequence.h"
#include "engine/Vector2.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Image;
class ScrollRect;
class Text;
} // namespace engine

class SaveManager;

// Shows and hides the modal panels and pauses the player logic around them. It
// decides nothing about the game: callers say what to show, and the panels'
// buttons call back into the game.
// Required: a caller that finds it missing warns (engine::Required) instead of skipping in silence.
// Reaches: AudioManager, GameManager, InsightManager, PlayerScript, ProgressionMapScript, SaveManager, UIManager.
class PanelsScript : public engine::Behaviour {
public:
    static PanelsScript* Instance;

    // Scene references.
    engine::GameObject* enteringMegaMealPanel = nullptr;
    engine::Animator* enteringMegaMealPanelAnim = nullptr;
    engine::Image* megaMealEnterPanelImage = nullptr;
    engine::Text* megaMealNameEnterText = nullptr;
    engine::GameObject* megaMealPanel = nullptr; // the Mega Meal won panel
    engine::Text* megaMealZoneText = nullptr;
    engine::Text* megaMealEarningsText = nullptr;
    engine::GameObject* bossTimer = nullptr;

    // Game flow panels: the Wish, the trained pet, prompts, the map, boosts, besties, the gift, the bottom menu.
    engine::GameObject* trainedPetPanel = nullptr;
    engine::GameObject* ascendPanel = nullptr;
    engine::Text* ascendRewardText = nullptr; // what the Wish gives
    engine::GameObject* settingsPanel = nullptr;
    engine::GameObject* offlineEarningsPanel = nullptr;
    engine::Text* offlineEarningsText = nullptr;
    engine::Text* offlineAwayText = nullptr; // how long the player was away
    engine::GameObject* personalizeAdPanel = nullptr;
    engine::GameObject* debugPanel = nullptr;
    engine::GameObject* noAdsPanel = nullptr;
    engine::Text* noAdsPanelText = nullptr;
    engine::GameObject* noAdsPanelExitButton = nullptr;
    engine::GameObject* progressionPanel = nullptr;
    engine::GameObject* noInternetPanel = nullptr;
    engine::GameObject* rateUsPanel = nullptr;
    engine::GameObject* goToLocationPanel = nullptr;
    engine::Text* goToLocationNameText = nullptr;
    engine::Text* goToLocationLevelText = nullptr;
    engine::Image* goToLocationImage = nullptr;
    engine::Animator* ascendPanelAnim = nullptr;
    engine::Animator* gameplayAnim = nullptr;
    engine::Animator* megaMealPanelAnim = nullptr;
    // The trained pet presentation.
    engine::Image* trainedPetNameImage = nullptr; // the pet's name, as a text beside its picture
    engine::Text* trainedPetNameText = nullptr;
    engine::Image* trainedPetImage = nullptr;
    std::vector<engine::Image*> siluethes;
    engine::Image* siluetheRight = nullptr;
    std::vector<engine::Image*> megaMealPets;
    // Pictures and names by pet, location, boost and bestie (what the sprite tables hold).
    std::vector<std::string> petImages;
    std::vector<std::string> petNames;
    std::vector<std::string> locationSmallSprites;
    // Boost panel.
    engine::GameObject* boostPanel = nullptr;
    engine::Text* boostNameText = nullptr;
    engine::Image* boostImage = nullptr;
    engine::Text* boostPriceText = nullptr;
    engine::Text* boostDescriptionText = nullptr;
    engine::Text* boostCountdownText = nullptr;
    engine::GameObject* boostVideoButton = nullptr;
    std::vector<std::string> boostPanelNames;
    std::vector<std::string> boostPanelSprites;
    // Bestie panel.
    engine::GameObject* upgradeBestiePanel = nullptr;
    engine::GameObject* upgradeBestieButton = nullptr;
    std::array<engine::GameObject*, 2> bestieMedals {};
    engine::Text* bestiePriceText = nullptr;
    engine::Text* bestieNameText = nullptr;
    engine::Image* bestieImage = nullptr;
    engine::Text* bestieDescriptionText = nullptr;
    engine::Text* bestieTitleText = nullptr;
    engine::Text* bestieLevelText = nullptr;
    std::vector<std::string> bestiesSprites;
    std::vector<std::string> bestiePanelsNames;
    std::vector<std::string> bestiePanelsDescriptions;
    // Asks bestie card n to upgrade; the besties' scene binds it to their cards.
    std::function<void(int)> upgradeBestieCard;
    // Gift panel.
    engine::GameObject* alienPanel = nullptr;
    engine::Animator* alienAnimPanel = nullptr;
    engine::Text* alienAmountText = nullptr;
    engine::Text* alienNameText = nullptr;
    engine::Image* alienSilhouetteImage = nullptr;
    engine::Image* alienGiftImage = nullptr;
    engine::GameObject* alienCollectButton = nullptr;
    std::vector<std::string> alienRewardsNames;
    std::vector<std::string> alienPanelSiluethesSprites;
    std::vector<std::string> alienPanelNormalGiiftSprites;
    // Bottom menu.
    std::vector<engine::GameObject*> bottomPanels;
    std::vector<engine::GameObject*> bottomPanelsButtonsActive;
    engine::GameObject* exitBottomPanelsButton = nullptr;
    std::vector<engine::ScrollRect*> bottomPanelsScroolRects;
    std::vector<engine::GameObject*> bottomContentTrans;
    engine::GameObject* leftShadowScroll = nullptr;
    engine::GameObject* rightShadowScroll = nullptr;

    int lastPanelSelected = 4;
    // On a landscape screen the bottom menu stands beside the table instead of over
    // it: one of its tabs is always open, and closing it changes nothing.
    bool bottomMenuBeside = false;
    int bestiePanelOpen = 0;
    SaveManager* saveManager = nullptr; // taken when the object first runs

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Pause(bool pause);
    // A panel that paused the game is showing; play must not resume behind it.
    bool PausingPanelOpen() const;
    void EnterMegaMealPanel(bool open, bool fail);
    void DefeatMegaMealPanel(bool open, std::string_view earningsAmount, std::string_view zoneName);
    void CloseAllPanels();
    // Puts the bottom menu beside the table (the first tab opens if none is) or back
    // over it (closed, as a portrait game starts), quietly: the screen changed shape,
    // the player did nothing.
    void SetBottomMenuBeside(bool beside);

    void SettingsPanel(bool open);
    void OfflineEarningsPanel(bool open, std::string_view earningsAmount);
    void RateUs(bool open);
    void PersonalizeAdPanel(bool open);
    void NoAdsPanel(bool open);
    void NoAdsPanelNotLoaded();
    void NoInternetPanel(bool open);
    void ProgressionPanel(bool open);
    void GoToLocationpanel(bool open, std::string_view levelName, int levelNumb);
    void DebugPanel(bool open);
    void AscendPanel();
    void SetTrainedPetPanel(int petNumb);
    void ShowTrainedPetPanel(bool open);
    void BoostPanel(int boostNumb);
    void UpgradeBestiePanel(bool upgrade, int bestieNumb, int lvl, std::string_view price);
    void CloseUpgradeBestiePanel();
    void TryUpgradeBestie();
    void AlienPanel(bool open, bool newAlien, int giftNumb, std::string_view amountText);
    void ExitAlienPanel();
    void BottomPanels(int panel);
    void TurnOffBottomPanel();
    void UpdateScrollRectShadows();
    void MoveScrolls(int scrollNumb, engine::Vector2 pos);

    // Whether a boost that last ended at `cooldownStart` offers its video again at `now`.
    static bool BoostVideoReady(engine::DateTime now, engine::DateTime cooldownStart);
    // The seconds the boost panel's countdown starts from at `now`; 0 once the video is offered.
    static int BoostCooldownSecondsLeft(engine::DateTime now, engine::DateTime cooldownStart);
    // "04 : 05": minutes and seconds, each with a leading zero below 10.
    static std::string CountdownText(int minutes, int seconds);
    // A bestie level as two digits from 0 to 9.
    static std::string TwoDigitLevel(int lvl);

private:
    // Tab `panel` open, with its highlight and content.
    void ShowBottomPanel(int panel);
    engine::Task BoostCountdown(int elapsedSeconds);
    engine::SequenceHandle m_boostCountdown;
};
