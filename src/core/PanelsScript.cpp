/*
 * Switches the game's modal panels and bottom menu on and off, fills in their texts and pictures,
 * and pauses the player where a panel needs it. Callers reach it through Instance, which Awake
 * claims and OnDestroy gives up. Many methods take an open flag and serve both showing and hiding,
 * so the same call that paused the game resumes it. The bottom menu keeps its state in
 * lastPanelSelected and bottomMenuBeside, and the boost panel keeps a running countdown sequence
 * that is stopped before the panel changes. Scene references may be null, and an unset one is
 * mostly just skipped.
 */
#include "core/PanelsScript.h"

#include "core/GameManager.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Image.h"
#include "engine/NullSafe.h"
#include "engine/Random.h"
#include "engine/Required.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "onboarding/ProgressionMapScript.h"
#include "services/AudioManager.h"
#include "services/InsightManager.h"
#include "ui/UIManager.h"

#include <array>
#include <cctype>
#include <cstdio>

PanelsScript* PanelsScript::Instance = nullptr;

namespace {

using AudioCalls::Click;
using AudioCalls::Sound;
using engine::NullSafe::SetActive;
using engine::NullSafe::SetText;

constexpr int PetCount = PlayerScript::PetCount;
// Stands for "no tab open" in lastPanelSelected, and asks BottomPanels to close. Real tabs are
// indices into bottomPanels, so this value must not be used for a tab.
constexpr int ClosedTab = 4;
// 15 minutes, which has to agree with the limit in BoostVideoReady: the countdown would otherwise
// end before or after the video is due.
constexpr int BoostCooldownSeconds = 900;

// Looks up a table by an index that may be out of range, such as the -1 that some callers compute,
// and yields an empty string then.
const std::string& At(const std::vector<std::string>& table, int index)
{
    // Static because the function returns a reference, which would dangle if it pointed to a local
    // string.
    static const std::string none;
    if (index < 0 || static_cast<std::size_t>(index) >= table.size())
        return none;
    return table[static_cast<std::size_t>(index)];
}

} // namespace

