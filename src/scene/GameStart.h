#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

// Brings the game scene from load to play: waits for the record, gives the player
// logic, the meal and the HUD their start values, and resumes play.
//
// The full start-up (consent, stories, offline earnings, the Wish) belongs to the
// game flow; until it exists this is the whole of it, and the Mega Meal reward is
// followed directly by the next meal.
class GameStart : public engine::Behaviour {
public:
    void Start() override;
    bool started() const { return started_; }

private:
    engine::Task Run();
    bool started_ = false;
};
