// PlayerScript's Bite Power: the level bonus with its milestones, the price of the
// next bite level, and buying one.
#include "core/PlayerScript.h"

#include "core/numbers/BigNumberFastPaths.h"
#include "core/save/SaveManager.h"
#include "services/AudioManager.h"
#include "services/InsightManager.h"
#include "ui/UIManager.h"
#include "core/save/RecordRepair.h"

#include <cfloat>
#include <cmath>

namespace {

// The bite's factor for its j-th full block of 25 levels.
float BiteBlockFactor(int j)
{
    // Blocks count from 0: the first three double the bite, the next four multiply it by 2.5, the
    // next four by 3, and later ones by 4.
    if (j <= 2)
        return 2.0f;
    if (j <= 6)
        return 2.5f;
    if (j <= 10)
        return 3.0f;
    return 4.0f;
}

float FloatPower(float base, int exponent)
{
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

} // namespace

std::array<float, 2> PlayerScript::CalculateLevelBonus(int level, bool tap) const
{
    // The result is a pair: a number and how many times it is to be multiplied by 1000. The bonus
    // changes only at level 10 and at multiples of 25.
    if (level < 10)
        return { 1, 0 };
    if (level < 25)
        return { tap ? 1.5f : 2.0f, 0 };

    // Each full block multiplies the starting bonus once more: a bite at level 50 has two blocks
    // and gets 1.5 x 2 x 2 = 6.
    float bonus = tap ? 1.5f : 2.0f;
    int exponent = 0;
    const int blocks = level / 25;
    for (int j = 0; j < blocks; ++j) {
        const float factor = tap ? BiteBlockFactor(j) : 2.0f;
        // From bite level 1700 (pet level 3175) the bonus would leave the float range;
        // from there on it carries a thousands exponent of its own.
        if (bonus > FLT_MAX / factor) {
            // Dividing before the multiplication keeps the product finite; the exponent remembers
            // the thousand taken out.
            bonus /= 1000.0f;
            exponent += 1;
        }
        bonus *= factor;
    }
    if (exponent == 0) {
        // Only one thousand is taken out here, so the first value can stay above 1000: bite level
        // 200 gives 1406.25 as { 1.40625, 1 }, but level 375 gives 9,720,000 as { 9720, 1 }.
        if (bonus > 1000.0f)
            return { bonus / 1000.0f, 1 };
        return { bonus, 0 };
    }
    while (bonus > 1000.0f) {
        bonus /= 1000.0f;
        exponent += 1;
    }
    return { bonus, static_cast<float>(exponent) };
}

std::array<float, 2> PlayerScript::LevelUpGrowth(int level)
{
    auto reduce = [](float& mantissa, float& exponent) {
        while (mantissa > 1000.0f) {
            mantissa /= 1000.0f;
            exponent += 1.0f;
        }
    };
    // The growth is 1.07 to the power of the level. At 1300 that is about 1.58e38, still below the
    // float limit of about 3.4e38, so up to here it can be computed directly.
    if (level <= 1300) {
        float g = FloatPower(1.07f, level);
        float e = 0;
        reduce(g, e);
        return { g, e };
    }
    // Splits the level into q blocks of 1300 and a rest r from 1 to 1300, so level 2000 gives q =
    // 1 and r = 700. One block is worth 1.07^1300, about 158.09 x 10^36, hence the base below and
    // the 12 thousands for each block.
    const int q = (level - 1301) / 1300 + 1;
    const int r = (level - 1301) % 1300 + 1;
    float a = FloatPower(158.09239f, q);
    float aExponent = 12.0f * static_cast<float>(q);
    reduce(a, aExponent);
    float b = FloatPower(1.07f, r);
    float bExponent = 0;
    reduce(b, bExponent);
    auto p = numbers.MultiplyNumbers(a, aExponent, b, bExponent, true, false);
    float m = p[0];
    float e = p[1];
    reduce(m, e);
    return { m, e };
}

float PlayerScript::MilestoneFactor(int level, bool tap) const
{
    // Compares the bonus with that of the level before, including any change of exponent. At bite
    // level 200 this is 1.40625 / 468.75 x 1000 = 3. Rounding to two decimals removes float noise.
    const auto at = CalculateLevelBonus(level, tap);
    const auto before = CalculateLevelBonus(level - 1, tap);
    const double factor = static_cast<double>(at[0]) / static_cast<double>(before[0]) * std::pow(1000.0, static_cast<double>(at[1] - before[1]));
    return static_cast<float>(std::round(factor * 100) / 100);
}

void PlayerScript::CalculateTapDamage()
{
    // Everything derived from the bite level is rebuilt here, so this has to run after each change
    // of tapLevel. Without a save manager the wish factor counts as 1.
    auto bonus = CalculateLevelBonus(tapLevel, true);
    tapLevelBonus = bonus[0];
    tapLevelBonusDecimals = static_cast<int>(bonus[1]);

    const float wish = saveManager ? saveManager->State().ascensionBonus : 1.0f;
    tapDamageCalculation = { static_cast<float>(tapLevel + 1), wish, affinitieMultiplier };
    auto damage = BitePowerAt(tapLevel);
    tapDamage = damage[0];
    tapDamageDecimals = static_cast<int>(damage[1]);

    auto price = TapLevelUpCostAt(tapLevel);
    tapLevelUpCost = price[0];
    tapLevelUpCostDecimals = static_cast<int>(price[1]);

    if (uiManager)
        uiManager->UpdateLevelingUpButton(0, tapLevel, tapDamage, tapDamageDecimals, tapLevelUpCost, tapLevelUpCostDecimals);
}

std::array<float, 2> PlayerScript::BitePowerAt(int level)
{
    // Bite power is (level + 1) x wish x affinity x level bonus. With wish and affinity at 1,
    // level 25 works out as 26 x 3 = 78.
    const auto bonus = CalculateLevelBonus(level, true);
    const float wish = saveManager ? saveManager->State().ascensionBonus : 1.0f;
    const std::array<float, 3> factorList = { static_cast<float>(level + 1), wish, affinitieMultiplier };
    const auto factors = numbers.MultiplyNumbers(std::span<const float>(factorList), false);
    const auto& damage = numbers.MultiplyNumbers(factors[0], factors[1], bonus[0], bonus[1], true, true);
    return { damage[0], damage[1] };
}

std::array<float, 2> PlayerScript::TapLevelUpCostAt(int level)
{
    // The price is this factor times the growth. The factor climbs from 5 at level 0 to 25 at
    // level 20 and then stays, leaving only the 7 % growth per level.
    const float n = static_cast<float>(std::min(level + 5, 25));
    auto growth = LevelUpGrowth(level);
    return numbers.MultiplyNumbers(n, 0, growth[0], growth[1], true, true);
}

void PlayerScript::UpgradeTapDamage()
{
    // At the ceiling the level stays: a next start would cut anything above it.
    if (tapLevel >= RecordRepair::LevelCeiling || !IsAtLeast(coins, coinsDecimals, tapLevelUpCost, tapLevelUpCostDecimals)) {
        uiManager->UpdateButtons();
        return;
    }
    // The price must be taken off before CalculateTapDamage runs, because that replaces
    // tapLevelUpCost with the price of the following level.
    auto left = numbers.AddOrSubtractNumbers(coins, static_cast<float>(coinsDecimals), tapLevelUpCost,
        static_cast<float>(tapLevelUpCostDecimals), false, true);
    coins = left[0];
    coinsDecimals = static_cast<int>(left[1]);
    tapLevel += 1;
    auto& record = saveManager->State();
    record.tapLevel = tapLevel;
    CalculateTapDamage();

    // These are the same steps at which CalculateLevelBonus changes; the two must be kept in line,
    // or a milestone would be announced without a bonus.
    if (tapLevel == 10 || tapLevel % 25 == 0) {
        if (auto* audio = AudioManager::Instance)
            audio->PlaySound(audio->milestoneEvolution);
        if (tapLevel != 10)
            if (auto* insight = InsightManager::Instance)
                insight->UpgradeMilestoneUsed(1);
        // What the bonus really does here: at level 10 it grows by half, not twofold.
        uiManager->UpgradeMilestone(0, true, MilestoneFactor(tapLevel, true));
    } else {
        uiManager->UpgradeMilestone(0, false, 2);
        // The pitch climbs level by level and falls back after each milestone.
        if (auto* audio = AudioManager::Instance)
            audio->EvolutionPitch(tapLevel < 10 ? 0.8f + 0.05f * static_cast<float>(tapLevel % 10)
                                                : 0.8f + 0.015f * static_cast<float>(tapLevel % 25));
    }

    uiManager->UpdateCoins(coins, coinsDecimals);
    uiManager->UpdateTapDamage(tapDamage, tapDamageDecimals);
    // The record already has the new level but gets the remaining coins only here; a save taken in
    // between would hold the level without its payment.
    record.coins = coins;
    record.coinsDecimals = coinsDecimals;
}
