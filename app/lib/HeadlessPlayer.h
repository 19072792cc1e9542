#pragma once

#include "engine/Vector2.h"

namespace engine {
class Engine;
}
class PlayerScript;

// Plays the game headless: taps the meal at a steady rate, answers the prompts,
// skips the stories, takes the Mega Meal reward and makes the Wish when offered;
// buys the cheapest upgrade it can pay and retries a lost Mega Meal a little later.
class HeadlessPlayer {
public:
    explicit HeadlessPlayer(double tapsPerSecond) : tapsPerSecond_(tapsPerSecond) { }

    // Before each frame.
    void BeforeFrame(engine::Engine& engine);

private:
    void Shop(PlayerScript& player);
    void ReportProgress();

    double seconds_ = 0;
    double nextShopping_ = 0;
    double retryAt_ = -1;
    int reportedLocation_ = 0;
    double tapsPerSecond_;
    double tapCredit_ = 0;
    bool fingerDown_ = false;
};
