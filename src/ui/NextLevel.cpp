/*
 * Builds the short texts that tell what buying levels in an upgrade row brings. Row 0 is the bite
 * and row n is pet n - 1, a mapping that Gain and Milestone share through LevelOf.
 */
#include "ui/NextLevel.h"

#include "core/PlayerScript.h"
#include "core/numbers/BigNumberFastPaths.h"
#include "core/save/RecordRepair.h"
#include "ui/UIManager.h"

#include <cmath>
#include <cstdio>

// Whole-number division makes the result always higher than the level: 9 gives 10, 10 gives 25,
// and 25 gives 50 rather than itself.
int NextLevel::NextMilestone(int level) { return level < 10 ? 10 : (level / 25 + 1) * 25; }

namespace {

int LevelOf(PlayerScript& player, int row) { return row == 0 ? player.tapLevel : player.PetLevel(row - 1); }

} // namespace

std::string NextLevel::Gain(PlayerScript& player, UIManager& ui, int row, int levels)
{
    const int level = LevelOf(player, row);
    // An empty text means there is no gain to show: no levels asked for, or more than the ceiling
    // allows.
    if (levels < 1 || level + levels > RecordRepair::LevelCeiling)
        return {};
    std::array<float, 2> now, after;
    if (row == 0) {
        now = { player.tapDamage, static_cast<float>(player.tapDamageDecimals) };
        after = player.BitePowerAt(level + levels);
    } else {
        const auto pet = static_cast<std::size_t>(row - 1);
        now = { player.petDPS[pet] * player.chiefPetMultiplier, static_cast<float>(player.petDPSDecimals[pet]) };
        after = player.PetBPSAt(row - 1, level + levels);
        after[0] *= player.chiefPetMultiplier;
    }
    const auto& gain = player.numbers.AddOrSubtractNumbers(after[0], after[1], now[0], now[1], false, false);
    std::string text = "+" + ui.FormatNumbers(gain[0], static_cast<int>(gain[1]));
    text.append(row == 0 ? " bp" : " bps");
    return text;
}

std::string NextLevel::Milestone(PlayerScript& player, int row)
{
    const int level = LevelOf(player, row);
    if (row > 0 && level == 0)
        return "New pet!";
    const int milestone = NextMilestone(level);
    if (milestone > RecordRepair::LevelCeiling)
        return {};
    char text[48];
    // %g drops trailing zeros, so a factor of 2 reads "2X" and 1.5 reads "1.5X".
    std::snprintf(text, sizeof text, "Lv %d: %gX", milestone, static_cast<double>(player.MilestoneFactor(milestone, row == 0)));
    return text;
}