void PanelsScript::Awake()
{
    // A second copy removes itself and leaves the first one registered.
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void PanelsScript::Start() { saveManager = SaveManager::Instance; }

void PanelsScript::OnDestroy()
{
    // A duplicate destroyed by Awake also passes through here, and must not clear the pointer to
    // the instance still in use.
    if (Instance == this)
        Instance = nullptr;
}

void PanelsScript::Pause(bool pause)
{
    if (auto* player = engine::Required(PlayerScript::Instance))
        player->Pause(pause);
}

bool PanelsScript::PausingPanelOpen() const
{
    // Panels that pause the game and should hold it paused belong in this list. Unset references
    // are passed over.
    for (auto* panel : { settingsPanel, offlineEarningsPanel, progressionPanel, goToLocationPanel, ascendPanel,
             trainedPetPanel, boostPanel, alienPanel })
        if (panel && panel->ActiveSelf())
            return true;
    return false;
}

void PanelsScript::CloseAllPanels()
{
    // Asking for a close when no tab is open would still play the closing sound, hence the test.
    if (lastPanelSelected != 4)
        BottomPanels(4);
    // Hidden directly rather than through SettingsPanel(false), which would also resume play and
    // click.
    if (settingsPanel)
        settingsPanel->SetActive(false);
}

void PanelsScript::EnterMegaMealPanel(bool open, bool fail)
{
    if (enteringMegaMealPanel)
        enteringMegaMealPanel->SetActive(open);
    if (!open)
        return;
    CloseAllPanels();
    if (fail) {
        Sound(&AudioManager::gameOverClip);
        if (enteringMegaMealPanelAnim)
            enteringMegaMealPanelAnim->SetTrigger("Fail");
        return;
    }
    if (enteringMegaMealPanelAnim)
        enteringMegaMealPanelAnim->SetTrigger("Enter");
    auto* ui = UIManager::Instance;
    // Besides the missing art, this rules out a zero count in the modulo below.
    if (!ui || ui->art.foodImages.empty())
        return;
    const int count = static_cast<int>(ui->art.foodImages.size());
    // Turns the 1-based zone into an index that wraps around the food list. With 10 foods, zone 1
    // gives 0 and zone 11 gives 0 again; zone 0 gives 9, because adding count before the second
    // modulo keeps the result from being negative.
    const int loc = ((SaveManager::Instance->State().zoneNumber - 1) % count + count) % count;
    if (megaMealEnterPanelImage)
        megaMealEnterPanelImage->emoji = ui->GetFoodImage(loc, 8).image;
    // loc is bounded by the size of foodImages, so ZoneNames needs at least as many entries.
    if (megaMealNameEnterText)
        megaMealNameEnterText->SetText(ui->art.ZoneNames[static_cast<std::size_t>(loc)]);
}

void PanelsScript::DefeatMegaMealPanel(bool open, std::string_view earningsAmount, std::string_view zoneName)
{
    if (megaMealPanel)
        megaMealPanel->SetActive(open);
    if (!open)
        return;
    CloseAllPanels();
    if (bossTimer)
        bossTimer->SetActive(false);
    if (megaMealZoneText)
        megaMealZoneText->SetText(zoneName);
    if (megaMealEarningsText)
        megaMealEarningsText->SetText(earningsAmount);
    Sound(&AudioManager::megaMealDefeated);

    // Each picture a different pet: draw from the pets not drawn yet (kept in the
    // front of a fixed array, so the frame that wins a Mega Meal allocates nothing).
    std::array<int, PetCount> left;
    for (int pet = 0; pet < PetCount; ++pet)
        left[static_cast<std::size_t>(pet)] = pet;
    // The first leftCount entries of left are the pets still to draw; what lies beyond them is
    // stale.
    int leftCount = PetCount;
    for (auto* picture : megaMealPets) {
        // With more pictures than pets, the remaining pictures keep what they had.
        if (leftCount == 0)
            break;
        const auto drawn = static_cast<std::size_t>(engine::Random::Range(0, leftCount));
        const auto pet = static_cast<std::size_t>(left[drawn]);
        // A picture that is unset still uses up its draw, since the removal below runs either way.
        if (picture && pet < petImages.size()) {
            picture->emoji = petImages[pet];
            // White shows the picture in its own colours, where the silhouettes elsewhere use
            // black.
            picture->color = { 255, 255, 255, 255 };
        }
        // Keep the order of the pets still to draw, as removing from a list would.
        for (std::size_t i = drawn; i + 1 < static_cast<std::size_t>(leftCount); ++i)
            left[i] = left[i + 1];
        // If the front holds 0 1 2 3 and index 1 is drawn, the shift leaves 0 2 3 in front, and
        // the count drops to 3 to cut off the leftover last entry.
        --leftCount;
    }

    const auto& record = SaveManager::Instance->State();
    // Integer division counts completed blocks of 50 meals: an ascendAfterMM of 2 matches mealNumb
    // 100 to 149.
    if (record.ascendAfterMM == record.mealNumb / 50 && megaMealPanelAnim)
        megaMealPanelAnim->SetTrigger("Wish");
}

void PanelsScript::SettingsPanel(bool open)
{
    // Hidden before play resumes: an open pausing panel keeps the game paused.
    SetActive(settingsPanel, open);
    Pause(open);
    Click(open);
}

void PanelsScript::OfflineEarningsPanel(bool open, std::string_view earningsAmount)
{
    // Offered over whatever is already open (the Wish panel of a Wish left pending),
    // so the Koins can be collected.
    if (open && offlineEarningsPanel)
        offlineEarningsPanel->SetAsLastSibling();
    SetActive(offlineEarningsPanel, open);
    Pause(open);
    if (open)
        SetText(offlineEarningsText, earningsAmount);
}

void PanelsScript::RateUs(bool open)
{
    Click(open);
    SetActive(rateUsPanel, open);
    // Closing moves GameManager's flow on by setting phase 3, so a rate-us panel hidden by other
    // means would leave the phase as it was.
    if (!open)
        if (auto* flow = engine::Required(GameManager::Instance))
            flow->phase = 3;
}

void PanelsScript::PersonalizeAdPanel(bool open) { SetActive(personalizeAdPanel, open); }

void PanelsScript::NoAdsPanel(bool open)
{
    SetActive(noAdsPanel, open);
    Click(open);
    // Written on every call so that a failure message from NoAdsPanelNotLoaded does not greet the
    // next showing.
    SetText(noAdsPanelText, "Please wait!");
    // The wait has no end of its own: the way out is always there.
    SetActive(noAdsPanelExitButton, true);
}

void PanelsScript::NoAdsPanelNotLoaded()
{
    SetText(noAdsPanelText, "Ad could not be loaded. Please try again.");
    SetActive(noAdsPanelExitButton, true);
}

void PanelsScript::NoInternetPanel(bool open)
{
    SetActive(noInternetPanel, open);
    Click(open);
}

void PanelsScript::ProgressionPanel(bool open)
{
    SetActive(progressionPanel, open);
    Pause(open);
    Click(open);
    // Each showing lays the map out afresh from the flow's zone and the farthest one reached.
    if (open)
        if (auto* map = ProgressionMapScript::Instance; map && GameManager::Instance && SaveManager::Instance)
            map->SetStatesOfJourneyImages(GameManager::Instance->zone, SaveManager::Instance->State().farthesLocation);
}

void PanelsScript::GoToLocationpanel(bool open, std::string_view levelName, int levelNumb)
{
    SetActive(goToLocationPanel, open);
    // Comes before the early return because closing has to resume play too.
    Pause(open);
    if (!open)
        return;
    std::string upper(levelName);
    // The cast to unsigned char is required: std::toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    SetText(goToLocationNameText, upper);
    SetText(goToLocationLevelText, "Lv." + std::to_string(levelNumb));
    // There is one picture per 50 levels, starting at level 50: level 50 gives index 0 and level
    // 100 gives 1. Below 50 the index is -1, which At absorbs.
    if (goToLocationImage)
        goToLocationImage->emoji = At(locationSmallSprites, levelNumb / 50 - 1);
}

void PanelsScript::DebugPanel(bool open)
{
    // Play stops while it is open, like behind every other panel: a press of one of
    // its buttons over the meal must not bite it as well.
    Pause(open);
    SetActive(debugPanel, open);
}

void PanelsScript::AscendPanel()
{
    Pause(true);
    SetActive(ascendPanel, true);
    Sound(&AudioManager::ascendPanelOpen);
}

// Prepares the reveal while the Wish panel is still up; ShowTrainedPetPanel then swaps the two
// panels.
void PanelsScript::SetTrainedPetPanel(int petNumb)
{
    engine::Time::SetTimeScale(0);
    if (ascendPanelAnim)
        ascendPanelAnim->SetTrigger("Ascend");
    SetText(trainedPetNameText, At(petNames, petNumb));
    if (trainedPetImage) {
        trainedPetImage->emoji = At(petImages, petNumb);
        trainedPetImage->color = { 255, 255, 255, 255 };
    }
    // Silhouettes are the pets' pictures in black; repeats are fine, they roll past.
    for (auto* silhouette : siluethes) {
        if (!silhouette)
            continue;
        silhouette->emoji = At(petImages, engine::Random::Range(0, PetCount));
        silhouette->color = { 0, 0, 0, 255 };
    }
    // Unlike the others this silhouette is not random: it has the same picture as trainedPetImage,
    // so shadow and pet match.
    if (siluetheRight) {
        siluetheRight->emoji = At(petImages, petNumb);
        siluetheRight->color = { 0, 0, 0, 255 };
    }
    Sound(&AudioManager::acceptAscension);
}

void PanelsScript::ShowTrainedPetPanel(bool open)
{
    // The Wish panel goes away whether the trained pet is being shown or hidden.
    SetActive(ascendPanel, false);
    SetActive(trainedPetPanel, open);
    // Also on hiding: the map or the next scene takes over from here.
    Pause(true);
}

std::string PanelsScript::CountdownText(int minutes, int seconds)
{
    // Two two-digit numbers take 7 characters and the terminator; snprintf cuts off anything
    // longer instead of overrunning.
    char text[16];
    std::snprintf(text, sizeof text, "%02d : %02d", minutes, seconds);
    return text;
}

std::string PanelsScript::TwoDigitLevel(int lvl) { return lvl <= 9 ? "0" + std::to_string(lvl) : std::to_string(lvl); }

// Opens the panel for boost 0, 1 or 2, and closes it for 4. Other numbers only log a warning,
// leaving panel and pause state alone.
void PanelsScript::BoostPanel(int boostNumb)
{
    if (boostNumb == 4) {
        // Without this the old sequence would go on writing to the countdown text and could bring
        // up the video button later.
        m_boostCountdown.Stop();
        SetActive(boostPanel, false);
        Pause(false);
        Click(false);
        return;
    }
    if (boostNumb < 0 || boostNumb > 2) {
        engine::Debug::LogWarning("BoostPanel: no boost " + std::to_string(boostNumb));
        return;
    }
    if (!saveManager)
        engine::Debug::LogWarning("saveManager is null");
    if (!SaveManager::Instance)
        engine::Debug::LogWarning("SaveManager.Instance is null");
    // Covers a SaveManager that did not exist yet when Start ran.
    if (!saveManager)
        saveManager = SaveManager::Instance;
    if (!saveManager)
        return;
    auto& record = saveManager->State();
    if (record.boostsCooldownsStarts.size() < 3) {
        engine::Debug::LogWarning("saveManager.State.boostsCooldownsStarts is null");
        return;
    }
    // Fills in missing prices with 25 and keeps those already there; index 2 must exist below.
    if (record.boostCosts.size() < 3)
        record.boostCosts.resize(3, 25);

    // Done after all the early returns, so a panel that cannot open does not leave the game
    // paused.
    Pause(true);
    const auto index = static_cast<std::size_t>(boostNumb);
    // Read once, so that the ready test and the elapsed seconds refer to the same moment.
    const auto now = engine::Clock::Now();
    const auto start = record.boostsCooldownsStarts[index];
    const std::int64_t elapsedSeconds = now.SecondsSince(start);
    const bool ready = BoostVideoReady(now, start);
    m_boostCountdown.Stop();
    if (ready) {
        SetActive(boostCountdownText ? &boostCountdownText->gameObject() : nullptr, false);
        SetActive(boostVideoButton, true);
        // Once the cooldown is over the price returns to its base, and this writes it into the
        // save record itself, not just the label.
        record.boostCosts[index] = 25;
    } else {
        SetActive(boostVideoButton, false);
        SetActive(boostCountdownText ? &boostCountdownText->gameObject() : nullptr, true);
    }
    SetActive(boostPanel, true);
    // Not being ready means fewer than 900 seconds have passed, so the narrowing to int does not
    // lose a normal elapsed time.
    if (!ready && boostPanel)
        m_boostCountdown = boostPanel->StartSequence(BoostCountdown(static_cast<int>(elapsedSeconds)));
    SetText(boostNameText, At(boostPanelNames, boostNumb));
    if (boostImage)
        boostImage->emoji = At(boostPanelSprites, boostNumb);
    SetText(boostPriceText, std::to_string(record.boostCosts[index]));
    static constexpr std::array<const char*, 3> descriptions = {
        "Activate to summon Squad members to help you for 35 seconds.",
        "Activate to double the total BPS for 5 minutes.",
        "Activate to double the gold received from meals for 15 minutes.",
    };
    SetText(boostDescriptionText, descriptions[index]);
    Click(true);
}

bool PanelsScript::BoostVideoReady(engine::DateTime now, engine::DateTime cooldownStart)
{
    // Whole minutes are compared: 899 seconds make 14 and are not enough, 900 make 15 and are.
    return now.DaysSince(cooldownStart) >= 1 || now.SecondsSince(cooldownStart) / 60 > 14;
}

int PanelsScript::BoostCooldownSecondsLeft(engine::DateTime now, engine::DateTime cooldownStart)
{
    if (BoostVideoReady(now, cooldownStart))
        return 0;
    // After 100 seconds 800 are left. A start time lying 60 seconds in the future gives 960, more
    // than the full cooldown.
    return BoostCooldownSeconds - static_cast<int>(now.SecondsSince(cooldownStart));
}

engine::Task PanelsScript::BoostCountdown(int elapsedSeconds)
{
    // With 100 seconds elapsed, 800 remain, which split into 13 minutes and 20 seconds and show as
    // "13 : 20".
    const int remaining = BoostCooldownSeconds - elapsedSeconds;
    int minutes = remaining / 60;
    int seconds = remaining - 60 * minutes;
    while (minutes > 0 || seconds > 0) {
        SetText(boostCountdownText, CountdownText(minutes, seconds));
        co_await engine::WaitSeconds(1);
        // Borrows from the minutes below zero: 13 : 00 is followed by 12 : 59. After 00 : 01 the
        // loop ends, so 00 : 00 is not displayed.
        seconds -= 1;
        if (seconds < 0) {
            if (minutes == 0)
                break;
            minutes -= 1;
            seconds = 59;
        }
    }
    // The same switch BoostPanel makes for a finished cooldown, so a panel left open offers the
    // video without being reopened.
    SetActive(boostCountdownText ? &boostCountdownText->gameObject() : nullptr, false);
    SetActive(boostVideoButton, true);
}

void PanelsScript::UpgradeBestiePanel(bool upgrade, int bestieNumb, int lvl, std::string_view price)
{
    // Remembered for TryUpgradeBestie, whose button press carries no bestie number.
    bestiePanelOpen = bestieNumb;
    SetActive(upgradeBestieButton, upgrade);
    SetActive(upgradeBestiePanel, true);
    SetActive(bestieMedals[0], upgrade);
    SetActive(bestieMedals[1], !upgrade);
    SetText(bestiePriceText, price);
    SetText(bestieNameText, At(bestiePanelsNames, bestieNumb));
    if (bestieImage)
        bestieImage->emoji = At(bestiesSprites, bestieNumb);
    SetText(bestieDescriptionText, At(bestiePanelsDescriptions, bestieNumb));
    if (upgrade) {
        SetText(bestieTitleText, "MAKE AN UPGRADE");
        SetText(bestieLevelText, TwoDigitLevel(lvl));
    } else {
        SetText(bestieTitleText, At(bestiePanelsNames, bestieNumb));
    }
    if (auto* insight = InsightManager::Instance)
        insight->BestiePopUpOpened();
}

void PanelsScript::CloseUpgradeBestiePanel()
{
    SetActive(upgradeBestiePanel, false);
    Click(false);
}

void PanelsScript::TryUpgradeBestie()
{
    // Calling an empty std::function throws, so nothing happens until the callback is bound.
    if (upgradeBestieCard)
        upgradeBestieCard(bestiePanelOpen);
}

void PanelsScript::AlienPanel(bool open, bool newAlien, int giftNumb, std::string_view amountText)
{
    if (!open) {
        SetActive(alienPanel, false);
        Pause(false);
        return;
    }
    SetActive(alienPanel, true);
    if (alienAnimPanel)
        alienAnimPanel->SetTrigger(newAlien ? "First" : "Opened");
    if (newAlien)
        if (auto* insight = InsightManager::Instance)
            insight->AlienShipOpened();
    SetText(alienAmountText, amountText);
    // Gifts are numbered from 1 and the tables from 0, so gift 1 reads entry 0.
    SetText(alienNameText, At(alienRewardsNames, giftNumb - 1));
    if (alienSilhouetteImage)
        alienSilhouetteImage->emoji = At(alienPanelSiluethesSprites, giftNumb - 1);
    if (alienGiftImage)
        alienGiftImage->emoji = At(alienPanelNormalGiiftSprites, giftNumb - 1);
    SetActive(alienCollectButton, giftNumb == 1);
}

void PanelsScript::ExitAlienPanel()
{
    // When closing, the arguments after the first are ignored.
    AlienPanel(false, false, 1, "");
    Click(false);
}

void PanelsScript::BottomPanels(int panel)
{
    // Beside the table the menu hides nothing: it stays open on the tab it shows.
    if (bottomMenuBeside && (panel == ClosedTab || panel == lastPanelSelected))
        return;
    for (auto* highlight : bottomPanelsButtonsActive)
        SetActive(highlight, false);
    // Pressing the tab that is already open closes the menu, so each tab button works as a toggle.
    if (panel == ClosedTab || panel == lastPanelSelected) {
        lastPanelSelected = ClosedTab;
        SetActive(exitBottomPanelsButton, false);
        if (gameplayAnim)
            gameplayAnim->SetBool("Up", false);
        Sound(&AudioManager::bottomMenuClosing);
        return;
    }
    Sound(&AudioManager::bottomMenuOpening);
    ShowBottomPanel(panel);
}

// Opens a tab without a sound, which lets SetBottomMenuBeside use it for a change the player did
// not make.
void PanelsScript::ShowBottomPanel(int panel)
{
    lastPanelSelected = panel;
    SetActive(exitBottomPanelsButton, !bottomMenuBeside);
    // The cast turns a negative panel into a huge number, so this one comparison rejects both
    // ends.
    if (static_cast<std::size_t>(panel) < bottomPanelsButtonsActive.size())
        SetActive(bottomPanelsButtonsActive[static_cast<std::size_t>(panel)], true);
    if (gameplayAnim)
        gameplayAnim->SetBool("Up", true);
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->UpgradeNotification(false);
    for (std::size_t i = 0; i < bottomPanels.size(); ++i)
        SetActive(bottomPanels[i], static_cast<int>(i) == panel);
    UpdateScrollRectShadows();
}

void PanelsScript::SetBottomMenuBeside(bool beside)
{
    if (beside == bottomMenuBeside)
        return;
    // Set before ShowBottomPanel runs, which reads it to decide on the exit button.
    bottomMenuBeside = beside;
    if (beside && lastPanelSelected == ClosedTab) {
        ShowBottomPanel(0);
    } else if (!beside && lastPanelSelected != ClosedTab) {
        // Closes by hand because BottomPanels would play the closing sound.
        for (auto* highlight : bottomPanelsButtonsActive)
            SetActive(highlight, false);
        lastPanelSelected = ClosedTab;
        if (gameplayAnim)
            gameplayAnim->SetBool("Up", false);
    }
    SetActive(exitBottomPanelsButton, !beside && lastPanelSelected != ClosedTab);
}

// Closing through BottomPanels leaves the tab's content active; this hides the content but leaves
// lastPanelSelected and the highlights untouched.
void PanelsScript::TurnOffBottomPanel()
{
    for (auto* content : bottomPanels)
        SetActive(content, false);
}

void PanelsScript::UpdateScrollRectShadows()
{
    // Panels and scroll rects are paired by index, so the shorter list sets the limit.
    for (std::size_t i = 0; i < bottomPanels.size() && i < bottomPanelsScroolRects.size(); ++i) {
        if (!bottomPanels[i] || !bottomPanels[i]->ActiveSelf() || !bottomPanelsScroolRects[i])
            continue;
        const float position = bottomPanelsScroolRects[i]->horizontalNormalizedPosition();
        // At position 0 only the left shadow shows, at 1 only the right, and in between both do.
        // The 0.01 margins let a scroll that stops just short of an end count as there.
        SetActive(leftShadowScroll, position < 0.99f);
        SetActive(rightShadowScroll, position > 0.01f);
    }
}

void PanelsScript::MoveScrolls(int scrollNumb, engine::Vector2 pos)
{
    if (scrollNumb < 0 || static_cast<std::size_t>(scrollNumb) >= bottomContentTrans.size() || !bottomContentTrans[static_cast<std::size_t>(scrollNumb)])
        return;
    bottomContentTrans[static_cast<std::size_t>(scrollNumb)]->Rect().anchoredPosition = pos;
}
