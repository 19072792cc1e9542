#include "app/lib/HeadlessPlayer.h"

#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Button.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "onboarding/StoryScript.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cstdio>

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
            || Press(panels->trainedPetPanel, "Card/ContinueButton"))
            return;
    }
    auto* player = PlayerScript::Instance;
    seconds_ += 1.0 / 60;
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
