/*
 * Checks how bite level turns into level bonus, Bite Power and the price of the next level, and
 * how a purchase reaches the record, the HUD and the upgrade row. Large values are held as a
 * mantissa and a count of thousands, so a test has to read both halves together. The formula tests
 * set a level directly and recalculate, while the purchase tests hand out Koins and call
 * UpgradeTapDamage. Levels near the float limit are compared through logarithms, where a factor
 * becomes a plain difference.
 */
#include "core/GameFixture.h"

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"

#include "ui/UpgradeButtonScript.h"

#include <cfloat>
#include <cmath>

namespace {

class BitePower : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Start();
    }

    // Jumps to a level without paying. The recalculation has to follow the assignment, because
    // bonus, power and price are read as stored results.
    void AtLevel(int level)
    {
        player()->tapLevel = level;
        player()->CalculateTapDamage();
    }
    // The amount is mantissa times 1000 to the exponent: (12, 0) is 12 Koins and (9999, 30) is
    // 9999 followed by 90 zeros.
    void GiveKoins(float mantissa, int exponent)
    {
        player()->coins = mantissa;
        player()->coinsDecimals = exponent;
    }
};

TEST_F(BitePower, LevelBonusPowerAndPriceByLevel)
{
    struct Case {
        int level;
        float bonus;
        int bonusExponent;
        float power;
        int powerExponent;
        float price; // the whole part, or the value to two decimals when `priceExponent` > 0
        int priceExponent;
    };
    // Power is (level + 1) times the bonus, cut to its whole part: level 10 gives 11 * 1.5 = 16.5,
    // kept as 16. At level 200 the bonus is 1.40625 thousand, so 201 * 1.40625 = 282.66 is kept as
    // 282 with exponent 1.
    const Case cases[] = {
        { 0, 1, 0, 1, 0, 5, 0 },
        { 1, 1, 0, 2, 0, 6, 0 },
        { 9, 1, 0, 10, 0, 25, 0 },
        { 10, 1.5f, 0, 16, 0, 29, 0 },
        { 24, 1.5f, 0, 37, 0, 126, 0 },
        { 25, 3, 0, 78, 0, 135, 0 },
        { 50, 6, 0, 306, 0, 736, 0 },
        { 75, 12, 0, 912, 0, 3996, 0 },
        { 100, 30, 0, 3030, 0, 21.69f, 1 },
        { 200, 1.40625f, 1, 282, 1, 18.82f, 2 },
    };
    for (const auto& c : cases) {
        AtLevel(c.level);
        EXPECT_FLOAT_EQ(player()->tapLevelBonus, c.bonus) << "level " << c.level;
        EXPECT_EQ(player()->tapLevelBonusDecimals, c.bonusExponent) << "level " << c.level;
        EXPECT_FLOAT_EQ(player()->tapDamage, c.power) << "level " << c.level;
        EXPECT_EQ(player()->tapDamageDecimals, c.powerExponent) << "level " << c.level;
        if (c.priceExponent == 0)
            EXPECT_FLOAT_EQ(player()->tapLevelUpCost, c.price) << "level " << c.level;
        else
            EXPECT_NEAR(player()->tapLevelUpCost, c.price, 0.01f) << "level " << c.level;
        EXPECT_EQ(player()->tapLevelUpCostDecimals, c.priceExponent) << "level " << c.level;
    }
}

TEST_F(BitePower, PriceIsContinuousAcrossTheSplit)
{
    struct Case {
        int level;
        float price;
        int exponent;
    };
    // At level 1300 the price is 3952 * 1000^12, about 4e39, which no single float can hold. Each
    // pair of neighbouring levels must differ by the usual step of about 7 percent (4228 / 3952 =
    // 1.07), so a jump where the calculation is split would show.
    const Case cases[] = { { 1300, 3952, 12 }, { 1301, 4228, 12 }, { 2600, 624, 25 }, { 2601, 668, 25 } };
    for (const auto& c : cases) {
        AtLevel(c.level);
        EXPECT_FLOAT_EQ(player()->tapLevelUpCost, c.price) << "level " << c.level;
        EXPECT_EQ(player()->tapLevelUpCostDecimals, c.exponent) << "level " << c.level;
    }
}

