#pragma once

#include "core/numbers/BigNumber.h"
#include "engine/Component.h"

#include <array>
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

class PlayerScript;

// How many levels one press of an upgrade row buys.
enum class BulkMode { One = 0,
    Ten = 1,
    Max = 2 };

// The x1 / x10 / max switch over the upgrade list. A press of a row buys its levels
// one after another through the row's own upgrade, so each level costs, sounds,
// counts and saves exactly as a single press would. The row shows exactly what one
// press buys and what it costs: in x10 the ten levels (fewer up to a milestone or a
// new pet's reveal), bought whole or not at all, so the row is available only once
// the Koins pay for all of them; in max as many as the Koins pay for.
// Optional: a scene may be built without it, and its callers then skip it with a plain `if`.
// Reaches: PlayerScript, UIManager.
class BulkBuy : public engine::Behaviour {
public:
    static BulkBuy* Instance;
    static constexpr int Rows = 26;
    static constexpr int TenLevels = 10;
    // Levels in a row's reach: never more than to its next milestone.
    static constexpr int MostLevels = 25;

    // Scene references: each mode's highlight on the switch, each row's "+N" label.
    std::array<engine::GameObject*, 3> selected {};
    std::array<engine::Text*, Rows> levelGain {};

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    BulkMode Mode() const { return m_mode; }
    // A tap on one of the switch's segments.
    void SetMode(BulkMode chosen);
    // The upgrade button of `row` (0 the bite, n pet n).
    void Press(int row);

    // What one press of `row` buys now: how many levels, for how many Koins.
    struct Offer {
        int levels = 1;
        BigNumberCalculator::Pair price {};
    };
    Offer OfferFor(int row);
    // Whether the Koins pay for what a press of `row` shows, given that they pay for
    // its next level; the list's refresh asks it of every such row.
    bool PaysForPress(int row);

    // Rewrite what the rows show; the list's own refreshes call these. In x1 they
    // leave the rows exactly as the list wrote them. RefreshRow follows the list
    // writing a row; RefreshPrices follows a change of Koins and rewrites only the
    // rows whose offer it changed.
    void RefreshRow(int row) { Show(row, true); }
    void RefreshPrices();

    // The mode is kept for the running program only (a Wish builds the list anew).
    static void ForgetMode() { m_sessionMode = BulkMode::One; }

private:
    // The prices of a row's next levels, up to the first press stop, with their
    // running totals; built again when the row's level changes.
    struct Ladder {
        int level = -1;
        int steps = 0;
        std::array<BigNumberCalculator::Pair, MostLevels> cost {};
        std::array<BigNumberCalculator::Pair, MostLevels> total {};
        int shownLevels = 0; // the offer the row shows, 0 before one is written
    };
    const Ladder& LadderOf(PlayerScript& player, int row);
    // How many of the ladder's first `most` levels the Koins pay for.
    int AffordableSteps(PlayerScript& player, const Ladder& ladder, int most);
    void ShowMode();
    void Show(int row, bool force);
    void ShowAll();

    static inline BulkMode m_sessionMode = BulkMode::One;
    BulkMode m_mode = BulkMode::One;
    std::array<Ladder, Rows> m_ladders {};
    BigNumberCalculator m_numbers;
    std::string m_gainText;
};
