#pragma once

#include "engine/Vector2.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}
class PlayerScript;

// Plays the game headless: taps the meal at a steady rate, answers the prompts,
// skips the stories, does what each lesson asks, takes the Mega Meal reward and the
// gifts the lessons open, makes the Wish when offered; buys the cheapest upgrade it
// can pay and retries a lost Mega Meal a little later.
class HeadlessPlayer {
public:
    // What it spends its Koins on.
    enum class Strategy {
        Cheapest, // the cheapest upgrade it can pay
        BestBps,  // the most Bites a second per Koin, bite and pets alike
        BiteOnly, // bite levels only
        PetsOnly, // pets only, the cheapest first
    };
    // The strategy's command-line name, and back; nullopt for a name that is none.
    static const char* StrategyName(Strategy strategy);
    static std::optional<Strategy> StrategyNamed(const std::string& name);
    // Every strategy, in the order the help names them.
    static std::vector<Strategy> Strategies();

    // `reportProgress`: a log line each time a location's Mega Meal is eaten.
    // `boosts`: starts each boost when it can, with a video when one is offered, else with Jewels.
    explicit HeadlessPlayer(double tapsPerSecond, bool reportProgress = true, bool boosts = false,
        Strategy strategy = Strategy::Cheapest)
        : m_tapsPerSecond(tapsPerSecond)
        , m_reportProgress(reportProgress)
        , m_boosts(boosts)
        , m_strategy(strategy) { }

    // Before each frame.
    void BeforeFrame(engine::Engine& engine);

private:
    void Shop(PlayerScript& player);
    // The upgrade to buy now: -1 none, 0 the bite, i + 1 pet i.
    int Choose(PlayerScript& player) const;
    // One step towards a boost; true when it used this frame.
    bool StartBoosts(engine::Engine& engine, PlayerScript& player);
    void ReportProgress();

    double m_seconds = 0;
    double m_nextShopping = 0;
    double m_retryAt = -1;
    int m_reportedLocation = 0;
    int m_reportedWishes = -1;
    double m_tapsPerSecond;
    double m_tapCredit = 0;
    bool m_fingerDown = false;
    bool m_reportProgress = true;
    bool m_boosts = false;
    Strategy m_strategy = Strategy::Cheapest;
    bool m_videoRefused = false; // the open boost panel's video could not be had
    double m_nextBoostLook = 0;
    double m_videoWaitUntil = -1;
};
