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
        : tapsPerSecond_(tapsPerSecond), reportProgress_(reportProgress), boosts_(boosts), strategy_(strategy) { }

    // Before each frame.
    void BeforeFrame(engine::Engine& engine);

private:
    void Shop(PlayerScript& player);
    // The upgrade to buy now: -1 none, 0 the bite, i + 1 pet i.
    int Choose(PlayerScript& player) const;
    // One step towards a boost; true when it used this frame.
    bool StartBoosts(engine::Engine& engine, PlayerScript& player);
    void ReportProgress();

    double seconds_ = 0;
    double nextShopping_ = 0;
    double retryAt_ = -1;
    int reportedLocation_ = 0;
    int reportedWishes_ = -1;
    double tapsPerSecond_;
    double tapCredit_ = 0;
    bool fingerDown_ = false;
    bool reportProgress_ = true;
    bool boosts_ = false;
    Strategy strategy_ = Strategy::Cheapest;
    bool videoRefused_ = false; // the open boost panel's video could not be had
    double nextBoostLook_ = 0;
    double videoWaitUntil_ = -1;
};
