#pragma once

#include "engine/Vector2.h"

namespace engine {
class Engine;
}

// Plays the game headless: taps the meal at a steady rate, answers the prompts,
// skips the stories, takes the Mega Meal reward and makes the Wish when offered.
class HeadlessPlayer {
public:
    explicit HeadlessPlayer(double tapsPerSecond) : tapsPerSecond_(tapsPerSecond) { }

    // Before each frame.
    void BeforeFrame(engine::Engine& engine);

private:
    double tapsPerSecond_;
    double tapCredit_ = 0;
    bool fingerDown_ = false;
};