TEST_F(BitePower, WishAndAffinityMultiplyBitePower)
{
    // Level 4 has a base of 5, and 5 * 1.2 = 6. At level 0 the product 1.2 is cut back to 1, so a
    // small Wish bonus is not visible there.
    record().ascensionBonus = 1.2f;
    AtLevel(4);
    EXPECT_FLOAT_EQ(player()->tapDamage, 6);
    AtLevel(0);
    EXPECT_FLOAT_EQ(player()->tapDamage, 1);

    record().ascensionBonus = 1;
    player()->affinitieMultiplier = 1.5f;
    AtLevel(9);
    EXPECT_FLOAT_EQ(player()->tapDamage, 15);
}

// From bite level 1700 (pet level 3175) the float bonus would overflow: it carries
// its own thousands exponent instead, and keeps growing by its factor per block.
TEST_F(BitePower, LevelBonusBeyondTheFloatRangeStaysFinite)
{
    // Gives log10 of the full value, so bonuses with different exponents can be compared: a factor
    // of 4 between two blocks is a difference of about 0.602.
    auto value = [](std::array<float, 2> b) { return std::log10(static_cast<double>(b[0])) + 3 * b[1]; };
    const struct {
        int before, after;
        bool tap;
        double factor;
    } cases[] = {
        { 1675, 1700, true, 4 },
        { 1700, 1725, true, 4 },
        { 3150, 3175, false, 2 },
        { 3175, 3200, false, 2 },
    };
    for (const auto& c : cases) {
        auto before = player()->CalculateLevelBonus(c.before, c.tap);
        auto after = player()->CalculateLevelBonus(c.after, c.tap);
        ASSERT_TRUE(std::isfinite(after[0])) << c.after;
        // The mantissa must come back small once the bonus carries its own exponent, which leaves
        // room for the multiplications that follow.
        EXPECT_LE(after[0], 1000.0f) << c.after;
        EXPECT_NEAR(value(after) - value(before), std::log10(c.factor), 1e-4) << c.after;
    }
    // Below the edge the bonus is the plain float form, divided once.
    auto edge = player()->CalculateLevelBonus(1699, true);
    EXPECT_EQ(edge[1], 1);
    EXPECT_GT(edge[0], 1e34f);

    AtLevel(5000);
    EXPECT_TRUE(std::isfinite(player()->tapDamage));
    // A float ends near 3.4e38, which is 340 with exponent 12, so an exponent above 13 proves that
    // the power went past that range.
    EXPECT_GT(player()->tapDamageDecimals, 13);
}

// The Wish bonus and the affinity multiply a level bonus that is already close to the
// float range below level 1700; Bite Power must stay finite and keep growing with
// every level, with and without them.
TEST_F(BitePower, HighLevelsTimesWishAndAffinityStayFiniteAndGrow)
{
    auto value = [this] { return std::log10(static_cast<double>(player()->tapDamage)) + 3.0 * player()->tapDamageDecimals; };
    // The levels crowd around the block edges at 1675, 1700 and 1725 and must stay in ascending
    // order, because each power is compared with the one before.
    const int levels[] = { 1650, 1674, 1675, 1698, 1699, 1700, 1701, 1724, 1725, 2000, 5000, 20000 };
    const struct {
        float wish;
        SquadMember member; // location 1 favours EMBER
    } bonuses[] = {
        { 1.0f, SquadMember::BISCUIT },
        { 1.2f, SquadMember::BISCUIT },
        { 1.0f, SquadMember::EMBER },
        { 5.0f, SquadMember::EMBER }, // twenty Wishes
    };
    record().zoneNumber = 1;
    for (const auto& b : bonuses) {
        record().ascensionBonus = b.wish;
        player()->currentSquad = b.member;
        double previous = -1;
        for (int level : levels) {
            player()->tapLevel = level;
            // Affinities must refresh both the multiplier and the power here, since the level and
            // squad member were just set by hand and tapDamage is read next.
            player()->Affinities();
            const auto what = ::testing::Message() << "level " << level << " wish " << b.wish << " squad " << static_cast<int>(b.member);
            ASSERT_TRUE(std::isfinite(player()->tapDamage)) << what;
            EXPECT_GE(player()->tapDamage, 10.0f) << what;
            EXPECT_LE(player()->tapDamage, 10000.0f) << what;
            EXPECT_GT(value(), previous) << what;
            previous = value();

            // The multiplier is taken before the squad member changes. The same level is then
            // calculated without bonuses, and the gap between the two logarithms must equal the
            // combined factor.
            const float factor = b.wish * player()->affinitieMultiplier;
            record().ascensionBonus = 1;
            player()->currentSquad = SquadMember::BISCUIT;
            player()->Affinities();
            // Both sides are floored at a mantissa of at least 10: each loses under a tenth.
            EXPECT_NEAR(previous - value(), std::log10(static_cast<double>(factor)), std::log10(1.1)) << what;
            // Put the bonuses back, or the next level would be measured without them and the
            // growth check would compare unlike values.
            record().ascensionBonus = b.wish;
            player()->currentSquad = b.member;
        }
    }
}

