#pragma once

#include <string>

class PlayerScript;
class UIManager;

// What an upgrade row's next press brings: the Bite Power or BPS it adds, and the
// row's next milestone (the level of its next factor, or a new pet for one not yet bought).
class NextLevel {
public:
    // The level after `level` at which an upgrade is a milestone: 10, then every 25.
    static int NextMilestone(int level);
    // "+12 bp" for the bite (row 0), "+1.5K bps" for a pet (the pet's share of the
    // total, with the chief factor the total applies), after `levels` more levels.
    static std::string Gain(PlayerScript& player, UIManager& ui, int row, int levels);
    // "Lv 25: 2X", "Lv 10: 1.5X", or "New pet!" for a pet row at level 0.
    static std::string Milestone(PlayerScript& player, int row);
};
