/*
 * Checks the pets' economy on a started game: base tables, BPS, level costs, buying, milestones,
 * the favourite and the damage tick. Large amounts are pairs of a mantissa and a count of
 * thousands, so 30 with 1 means 30000. Levels live in the saved record, and CalculateDPSDamage
 * turns a pet's level into its BPS, its next cost and its share of the total. Tests that write a
 * level directly therefore call it before reading those values, while UpgradeDPSDamage goes
 * through a purchase with Koins.
 */
#include "core/GameFixture.h"

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "ui/UpgradeButtonScript.h"

namespace {

// Pets are numbered from 0 in the player's arrays but from 1 in the upgrade rows and in
// favoritePet, so pet 0 is row 1 and favourite 1.
class Pets : public GameFixture {
protected:
    // Starts the game before each test, so the bodies can use player(), ui() and record() straight
    // away.
    void SetUp() override
    {
        GameFixture::SetUp();
        Start();
    }
    void GiveKoins(float mantissa, int exponent)
    {
        // Sets the balance as mantissa x 1000^exponent without reducing it or telling the list:
        // 9999 with 5 is 9999 x 10^15. A test that needs the rows refreshed calls UpdateCoins
        // itself.
        player()->coins = mantissa;
        player()->coinsDecimals = exponent;
    }
    // Pet i with a plain base BPS, at a level, recomputed into the total.
    void PetAt(int i, int level, float baseBPS = 1)
    {
        // Replaces the table's base value, so the expected numbers don't depend on the game's
        // balance data.
        player()->petBaseDPS[static_cast<std::size_t>(i)] = baseBPS;
        player()->petBaseDPSDecimals[static_cast<std::size_t>(i)] = 0;
        (*player()->petLevels)[static_cast<std::size_t>(i)] = level;
        // Until this runs, the new level and base have no effect on the pet's BPS or on the total.
        player()->CalculateDPSDamage(i, false);
    }
    // Row n sells pet n - 1; row 0 comes before the pets' rows.
    UpgradeButtonScript* row(int n) { return ui()->upgradeButtonsScripts[static_cast<std::size_t>(n)]; }
};

TEST_F(Pets, BaseTablesBecomeBigNumbers)
{
    // A value is divided by 1000 while it is above 10000. 10000 itself stays whole, 10000.5
    // becomes 10.0005 with 1, and 2.5e9 takes two divisions to reach 2500.
    player()->petBaseCostsD = { 10000, 10000.5, 2.5e9 };
    player()->petBaseDPSD = { 1, 2 };
    player()->InitEconomy();
    EXPECT_FLOAT_EQ(player()->petBaseCosts[0], 10000);
    EXPECT_EQ(player()->petBaseCostsDecimals[0], 0);
    EXPECT_FLOAT_EQ(player()->petBaseCosts[1], 10.0005f);
    EXPECT_EQ(player()->petBaseCostsDecimals[1], 1);
    EXPECT_FLOAT_EQ(player()->petBaseCosts[2], 2500);
    EXPECT_EQ(player()->petBaseCostsDecimals[2], 2);
    // A short table leaves the rest free and without BPS.
    EXPECT_EQ(player()->petBaseCosts[3], 0);
    EXPECT_EQ(player()->petBaseDPS[2], 0);
    // The conversion writes back: a second run finds the reduced values.
    EXPECT_DOUBLE_EQ(player()->petBaseCostsD[2], 2500);
}

// BPS is level x base, doubled at each milestone reached, then multiplied by the bonuses. Level 25
// has passed 10 and 25, giving 25 x 2 x 2 = 100; level 50 has passed three, giving 50 x 8 = 400.
// In the last case 10 x 10 x 2 = 200, times 1.2 for the Wish, 1.5 for training and 2 for the
// boost, makes 720.
TEST_F(Pets, BpsFollowsLevelWishTrainingAndBoost)
{
    struct Case {
        const char* what;
        int level;
        float baseBPS;
        float wish;
        bool trained;
        int boost;
        float bps;
    };
    const Case cases[] = {
        { "not bought", 0, 1, 1, false, 1, 0 },
        { "level 9, before the first milestone", 9, 1, 1, false, 1, 9 },
        { "level 10 doubles", 10, 1, 1, false, 1, 20 },
        { "level 25 with base 1", 25, 1, 1, false, 1, 100 },
        { "level 50", 50, 1, 1, false, 1, 400 },
        { "trained, one Wish, BPS boost: x3.6", 10, 10, 1.2f, true, 2, 720 },
    };
    for (const auto& c : cases) {
        record().ascensionBonus = c.wish;
        record().trainedPets[0] = c.trained;
        player()->petsBoostBonus = c.boost;
        player()->petsDPSTotal = 0; // the removal of the old share is not rounded: start clean
        player()->petDPS[0] = 0;
        PetAt(0, c.level, c.baseBPS);
        EXPECT_FLOAT_EQ(player()->petDPS[0], c.bps) << c.what;
        EXPECT_EQ(player()->petDPSDecimals[0], 0) << c.what;
        // The chief pet's factor goes on the share in the total.
        EXPECT_FLOAT_EQ(player()->petsDPSTotal, std::floor(c.bps * 1.5f)) << c.what;
    }
}

TEST_F(Pets, TheTotalReplacesAPetsShareOnEveryChange)
{
    PetAt(0, 10);     // 20, share 30
    PetAt(1, 10, 10); // 200, share 300
    EXPECT_FLOAT_EQ(player()->petsDPSTotal, 330);
    // The old share must come out before the new one goes in: 330 - 30 + 150 = 450. Adding alone
    // would give 480.
    PetAt(0, 25); // 100, share 150
    EXPECT_FLOAT_EQ(player()->petsDPSTotal, 450);
}

// Builds the total by many small replacements, then compares it with the one computed afresh on
// restart. Any drift from rounding over the 120 purchases would show as a difference.
TEST_F(Pets, TheTotalIsTheSumOfTheSharesAcrossARestart)
{
    // Bought from the rows of the upgrade list, level by level, two pets in turn.
    Seconds(3); // the intro story slides away
    // 10^90 Koins, so that no purchase fails for lack of money.
    player()->AddCoins(1, 30);
    auto buy = [this](int n) {
        const int before = player()->PetLevel(n - 1);
        // Tries up to three times, because a tap can be lost when the list closes or the row is
        // held. It stops as soon as the level changes.
        for (int attempt = 0; attempt < 3 && player()->PetLevel(n - 1) == before; ++attempt) {
            // The flying gift closes the list when it comes by; the player opens it again.
            if (panels()->lastPanelSelected != 0) {
                scene->Tap(*ui()->gameObject().Parent()->Find("HUD/BottomMenu/Tabs/Tab0"));
                Seconds(1);
            }
            // A new pet's reveal and a milestone hold the rows for a moment.
            for (int frame = 0; frame < 90 && !row(n)->btn->interactable; ++frame)
                scene->Tick();
            scene->Tap(row(n)->btn->gameObject());
        }
        // Demands exactly one level more, so a tap that bought two would fail as well.
        return player()->PetLevel(n - 1) == before + 1;
    };
    for (int level = 1; level <= 60; ++level)
        for (int n : { 1, 2 })
            ASSERT_TRUE(buy(n)) << "row " << n << " to level " << level;
    // Kept from before the restart and compared exactly below, without the tolerance of a float
    // comparison.
    const float total = player()->petsDPSTotal;
    const int totalDecimals = player()->petsDPSTotalDecimals;
    const std::string shown = ui()->dpsDmgTotalText->text();

    Restart();
    EXPECT_EQ(player()->PetLevel(1), 60);
    EXPECT_EQ(player()->petsDPSTotal, total);
    EXPECT_EQ(player()->petsDPSTotalDecimals, totalDecimals);
    EXPECT_EQ(ui()->dpsDmgTotalText->text(), shown);
}

// The growth factor is 1.07^level. 1.07^1300 is about 1.58 x 10^38, close below the largest float
// of about 3.4 x 10^38, so higher levels are built from pieces of 1300 levels and a remainder.
TEST_F(Pets, CostGrowsBySevenPercentAndSplitsAtLevel1300)
{
    auto g0 = player()->LevelUpGrowth(0);
    EXPECT_EQ(g0[0], 1);
    EXPECT_EQ(g0[1], 0);
    auto g1300 = player()->LevelUpGrowth(1300);
    EXPECT_NEAR(g1300[0], 158.1f, 0.05f);
    EXPECT_EQ(g1300[1], 12);
    auto g1301 = player()->LevelUpGrowth(1301);
    // 1301 is one full piece times 1.07 for the remaining level; the exponent stays at 12.
    EXPECT_NEAR(g1301[0], 158.09239f * 1.07f, 0.01f);
    EXPECT_EQ(g1301[1], 12);
    // Two pieces of 1.07^1300 make exponent 24 before the mantissa is reduced.
    auto g2601 = player()->LevelUpGrowth(2601);
    // 2601 is 2 x 1300 + 1. The product of the mantissas is about 26742, above 10000, so it is
    // divided by 1000 and the exponent rises from 24 to 25.
    EXPECT_NEAR(g2601[0], 158.09239f * 158.09239f * 1.07f / 1000, 0.01f);
    EXPECT_EQ(g2601[1], 25);

    // Level 0 to 1 costs exactly the base price.
    (*player()->petLevels)[4] = 0;
    // Refreshes the cost after the direct write. The growth at level 0 is exactly 1, which is why
    // the price can be compared without tolerance.
    player()->CalculateDPSDamage(4, false);
    EXPECT_EQ(player()->petLevelUpCost[4], player()->petBaseCosts[4]);
    EXPECT_EQ(player()->petLevelUpCostDecimals[4], player()->petBaseCostsDecimals[4]);
}

TEST_F(Pets, BuyingTheFirstPetMakesItTheFavourite)
{
    // Gives exactly the price: an equal balance is enough to buy, and nothing remains afterwards.
    GiveKoins(player()->petLevelUpCost[0], 0);
    player()->UpgradeDPSDamage(0);
    EXPECT_EQ(record().petsLevels[0], 1);
    EXPECT_FLOAT_EQ(player()->coins, 0);
    EXPECT_EQ(record().favoritePet, 1);
    EXPECT_TRUE(row(1)->star->ActiveSelf());
    EXPECT_TRUE(ui()->favoritePetAnim->WasTriggered("Enter"));
    EXPECT_TRUE(row(1)->bought);
    EXPECT_FALSE(row(2)->Locked()) << "owning pet 1 unlocks row 2";
    EXPECT_TRUE(row(3)->Locked());
    EXPECT_EQ(ui()->dpsDmgTotalText->text(), "1");
}

TEST_F(Pets, BuyingAnotherPetShowsTheRevealAndFreezesTheList)
{
    (*player()->petLevels)[0] = 1;
    // Pet 0 must be owned first, since a row stays locked until the pet before it is bought.
    player()->CalculateDPSDamage(0, false);
    GiveKoins(9999, 5);
    player()->UpgradeDPSDamage(1);
    EXPECT_EQ(record().petsLevels[1], 1);
    EXPECT_TRUE(ui()->newPetAnim->WasTriggered("New"));
    EXPECT_EQ(ui()->newPetImage->emoji, ui()->petImages[1]);
    EXPECT_TRUE(player()->anims[2]->WasTriggered("Eyes"));
    EXPECT_EQ(player()->anims[2]->GetLayerWeight(1), 1);
    EXPECT_EQ(record().favoritePet, 0) << "only the first pet becomes the favourite";

    // Frozen for 1.2 s whatever the Koins do.
    Seconds(0.5f);
    // A Koin update normally decides which rows are available; calling it here shows that it can't
    // lift the freeze early.
    ui()->UpdateCoins(player()->coins, player()->coinsDecimals);
    EXPECT_FALSE(row(0)->Available());
    EXPECT_FALSE(row(1)->favPetButton->interactable);
    // 0.5 + 0.8 = 1.3 seconds, just past the 1.2 of the freeze.
    Seconds(0.8f);
    EXPECT_TRUE(row(0)->Available());
    EXPECT_TRUE(row(1)->favPetButton->interactable);
    // The look at the new pet ends with its animation.
    EXPECT_EQ(player()->anims[2]->GetLayerWeight(1), 0);
}

TEST_F(Pets, MilestonesAtTenAndEveryTwentyFive)
{
    struct Case {
        int newLevel;
        bool milestone;
    };
    const Case cases[] = { { 10, true }, { 11, false }, { 25, true }, { 26, false }, { 50, true } };
    for (const auto& c : cases) {
        (*player()->petLevels)[0] = c.newLevel - 1;
        // Starts one level below the wanted one, so that the purchase itself crosses to newLevel.
        player()->CalculateDPSDamage(0, false);
        GiveKoins(9999, 20);
        // Drops the triggers left by the previous case, which would otherwise count for this one.
        row(1)->anim->ClearRecentTriggers();
        player()->UpgradeDPSDamage(0);
        EXPECT_EQ(row(1)->anim->WasTriggered("Milestone"), c.milestone) << c.newLevel;
        // A purchase fires one of the two animations, not both: the milestone takes the place of
        // the ordinary upgrade.
        EXPECT_EQ(row(1)->anim->WasTriggered("Upgrade"), !c.milestone) << c.newLevel;
        if (c.milestone) {
            EXPECT_EQ(row(1)->milestoneMultiplierText->text(), "2X");
        }
        Seconds(1.1f);
    }
}

TEST_F(Pets, TooFewKoinsBuyNothing)
{
    // One Koin short of the price, the closest balance in whole Koins that must be refused.
    // Neither the level nor the Koins may change.
    GiveKoins(player()->petLevelUpCost[0] - 1, 0);
    player()->UpgradeDPSDamage(0);
    EXPECT_EQ(record().petsLevels[0], 0);
    EXPECT_FLOAT_EQ(player()->coins, player()->petLevelUpCost[0] - 1);
}

// Walks through the three changes, each with its own animation: none to pet 1 is Enter, pet 1 to
// pet 2 is Exit, and pet 2 to none is UnselectExit.
TEST_F(Pets, TheFavouriteStarToggles)
{
    for (int n : { 1, 2 }) {
        (*player()->petLevels)[static_cast<std::size_t>(n - 1)] = 1;
        player()->CalculateDPSDamage(n - 1, false);
    }
    row(1)->favPetButton->Click();
    EXPECT_EQ(record().favoritePet, 1);
    EXPECT_TRUE(ui()->favoritePetAnim->WasTriggered("Enter"));
    row(2)->favPetButton->Click();
    EXPECT_EQ(record().favoritePet, 2);
    EXPECT_TRUE(ui()->favoritePetAnim->WasTriggered("Exit"));
    EXPECT_FALSE(row(1)->star->ActiveSelf());
    EXPECT_TRUE(row(2)->star->ActiveSelf());
    // The picture is checked only after a second, which leaves time for the old favourite's exit.
    Seconds(1);
    EXPECT_EQ(ui()->favoritePetImage->emoji, ui()->petImages[1]);
    // Clicking the star of the present favourite clears the choice, and the record goes back to 0.
    row(2)->favPetButton->Click();
    EXPECT_EQ(record().favoritePet, 0);
    EXPECT_TRUE(ui()->favoritePetAnim->WasTriggered("UnselectExit"));
    EXPECT_FALSE(row(2)->star->ActiveSelf());
}

TEST_F(Pets, TheDamageTickDealsATenthOfBpsTenTimesASecond)
{
    // Five million health, so that one second of damage comes nowhere near killing the enemy.
    enemy()->health = enemy()->maxHealth = 5000;
    enemy()->healthDecimals = enemy()->maxHealthDecimals = 1;
    // No pets: the tick never runs.
    Seconds(1);
    EXPECT_EQ(player()->dpsTimer, 0);
    EXPECT_FLOAT_EQ(enemy()->health, 5000);

    // 10 x 1000, doubled at level 10, is 20000; the factor 1.5 makes 30000, held as 30 with 1
    // because it is above 10000.
    PetAt(0, 10, 1000); // 20000 BPS, 30000 with the chief pet's factor
    ASSERT_FLOAT_EQ(player()->petsDPSTotal, 30);
    ASSERT_EQ(player()->petsDPSTotalDecimals, 1);
    int ticks = 0;
    float health = enemy()->health;
    for (int frame = 0; frame < 30; ++frame) { // one second at 30 frames a second
        scene->engine().Tick(1.0f / 30);
        // A tick is recognised by a fall in health. Each fall must be 3, so two ticks falling in
        // one frame would fail the check.
        if (enemy()->health < health) {
            EXPECT_NEAR(health - enemy()->health, 3, 1e-3) << "a tenth of 30K, in thousands";
            health = enemy()->health;
            ++ticks;
        }
    }
    // A tick is due about every third frame. Rounding in the summed frame times can push the last
    // one past the end, so 9 is accepted besides 10.
    EXPECT_GE(ticks, 9);
    EXPECT_LE(ticks, 10);
}

TEST_F(Pets, QueriesOfTheUpgradeList)
{
    EXPECT_EQ(player()->GetNumberOfBoughtPets(), 0);
    GiveKoins(player()->petLevelUpCost[0], 0);
    EXPECT_TRUE(player()->NewPetToBuy());
    auto enabled = player()->GetButtonsEnabled();
    // 25 pets and the row before them. With the price of pet 0 in hand, rows 0 and 1 are enabled,
    // while row 2 still waits for pet 0 to be bought.
    ASSERT_EQ(enabled.size(), 26u);
    EXPECT_TRUE(enabled[0]);
    EXPECT_TRUE(enabled[1]);
    EXPECT_FALSE(enabled[2]);

    (*player()->petLevels)[0] = 3;
    (*player()->petLevels)[2] = 1; // a gap: only the run from pet 0 counts
    EXPECT_EQ(player()->GetNumberOfBoughtPets(), 1);
    for (int i = 0; i < 25; ++i)
        (*player()->petLevels)[static_cast<std::size_t>(i)] = 1;
    EXPECT_EQ(player()->GetNumberOfBoughtPets(), 25);
    // Once all 25 are owned there is no new pet left, whatever the balance.
    EXPECT_FALSE(player()->NewPetToBuy());
}

TEST_F(Pets, LevelsAreTheRecordsOwnArray)
{
    // The player points at the record's array instead of holding a copy, so a purchase is in the
    // record at once. Replacing either side with a separate array would break this.
    EXPECT_EQ(player()->petLevels, &record().petsLevels);
    GiveKoins(9999, 5);
    player()->UpgradeDPSDamage(0);
    EXPECT_EQ(record().petsLevels[0], 1);
    Restart();
    EXPECT_EQ(player()->PetLevel(0), 1);
    // The total is worked out again from the restored levels, so it must be above zero without a
    // new purchase.
    EXPECT_GT(player()->petsDPSTotal, 0);
}

} // namespace
