#pragma once

#include "core/numbers/BigNumber.h"
#include "engine/Component.h"
#include "ui/Statistics.h"

#include <array>
#include <string>

namespace engine {
class Text;
}

// Counts the player's statistics as play happens (taps, meals, Mega Meals, Koins,
// time, the best Bite Power), keeps them in their own file across Wishes and shows
// them, with the Wishes made and the farthest location from the record, on its panel.
// The file is written every half minute of play, when the game goes to the background
// and when the scene ends (a Wish).
// Optional: a scene may be built without it, and its callers then skip it with a plain `if`.
// Reaches: PlayerScript, SaveManager, UIManager.
class StatisticsScript : public engine::Behaviour {
public:
    static StatisticsScript* Instance;
    static constexpr float SaveEverySeconds = 30;

    explicit StatisticsScript(std::string dataFolder)
        : m_folder(std::move(dataFolder)) { }

    // Scene references: the panel's values, in the order of Rows.
    static constexpr std::array<const char*, 9> Rows = { "Taps", "Meals eaten", "Mega Meals eaten", "Mega Meals failed",
        "Koins earned", "Time played", "Wishes made", "Farthest location", "Best Bite Power" };
    std::array<engine::Text*, Rows.size()> values {};

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;
    void OnDestroy() override;

    // What the game reports as it happens.
    void Tap();
    void MealEaten(bool megaMeal);
    void MegaMealFailed();
    void KoinsEarned(float koins, int koinsDecimals);

    const Statistics& Counted() const { return m_stats; }
    // Writes the panel's values from what is counted now.
    void ShowValues();
    void Save();

private:
    std::string m_folder;
    Statistics m_stats;
    BigNumberCalculator m_numbers;
    float m_sinceSave = 0;
};