TEST_F(BitePower, BuyingALevelPaysAndShowsIt)
{
    // The first level costs 5, so 12 Koins leave 7, and the row must already show the next price,
    // 6.
    GiveKoins(12, 0);
    player()->UpgradeTapDamage();
    EXPECT_EQ(player()->tapLevel, 1);
    EXPECT_EQ(record().tapLevel, 1);
    EXPECT_FLOAT_EQ(player()->coins, 7);
    EXPECT_FLOAT_EQ(record().coins, 7);
    EXPECT_EQ(ui()->coinsText->text(), "7");
    EXPECT_EQ(ui()->tapDmgTotalText->text(), "2");
    auto* row = ui()->upgradeButtonsScripts[0];
    EXPECT_EQ(row->levelNumb->text(), "01");
    EXPECT_EQ(row->damageStrenght->text(), "2 bp");
    EXPECT_EQ(row->costToUpgrade->text(), "6");
    EXPECT_TRUE(row->bought);
    EXPECT_TRUE(row->anim->WasTriggered("Upgrade"));
}

TEST_F(BitePower, TooFewKoinsChangeNothingButRefreshTheRows)
{
    // One Koin short of the first price of 5. The refused purchase must still clear the row's
    // outdated affordable look.
    GiveKoins(4, 0);
    ui()->upgradeButtonsScripts[0]->UpdateButton(true); // a stale look
    player()->UpgradeTapDamage();
    EXPECT_EQ(player()->tapLevel, 0);
    EXPECT_FLOAT_EQ(player()->coins, 4);
    EXPECT_FALSE(ui()->upgradeButtonsScripts[0]->Available());
}

TEST_F(BitePower, MilestonesShowTheirFactorAndHoldTheRow)
{
    struct Case {
        int newLevel;
        const char* shown; // empty: a plain upgrade
    };
    panels()->BottomPanels(0); // the list is open: a closed row has nothing to hold
    scene->Tick();
    // The text is the step between neighbouring bonuses, not the total: at level 100 the bonus
    // goes from 12 to 30, shown as 2.5X. Level 11 follows a milestone to prove that a plain
    // upgrade shows none.
    const Case cases[] = { { 10, "1.5X" }, { 11, "" }, { 75, "2X" }, { 100, "2.5X" }, { 175, "2.5X" }, { 200, "3X" }, { 275, "3X" }, { 300, "4X" } };
    auto* row = ui()->upgradeButtonsScripts[0];
    for (const auto& c : cases) {
        // Start one level below, so that the single purchase lands exactly on the level under
        // test.
        AtLevel(c.newLevel - 1);
        GiveKoins(9999, 30);
        // Triggers and text left from the previous case would otherwise be mistaken for the result
        // of this purchase.
        row->anim->ClearRecentTriggers();
        row->milestoneMultiplierText->SetText("");
        player()->UpgradeTapDamage();
        ASSERT_EQ(player()->tapLevel, c.newLevel);
        const bool milestone = *c.shown != 0;
        EXPECT_EQ(row->anim->WasTriggered("Milestone"), milestone) << c.newLevel;
        EXPECT_EQ(row->anim->WasTriggered("Upgrade"), !milestone) << c.newLevel;
        EXPECT_EQ(row->milestoneMultiplierText->text(), c.shown) << c.newLevel;
        EXPECT_EQ(row->stopForMilestone, milestone) << c.newLevel;
        Seconds(1.1f);
        EXPECT_FALSE(row->stopForMilestone);
        EXPECT_TRUE(row->Available()) << "affordable again after the hold";
    }
}

} // namespace
