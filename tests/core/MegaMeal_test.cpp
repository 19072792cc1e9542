/*
 * Plays meals in a whole running game and checks what they leave in the record, the meal on the
 * table and the panels. Tests about Mega Meals share one path: start at the meal before it, eat
 * that, wait for the entering panel to finish, then win, fail, give up, pause or quit. Eating a
 * meal moves the counter on, except where a normal meal 50 or 1000 is repeated. Rewards reach the
 * Koins and Jewels some time after they are collected, so tests let the game run before comparing
 * them.
 */
#include "core/GameFixture.h"
#include "core/TapOnScreen.h"
#include "engine/Platform.h"
#include "platform/BuiltInAdService.h"

#include "core/rules/MealFormulas.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Text.h"

namespace {

class Meals : public GameFixture {
protected:
    // Puts the player at `meal` of the record's location and restarts there.
    void StartAt(int meal)
    {
        // The record belongs to a running game, so one is started first; the restart then builds
        // the table from the changed numbers.
        Start();
        record().mealNumb = meal;
        // Locations hold 50 meals and count from 1: meal 49 gives 48 / 50 + 1 = 1, meal 999 gives
        // 998 / 50 + 1 = 20.
        record().zoneNumber = (meal - 1) / 50 + 1;
        if (meal % 50 == 0)
            record().zoneNumber = meal / 50;
        Restart();
    }
    // Runs the entering panel's animation until the Mega Meal is on the table and the fight is on.
    void EnterMegaMeal()
    {
        // Both conditions matter, as bites count once play is on again. The limit of 600 ticks
        // turns a panel that never finishes into a failure instead of an endless loop.
        for (int i = 0; i < 600 && !(enemy()->IsBoos() && player()->Playing()); ++i)
            scene->Tick();
        ASSERT_TRUE(enemy()->IsBoos());
        ASSERT_TRUE(player()->Playing());
    }
    void CollectReward()
    {
        ASSERT_TRUE(panels()->megaMealPanel->ActiveSelf());
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, panels()->megaMealPanel->Find("Card/CollectButton")));
    }
};

TEST_F(Meals, EatenMealsCountUpDropKoinsAndAreSaved)
{
    Start();
    EXPECT_EQ(enemy()->maxHealth, 10);
    EatMeal();
    EXPECT_EQ(record().mealNumb, 2);
    Seconds(2); // the coin lands, waits on the table and is credited as it leaves
    EXPECT_EQ(player()->coins, 1);
    EXPECT_EQ(ui()->foodEatenText->text(), "2 / 50");
    EXPECT_EQ(enemy()->maxHealth, MealFormulas::MealHealth(enemy()->numbers, 2, false)[0]);

    // The restart shows that the count and the credited Koin come back from the save.
    Restart();
    EXPECT_EQ(record().mealNumb, 2);
    EXPECT_EQ(player()->coins, 1);
    EXPECT_EQ(enemy()->mealNumb, 2);
}

// Health goes from 100 to 90, 45 and 15, so stage 1 is skipped: under half is stage 2, under a
// quarter stage 3. The last step's damage of -50 would bring 15 back to 65, yet the stage must
// stay at 3.
TEST_F(Meals, EatingStagesOnlyRise)
{
    Start();
    enemy()->health = enemy()->maxHealth = 100;
    enemy()->healthDecimals = enemy()->maxHealthDecimals = 0;
    struct Step {
        float damage;
        int decimals;
        int stage;
    };
    const Step steps[] = { { 10, 0, 0 }, { 45, 0, 2 }, { 30, 0, 3 }, { -50, 0, 3 } };
    for (const auto& step : steps) {
        enemy()->TakeDamage(step.damage, step.decimals, false);
        EXPECT_EQ(enemy()->eatingStage, step.stage) << "after " << step.damage;
    }
}

// The left and full health have different exponents here, so their mantissas can't be compared
// directly: 2000 at exponent 1 is 2 M, under a quarter of 12 M, though 2000 is more than 12.
TEST_F(Meals, StagesAcrossExponents)
{
    struct Case {
        const char* what;
        float health;
        int healthDecimals;
        int stage;
    };
    // A meal of 12 M.
    const Case cases[] = {
        { "one exponent below, under a quarter", 2000, 1, 3 },
        { "one exponent below, under half", 5000, 1, 2 },
        { "two exponents below", 900, 0, 3 },
    };
    Start();
    for (const auto& c : cases) {
        enemy()->maxHealth = 12;
        enemy()->maxHealthDecimals = 2;
        // Stages don't fall, so one left by the case before would hide a wrong result.
        enemy()->eatingStage = 0;
        // Damage of exactly health - target leaves the target, as the meal computes it.
        enemy()->health = c.health;
        enemy()->healthDecimals = c.healthDecimals;
        // No damage is dealt; the call just makes the meal work out its stage from the health set
        // above.
        enemy()->TakeDamage(0, 0, false);
        EXPECT_EQ(enemy()->eatingStage, c.stage) << c.what;
    }
}

