#pragma once

#include "engine/Vector2.h"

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
    // `reportProgress`: a log line each time a location's Mega Meal is eaten.
    // `boosts`: starts each boost when it can, with a video when one is offered, else with Jewels.
    explicit HeadlessPlayer(double tapsPerSecond, bool reportProgress = true, bool boosts = false)
        : tapsPerSecond_(tapsPerSecond), reportProgress_(reportProgress), boosts_(boosts) { }

    // Before each frame.
    void BeforeFrame(engine::Engine& engine);

private:
    void Shop(PlayerScript& player);
    // One step towards a boost; true when it used this frame.
    bool StartBoosts(engine::Engine& engine, PlayerScript& player);
    void ReportProgress();

    double seconds_ = 0;
    double nextShopping_ = 0;
    double retryAt_ = -1;
    int reportedLocation_ = 0;
    double tapsPerSecond_;
    double tapCredit_ = 0;
    bool fingerDown_ = false;
    bool reportProgress_ = true;
    bool boosts_ = false;
    bool videoRefused_ = false; // the open boost panel's video could not be had
    double nextBoostLook_ = 0;
    double videoWaitUntil_ = -1;
};
