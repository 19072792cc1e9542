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
#include <cmath>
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
    m_seconds += 1.0 / 60;
    m_tapCredit += m_tapsPerSecond / 60.0;
    // Every frame, paused or not: a Mega Meal's time is when it was eaten, not when play resumed.
    ReportProgress();
    // A tap is down for one frame and up the next, so taps come at most every other frame.
    if (m_fingerDown) {
        m_fingerDown = false;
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
            m_fingerDown = true;
        }
        return;
    }
    // The closet lesson leaves the closet open: the player has a look and closes it.
    if (auto* ui = UIManager::Instance; ui && Press(ui->customizeCanvas, "TopBar/CloseButton"))
        return;
    auto* player = PlayerScript::Instance;
    if (m_boosts && player && StartBoosts(engine, *player))
        return;
    if (player && player->Playing()) {
        Shop(*player);
        // After a lost Mega Meal, try again once the pets and the bite have grown a while.
        if (auto* ui = UIManager::Instance; ui && ui->megaMealButton && ui->megaMealButton->ActiveInHierarchy()) {
            if (m_retryAt < 0)
                m_retryAt = m_seconds + 45;
            if (m_seconds >= m_retryAt) {
                m_retryAt = -1;
                if (auto* button = ui->megaMealButton->GetComponent<engine::Button>())
                    button->Click();
                return;
            }
        }
    }
    if (m_tapCredit >= 1.0 && player && player->coll) {
        m_tapCredit -= 1.0;
        engine.Tap(player->gameObject().Rect().WorldRect().center());
        m_fingerDown = true;
    }
}

const char* HeadlessPlayer::StrategyName(Strategy strategy)
{
    switch (strategy) {
    case Strategy::Cheapest: return "cheapest";
    case Strategy::BestBps: return "best-bps";
    case Strategy::BiteOnly: return "bite";
    case Strategy::PetsOnly: return "pets";
    }
    return "cheapest";
}

std::vector<HeadlessPlayer::Strategy> HeadlessPlayer::Strategies()
{
    return { Strategy::Cheapest, Strategy::BestBps, Strategy::BiteOnly, Strategy::PetsOnly };
}

std::optional<HeadlessPlayer::Strategy> HeadlessPlayer::StrategyNamed(const std::string& name)
{
    for (auto s : Strategies())
        if (name == StrategyName(s))
            return s;
    return std::nullopt;
}

void HeadlessPlayer::Shop(PlayerScript& player)
{
    // Twice a second, as much as it can pay, one upgrade at a time.
    if (m_seconds < m_nextShopping)
        return;
    m_nextShopping = m_seconds + 0.5;
    for (int bought = 0; bought < 20; ++bought) {
        const int choice = Choose(player);
        if (choice < 0)
            return;
        if (choice == 0)
            player.UpgradeTapDamage();
        else
            player.UpgradeDPSDamage(choice - 1);
    }
}