// The first call finishes meal 1. Each 1000 after it would be enough to finish meal 2 as well, so
// a counter at 2 and a next meal with full health show that neither was carried over.
TEST_F(Meals, DamageBetweenTwoMealsIsLost)
{
    Start();
    enemy()->TakeDamage(enemy()->health, enemy()->healthDecimals, true);
    enemy()->TakeDamage(1000, 0, true);
    enemy()->TakeDamage(1000, 0, true);
    EXPECT_EQ(record().mealNumb, 2);
    Seconds(0.2f);
    EXPECT_EQ(enemy()->health, enemy()->maxHealth);
}

// The table is still empty after 0.1 s and served by 0.2 s, which is why other tests wait 0.2 s
// between meals.
TEST_F(Meals, TheNextMealIsServedAfterAPause)
{
    Start();
    enemy()->TakeDamage(enemy()->health, enemy()->healthDecimals, true);
    EXPECT_TRUE(enemy()->destroyed);
    Seconds(0.1f);
    EXPECT_TRUE(enemy()->destroyed);
    Seconds(0.1f);
    EXPECT_FALSE(enemy()->destroyed);
}

TEST_F(Meals, MegaMealWonMovesToTheNextLocation)
{
    StartAt(49);
    EatMeal();
    EXPECT_EQ(record().mealNumb, 50);
    EXPECT_FALSE(player()->Playing());
    EXPECT_TRUE(panels()->enteringMegaMealPanel->ActiveSelf());
    EnterMegaMeal();
    EXPECT_EQ(enemy()->maxHealth, 1464);
    EXPECT_TRUE(ui()->exitBossButton->ActiveSelf());
    EXPECT_FALSE(ui()->megaMealButton->ActiveSelf());

    // Read before the Mega Meal is eaten, so that the later difference is its reward of 136.
    const float koins = player()->coins;
    EatMeal();
    EXPECT_EQ(record().mealNumb, 51);
    EXPECT_EQ(record().zoneNumber, 2);
    EXPECT_EQ(record().farthesLocation, 2);
    EXPECT_EQ(panels()->megaMealEarningsText->text(), "136");
    EXPECT_EQ(panels()->megaMealZoneText->text(), "Campground");
    CollectReward();
    EXPECT_FALSE(panels()->megaMealPanel->ActiveSelf());
    // The game flow tells the location's story before the next location's first meal.
    Seconds(2.1f);
    AnswerStartPrompts();
    scene->Tick(2);
    Seconds(5); // the reward's coins and Jewels fly to their counters
    EXPECT_EQ(player()->coins, koins + 136);
    EXPECT_EQ(record().jewls, 5);
    EXPECT_TRUE(player()->Playing());
    EXPECT_FALSE(enemy()->IsBoos());
    EXPECT_EQ(enemy()->maxHealth, MealFormulas::MealHealth(enemy()->numbers, 51, false)[0]);
    // The names count from 0, so index 1 is location 2.
    EXPECT_EQ(ui()->locationNameText->text(), ui()->art.ZoneNames[1]);
}

// Doubling applies to the Koins alone: 2 x 136 = 272, while the Jewels stay at 5. The reward is
// paid when the video is closed, not when it ends.
TEST_F(Meals, DoublingTheMegaMealRewardPaysTwice)
{
    engine::Platform::SetNetworkReachable(true); // whatever this machine's network
    StartAt(49);
    EatMeal();
    EnterMegaMeal();
    EatMeal();
    // The Mega Meal is already eaten here, but its reward isn't credited until it is collected.
    const float koins = player()->coins;
    const int jewels = record().jewls;
    // The game's own video: watched to the end and closed, as a player does.
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, panels()->megaMealPanel->Find("Card/DoubleButton")));
    // A video still loading comes after the waiting panel.
    for (int i = 0; i < 180 && !scene->engine().Find("RewardedVideo"); ++i)
        scene->Tick();
    auto* video = scene->engine().Find("RewardedVideo");
    ASSERT_NE(video, nullptr) << "the double button showed no video";
    Seconds(BuiltInAdService::VideoSeconds + 0.2f);
    EXPECT_TRUE(panels()->megaMealPanel->ActiveSelf()) << "paid before the video closed";
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, video->Find("CloseButton")));
    EXPECT_FALSE(panels()->megaMealPanel->ActiveSelf());
    Seconds(2.1f); // the location's story
    AnswerStartPrompts();
    scene->Tick(2);
    Seconds(6); // the coins and Jewels fly to their counters
    // Drops the forced answer, so that it doesn't carry over to tests that run later.
    engine::Platform::SetNetworkReachable(std::nullopt);
    EXPECT_EQ(player()->coins, koins + 272);
    EXPECT_EQ(record().jewls, jewels + 5);
    EXPECT_EQ(record().zoneNumber, 2);
}

