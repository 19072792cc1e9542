#pragma once

#include "engine/Vector2.h"

namespace engine {
class Engine;
}

// Plays the game headless: taps the meal at a steady rate and takes the Mega Meal
// reward when its panel is up, as a patient player would.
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
