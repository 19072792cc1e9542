#pragma once

#include "engine/Component.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Text;
}

// The developer panel's operations: currency, meals, a jump to a level, every
// upgrade row, and a new player. Each of the panel's buttons calls one of them.
class DebugScript : public engine::Behaviour {
public:
    // The lowest and highest level GoToLevel takes: below 2 the meal counter would
    // stay at 0, and past 1000, the last location's Mega Meal, the record would
    // name a location that does not exist.
    static constexpr int LowestLevel = 2;
    static constexpr int HighestLevel = 1000;
    // Digits the level field holds: enough for every level it takes.
    static constexpr std::size_t FieldLength = 4;

    // Scene references.
    engine::Text* levelNumb = nullptr;   // the level field
    engine::Text* messageText = nullptr; // one line that answers the last operation

    void Add500Coins(int numb);
    void AddJewls();
    void AddMealEaten();
    void GoToLevel();
    void UnlockAllPets();
    void Restart();

    // The level field's keys.
    void TypeDigit(int digit);
    void EraseDigit();

    // The level a field's text asks for, or nothing with the reason in `refusal`.
    static std::optional<int> ReadLevel(std::string_view text, std::string& refusal);

private:
    void Say(std::string_view line);
};