int HeadlessPlayer::Choose(PlayerScript& player) const
{
    auto log10Of = [](float mantissa, int exponent) {
        return mantissa > 0 ? std::log10(static_cast<double>(mantissa)) + exponent : -1e300;
    };
    const bool bite = m_strategy != Strategy::PetsOnly;
    const bool pets = m_strategy != Strategy::BiteOnly;
    int best = -1; // -1 none, 0 the bite, i + 1 pet i
    double bestScore = 0;
    // Cheapest: the lowest price wins. Best BPS: the highest gain per Koin, each level
    // counted as worth what one of its levels gives now (a new pet, its base BPS); a
    // bite level gives its share of the bite times the taps a second.
    auto consider = [&](int choice, float costM, int costE, double gainLog) {
        if (!IsAtLeast(player.coins, player.coinsDecimals, costM, costE))
            return;
        const double score = m_strategy == Strategy::BestBps ? gainLog - log10Of(costM, costE) : -log10Of(costM, costE);
        if (best < 0 || score > bestScore) {
            best = choice;
            bestScore = score;
        }
    };
    if (bite && (m_strategy != Strategy::BestBps || m_tapsPerSecond > 0)) {
        const double gain = log10Of(player.tapDamage, player.tapDamageDecimals) - std::log10(std::max(player.tapLevel, 1))
            + std::log10(std::max(m_tapsPerSecond, 1e-9));
        consider(0, player.tapLevelUpCost, player.tapLevelUpCostDecimals, gain);
    }
    if (pets) {
        // Pets are offered in order: the owned ones and the first one not yet bought.
        const int offered = std::min(player.GetNumberOfBoughtPets() + 1, PlayerScript::PetCount);
        for (int i = 0; i < offered; ++i) {
            const auto n = static_cast<std::size_t>(i);
            const int level = player.PetLevel(i);
            const double gain = level > 0 ? log10Of(player.petDPS[n], player.petDPSDecimals[n]) - std::log10(level)
                                          : log10Of(player.petBaseDPS[n], player.petBaseDPSDecimals[n]);
            consider(i + 1, player.petLevelUpCost[n], player.petLevelUpCostDecimals[n], gain);
        }
    }
    return best;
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
        m_videoRefused = true;
        return true;
    }
    // A video still loading is waited for, though not for ever.
    if (panels->noAdsPanel && panels->noAdsPanel->ActiveInHierarchy()) {
        if (m_videoWaitUntil < 0)
            m_videoWaitUntil = m_seconds + 10;
        if (m_seconds >= m_videoWaitUntil && Press(panels->noAdsPanel, "Card/ExitButton"))
            m_videoRefused = true;
        return true;
    }
    m_videoWaitUntil = -1;
    auto& record = save->State();
    const int slot = player.boostPanelOpen;
    if (panels->boostPanel && panels->boostPanel->ActiveInHierarchy()) {
        if (!m_videoRefused && Press(panels->boostPanel, "Card/VideoButton"))
            return true;
        const bool affordable = slot >= 0 && static_cast<std::size_t>(slot) < record.boostCosts.size()
            && record.jewls >= record.boostCosts[static_cast<std::size_t>(slot)];
        if (!(affordable && Press(panels->boostPanel, "Card/BuyButton")))
            Press(panels->boostPanel, "Card/CloseButton");
        return true;
    }
    // Once a second, the first resting boost that a video or the Jewels can start.
    if (!player.Playing() || m_seconds < m_nextBoostLook)
        return false;
    m_nextBoostLook = m_seconds + 1;
    const auto now = engine::Clock::Now();
    for (int n = 0; n < PlayerDataShape::BoostCount; ++n) {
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
        m_videoRefused = false;
        button->btn->Click();
        if (m_reportProgress) {
            char line[96];
            std::snprintf(line, sizeof line, "Headless: boost %d asked for after %.0f s", n, m_seconds);
            engine::Debug::Log(line);
        }
        return true;
    }
    return false;
}

void HeadlessPlayer::ReportProgress()
{
    if (!m_reportProgress)
        return;
    auto* save = SaveManager::Instance;
    if (!save || !save->isLoaded)
        return;
    const auto& record = save->State();
    // What a save brought with it was done by earlier runs: only this run's own
    // Mega Meals and Wishes are reported, from where the save left off.
    if (m_reportedWishes < 0) {
        m_reportedWishes = record.ascentionNumb;
        m_reportedLocation = std::max(0, record.farthesLocation - 1);
    }
    // The farthest location, counted across Wishes: every Wish has passed location 8.
    // A Wish starts the locations again; the farthest stays where it was until passed.
    while (m_reportedWishes < record.ascentionNumb) {
        m_reportedWishes += 1;
        char line[96];
        std::snprintf(line, sizeof line, "Headless: Wish %d made after %.1f s", m_reportedWishes, m_seconds);
        engine::Debug::Log(line);
    }
    const int reached = record.farthesLocation;
    while (m_reportedLocation < reached - 1) {
        m_reportedLocation += 1;
        char line[96];
        std::snprintf(line, sizeof line, "Headless: Mega Meal of location %d eaten after %.1f s", m_reportedLocation, m_seconds);
        engine::Debug::Log(line);
    }
}
