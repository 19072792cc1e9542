#include "app/lib/HeadlessPlayer.h"

#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "economy/BoostButtonScript.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "onboarding/StoryScript.h"
#include "onboarding/TutorialsScript.h"
#include "services/AdManager.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Clicks the button at `path` under `panel` when the panel and the button are showing.
bool Press(engine::GameObject* panel, const char* path)
{
    if (!panel || !panel->ActiveInHierarchy())
        return false;
    auto* object = panel->Find(path);
    if (!object || !object->ActiveInHierarchy())
        return false;
    auto* button = object->GetComponent<engine::Button>();
    if (!button || !button->interactable)
        return false;
    button->Click();
    return true;
}

} // namespace

void HeadlessPlayer::BeforeFrame(engine::Engine& engine)
{
    // Every frame counts, whatever the player does in it, so the times it reports are game time.
    seconds_ += 1.0 / 60;
    tapCredit_ += tapsPerSecond_ / 60.0;
    // A tap is down for one frame and up the next, so taps come at most every other frame.
    if (fingerDown_) {
        fingerDown_ = false;
        return;
    }
    if (auto* panels = PanelsScript::Instance) {
        // A patient player: says yes to the prompts, reads no stories, takes every
        // reward as it is and makes every Wish.
        if (Press(panels->personalizeAdPanel, "Card/AcceptButton"))
            return;
        if (auto* story = StoryScript::Instance; story && story->Showing()) {
            story->ChangeStage(true);
            return;
        }
        if (Press(panels->rateUsPanel, "Card/LaterButton") || Press(panels->offlineEarningsPanel, "Card/CollectButton")
            || Press(panels->megaMealPanel, "Card/CollectButton") || Press(panels->ascendPanel, "Card/WishButton")
            || Press(panels->trainedPetPanel, "Card/ContinueButton") || Press(panels->alienPanel, "Card/CollectButton"))
            return;
    }
    // A lesson on screen: does what its line asks, on the overlay's copy of the control.
    if (auto* lessons = TutorialsScript::Instance; lessons && lessons->ShownStep() != 0) {
        const auto name = "Controls/Step" + std::to_string(lessons->ShownStep()) + "Control";
        if (auto* control = lessons->gameObject().Find(name); control && control->ActiveInHierarchy()) {
            engine.Tap(control->Rect().WorldRect().center());
            fingerDown_ = true;
        }
        return;
    }
    // The closet lesson leaves the closet open: the player has a look and closes it.
    if (auto* ui = UIManager::Instance; ui && Press(ui->customizeCanvas, "TopBar/CloseButton"))
        return;
    auto* player = PlayerScript::Instance;
    if (boosts_ && player && StartBoosts(engine, *player))
        return;
    if (player && player->Playing()) {
        Shop(*player);
        ReportProgress();
        // After a lost Mega Meal, try again once the pets and the bite have grown a while.
        if (auto* ui = UIManager::Instance; ui && ui->megaMealButton && ui->megaMealButton->ActiveInHierarchy()) {
            if (retryAt_ < 0)
                retryAt_ = seconds_ + 45;
            if (seconds_ >= retryAt_) {
                retryAt_ = -1;
                if (auto* button = ui->megaMealButton->GetComponent<engine::Button>())
                    button->Click();
                return;
            }
        }
    }
    if (tapCredit_ >= 1.0 && player && player->coll) {
        tapCredit_ -= 1.0;
        engine.Tap(player->gameObject().Rect().WorldRect().center());
        fingerDown_ = true;
    }
}