TEST_F(Meals, MegaMealFailedStaysAtItsMealUntilEnteredAgain)
{
    StartAt(49);
    EatMeal();
    EnterMegaMeal();
    // Long enough without a bite for the Mega Meal's timer to run out.
    Seconds(31);
    EXPECT_FALSE(enemy()->IsBoos());
    EXPECT_TRUE(enemy()->anim->WasTriggered("MMFail"));
    // The failure panel's animation ends and a normal meal 50 is served.
    for (int i = 0; i < 600 && !player()->Playing(); ++i)
        scene->Tick();
    EXPECT_TRUE(player()->Playing());
    EXPECT_EQ(record().failedMegaMeal, 1);
    EXPECT_EQ(enemy()->maxHealth, 209);
    EXPECT_TRUE(ui()->megaMealButton->ActiveSelf());

    // While the Mega Meal is unbeaten, eating the normal meal 50 must not move the counter to 51,
    // or the player would pass the location without winning it.
    for (int i = 0; i < 3; ++i) {
        EatMeal();
        EXPECT_EQ(record().mealNumb, 50) << "normal meal 50 eaten " << i + 1 << " times";
        EXPECT_TRUE(player()->Playing());
    }

    ui()->megaMealButton->GetComponent<engine::Button>()->Click();
    EnterMegaMeal();
    EXPECT_EQ(enemy()->maxHealth, 1464);
}

TEST_F(Meals, GivingUpIsAFailure)
{
    StartAt(49);
    EatMeal();
    EnterMegaMeal();
    ui()->exitBossButton->GetComponent<engine::Button>()->Click();
    scene->Tick();
    EXPECT_FALSE(enemy()->IsBoos());
    // Play stays stopped right after giving up, as the failure is shown before a normal meal is
    // served.
    EXPECT_FALSE(player()->Playing());
}

TEST_F(Meals, MegaMealTimerStandsStillWhilePaused)
{
    StartAt(49);
    EatMeal();
    EnterMegaMeal();
    Seconds(2);
    // Taken after two seconds of fighting; the exact comparison below works because a paused timer
    // isn't touched at all.
    const float left = enemy()->bossTimer;
    player()->Pause(true);
    Seconds(5);
    EXPECT_EQ(enemy()->bossTimer, left);
    player()->Pause(false);
    Seconds(1);
    EXPECT_LT(enemy()->bossTimer, left);
}

// Elsewhere a win moves on to the next meal and location; here that would be meal 1001 in location
// 21, so both numbers must stay where they are.
TEST_F(Meals, TheLastMegaMealKeepsTheCounterAtAThousand)
{
    StartAt(999);
    EatMeal();
    EXPECT_EQ(record().mealNumb, 1000);
    EnterMegaMeal();
    EatMeal();
    EXPECT_EQ(record().mealNumb, 1000);
    EXPECT_EQ(record().zoneNumber, 20);
    EXPECT_EQ(record().farthesLocation, 20);
    CollectReward();
    // The flow tells the location's story and then serves meal 1000 again, as a
    // normal meal, again and again.
    for (int i = 0; i < 600 && (enemy()->destroyed || !player()->Playing()); ++i) {
        // The story's prompts may come up at some tick along the way, so they are answered on each
        // pass.
        AnswerStartPrompts();
        scene->Tick();
    }
    ASSERT_TRUE(player()->Playing());
    player()->tapDamage = 1;
    player()->tapDamageDecimals = 20; // every bite finishes its meal
    const auto normal = MealFormulas::MealHealth(enemy()->numbers, 1000, false);
    // The second round shows that eating the repeated meal serves it once more.
    for (int meal = 1; meal <= 2; ++meal) {
        ASSERT_FALSE(enemy()->destroyed) << "meal " << meal << " served";
        EXPECT_FALSE(enemy()->IsBoos());
        EXPECT_EQ(enemy()->maxHealth, normal[0]);
        EXPECT_EQ(enemy()->maxHealthDecimals, static_cast<int>(normal[1]));
        TapMeal();
        EXPECT_TRUE(enemy()->destroyed) << "meal " << meal << " eaten";
        EXPECT_EQ(record().mealNumb, 1000);
        EXPECT_EQ(record().zoneNumber, 20);
        Seconds(0.2f);
    }
}

// The fight itself isn't resumed: the game comes back with the normal meal 50 and its 209 health,
// and the button offers the way back in.
TEST_F(Meals, QuittingDuringAMegaMealComesBackToItsMeal)
{
    StartAt(49);
    EatMeal();
    EnterMegaMeal();
    Restart();
    EXPECT_EQ(record().mealNumb, 50);
    EXPECT_FALSE(enemy()->IsBoos());
    EXPECT_EQ(enemy()->maxHealth, 209);
    EXPECT_TRUE(ui()->megaMealButton->ActiveSelf());
}

TEST_F(Meals, MaxHealthForOfflineEarningsDuringAMegaMeal)
{
    StartAt(49);
    EatMeal();
    EnterMegaMeal();
    auto max = enemy()->GetEnemyMaxHealth();
    // A tenth of the Mega Meal's 1464, rather than the full health on the table.
    EXPECT_FLOAT_EQ(max[0], 146.4f);
    EXPECT_EQ(max[1], 0);
}

} // namespace