void HeadlessPlayer::Shop(PlayerScript& player)
{
    // A sensible buyer: twice a second, the cheapest upgrade it can pay, as long as it can.
    if (seconds_ < nextShopping_)
        return;
    nextShopping_ = seconds_ + 0.5;
    for (int bought = 0; bought < 20; ++bought) {
        int cheapest = -1; // -1 none, 0 the bite, i + 1 pet i
        float mantissa = player.tapLevelUpCost;
        int exponent = player.tapLevelUpCostDecimals;
        if (IsAtLeast(player.coins, player.coinsDecimals, mantissa, exponent))
            cheapest = 0;
        // Pets are offered in order: the owned ones and the first one not yet bought.
        const int offered = std::min(player.GetNumberOfBoughtPets() + 1, PlayerScript::PetCount);
        for (int i = 0; i < offered; ++i) {
            const float m = player.petLevelUpCost[static_cast<std::size_t>(i)];
            const int e = player.petLevelUpCostDecimals[static_cast<std::size_t>(i)];
            if (!IsAtLeast(player.coins, player.coinsDecimals, m, e))
                continue;
            if (cheapest < 0 || !IsAtLeast(m, e, mantissa, exponent)) {
                cheapest = i + 1;
                mantissa = m;
                exponent = e;
            }
        }
        if (cheapest < 0)
            return;
        if (cheapest == 0)
            player.UpgradeTapDamage();
        else
            player.UpgradeDPSDamage(cheapest - 1);
    }
}

bool HeadlessPlayer::StartBoosts(engine::Engine& engine, PlayerScript& player)
{
    // A video on screen is watched to its reward, then closed.
    if (auto* video = engine.Find("RewardedVideo")) {
        if (auto* ads = AdManager::Instance; ads && ads->rewardedAdWatched)
            Press(video, "CloseButton");
        return true;
    }
    auto* panels = PanelsScript::Instance;
    auto* save = SaveManager::Instance;
    if (!panels || !save)
        return false;
    if (Press(panels->noInternetPanel, "Card/OkButton")) {
        videoRefused_ = true;
        return true;
    }
    // A video still loading is waited for, though not for ever.
    if (panels->noAdsPanel && panels->noAdsPanel->ActiveInHierarchy()) {
        if (videoWaitUntil_ < 0)
            videoWaitUntil_ = seconds_ + 10;
        if (seconds_ >= videoWaitUntil_ && Press(panels->noAdsPanel, "Card/ExitButton"))
            videoRefused_ = true;
        return true;
    }
    videoWaitUntil_ = -1;
    auto& record = save->State();
    const int slot = player.boostPanelOpen;
    if (panels->boostPanel && panels->boostPanel->ActiveInHierarchy()) {
        if (!videoRefused_ && Press(panels->boostPanel, "Card/VideoButton"))
            return true;
        const bool affordable = slot >= 0 && static_cast<std::size_t>(slot) < record.boostCosts.size()
            && record.jewls >= record.boostCosts[static_cast<std::size_t>(slot)];
        if (!(affordable && Press(panels->boostPanel, "Card/BuyButton")))
            Press(panels->boostPanel, "Card/CloseButton");
        return true;
    }
    // Once a second, the first resting boost that a video or the Jewels can start.
    if (!player.Playing() || seconds_ < nextBoostLook_)
        return false;
    nextBoostLook_ = seconds_ + 1;
    const auto now = engine::Clock::Now();
    for (int n = 0; n < PlayerScript::BoostCount; ++n) {
        auto* button = player.boostButtonsScripts[static_cast<std::size_t>(n)];
        const auto i = static_cast<std::size_t>(n);
        if (!button || !button->btn || !button->btn->gameObject().ActiveInHierarchy() || i >= record.boostCosts.size()
            || i >= record.boostsCooldownsStarts.size())
            continue;
        const bool video = PanelsScript::BoostVideoReady(now, record.boostsCooldownsStarts[i]);
        // The panel sets the price back to the start when the video is offered again.
        const int price = video ? 25 : record.boostCosts[i];
        if (!video && record.jewls < price)
            continue;
        videoRefused_ = false;
        button->btn->Click();
        if (reportProgress_) {
            char line[96];
            std::snprintf(line, sizeof line, "Headless: boost %d asked for after %.0f s", n, seconds_);
            engine::Debug::Log(line);
        }
        return true;
    }
    return false;
}

void HeadlessPlayer::ReportProgress()
{
    if (!reportProgress_)
        return;
    auto* save = SaveManager::Instance;
    if (!save)
        return;
    const auto& record = save->State();
    // The farthest location, counted across Wishes: every Wish has passed location 8.
    const int reached = record.farthesLocation;
    while (reportedLocation_ < reached - 1) {
        reportedLocation_ += 1;
        char line[96];
        std::snprintf(line, sizeof line, "Headless: Mega Meal of location %d eaten after %.0f s", reportedLocation_, seconds_);
        engine::Debug::Log(line);
    }
}
