/*
 * Checks which squad member gets the bonus at each location, how switching members changes bite
 * damage and the squad list, and how much damage the helpers deal. The fixture starts a game
 * before each test, and the tests then write straight into the record, player or enemy and read
 * back what the game made of it. A switch is requested first and takes effect only as game time
 * passes, so results are read after a short wait. One test plays real meals across two location
 * changes to see the list follow.
 */
#include "core/GameFixture.h"
#include "core/TapOnScreen.h"

#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/Text.h"

#include "economy/SquadButtonScript.h"
#include "engine/Animator.h"
#include "engine/Button.h"

namespace {

class Squad : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Start();
    }
    void SwitchTo(SquadMember member)
    {
        // ChangeSquadMember counts members from 1 while the enum counts from 0: EMBER is 4 and is
        // asked for as 5.
        player()->ChangeSquadMember(static_cast<int>(member) + 1);
        Seconds(0.6f); // the switch animation calls SwitchSquadMemeber half-way
    }
};

TEST_F(Squad, TheHungriestMemberOfEachLocation)
{
    const SquadMember byLocation[20] = {
        SquadMember::EMBER,
        SquadMember::TOPAZ,
        SquadMember::BISCUIT,
        SquadMember::EMBER,
        SquadMember::STELLA,
        SquadMember::TOPAZ,
        SquadMember::TOPAZ,
        SquadMember::BISCUIT,
        SquadMember::PEONY,
        SquadMember::PEONY,
        SquadMember::STELLA,
        SquadMember::TOPAZ,
        SquadMember::BISCUIT,
        SquadMember::EMBER,
        SquadMember::PEONY,
        SquadMember::STELLA,
        SquadMember::PEONY,
        SquadMember::EMBER,
        SquadMember::BISCUIT,
        SquadMember::STELLA,
    };
    // Locations 0 and 21 lie just outside the table and must give no bonus; the range test in
    // `expected` comes first, so the table is never indexed out of bounds.
    for (int location = 0; location <= 21; ++location) {
        record().zoneNumber = location;
        for (int m = 0; m < 5; ++m) {
            player()->currentSquad = static_cast<SquadMember>(m);
            const bool expected = location >= 1 && location <= 20 && byLocation[location - 1] == player()->currentSquad;
            EXPECT_EQ(player()->CheckAffinites(), expected) << "location " << location << " member " << m;
            EXPECT_FLOAT_EQ(player()->affinitieMultiplier, expected ? 1.5f : 1.0f);
            EXPECT_EQ(player()->bigBiteChanceMultiplier, expected ? 3 : 1);
        }
    }
}

TEST_F(Squad, ANewPlayerStartsWithBiscuitAndEmberBitesHarderAtTheCampground)
{
    EXPECT_EQ(player()->GetCurrentSquad(), SquadMember::BISCUIT);
    EXPECT_TRUE(player()->squads[2]->ActiveSelf());
    // With the plain multiplier of 1, level 9 gives a bite of 10; EMBER's 1.5 turns the same level
    // into 15.
    player()->tapLevel = 9;
    player()->Affinities();
    EXPECT_FLOAT_EQ(player()->tapDamage, 10);

    SwitchTo(SquadMember::EMBER);
    EXPECT_EQ(record().currentSquad, 4);
    EXPECT_TRUE(player()->squads[4]->ActiveSelf());
    EXPECT_FALSE(player()->squads[2]->ActiveSelf());
    EXPECT_FLOAT_EQ(player()->tapDamage, 15);
    EXPECT_EQ(ui()->tapDmgTotalText->text(), "15");

    // The member and the bonus must both come back from the record, with no new switch.
    Restart();
    EXPECT_EQ(player()->GetCurrentSquad(), SquadMember::EMBER);
    EXPECT_FLOAT_EQ(player()->affinitieMultiplier, 1.5f);
}

// The squad list marks the member who is hungriest where the player eats, at the
// start and when a won Mega Meal moves the player on.
TEST_F(Squad, TheListMarksTheHungriestMemberOfTheLocation)
{
    // Gives the marked member's index when exactly one mark shows; two marks give -2, which
    // matches no member.
    auto marked = [this] {
        int count = 0, member = -1;
        for (std::size_t i = 0; i < ui()->squadButtonScripts.size(); ++i)
            if (ui()->squadButtonScripts[i]->affinityMark->ActiveSelf()) {
                ++count;
                member = static_cast<int>(i);
            }
        return count == 1 ? member : -count;
    };
    // Bites the meal on the table until it is eaten, then plays on until the next
    // one is served; a won Mega Meal's reward is collected with the panel's button,
    // and the location's story is skipped.
    int collected = 0;
    auto eatByTapping = [this, &collected] {
        const int meal = record().mealNumb;
        // The tick limit turns a meal that cannot be finished into a failure instead of an endless
        // loop.
        for (int i = 0; i < 3000 && record().mealNumb == meal; ++i) {
            if (player()->Playing())
                TapMeal();
            scene->Tick();
        }
        ASSERT_NE(record().mealNumb, meal) << "meal " << meal << " was never eaten";
        for (int i = 0; i < 3000 && !(player()->Playing() && !enemy()->destroyed); ++i) {
            if (panels()->megaMealPanel->ActiveSelf()) {
                ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, panels()->megaMealPanel->Find("Card/CollectButton")));
                ++collected;
            }
            AnswerStartPrompts();
            scene->Tick();
        }
        ASSERT_TRUE(player()->Playing()) << "play never went on after meal " << meal;
    };
    EXPECT_EQ(marked(), static_cast<int>(SquadMember::EMBER)) << "the Campground";
    record().zoneNumber = 9;
    // Meal 450 is location 9's last, so two meals lead to location 10, and fifty more lead to 11.
    // Locations 9 and 10 share PEONY; only the second move changes the mark.
    record().mealNumb = 449;
    record().ascendAfterMM = 20; // no Wish offered here
    record().tapLevel = 1000;    // a bite that eats these locations' meals in a few taps
    Restart();
    EXPECT_EQ(marked(), static_cast<int>(SquadMember::PEONY)) << "location 9";

    auto eatTheLocation = [&] {
        const int zone = record().zoneNumber;
        // A failed assertion inside eatByTapping leaves only that lambda, so without the
        // HasFatalFailure check an unchanged zone would keep this loop running.
        while (record().zoneNumber == zone && !HasFatalFailure())
            eatByTapping();
    };
    ASSERT_NO_FATAL_FAILURE(eatTheLocation());
    ASSERT_EQ(record().zoneNumber, 10);
    ASSERT_EQ(collected, 1) << "the won Mega Meal's panel was never collected";
    EXPECT_EQ(marked(), static_cast<int>(SquadMember::PEONY)) << "location 10";
    ASSERT_NO_FATAL_FAILURE(eatTheLocation());
    ASSERT_EQ(record().zoneNumber, 11);
    ASSERT_EQ(collected, 2);
    EXPECT_EQ(marked(), static_cast<int>(SquadMember::STELLA)) << "location 11";
}

TEST_F(Squad, ButtonsWaitForTheSwitchToFinish)
{
    auto* buttons = &ui()->squadButtonScripts;
    player()->ChangeSquadMember(2); // TOPAZ
    // Read before any tick, while the switch is still pending: every member's button is blocked,
    // not just the chosen one's.
    for (auto* b : *buttons) {
        EXPECT_FALSE(b->useButton->ActiveSelf());
        EXPECT_TRUE(b->notActiveButton->ActiveSelf());
    }
    EXPECT_TRUE(player()->anim->WasTriggered("Switch"));
    Seconds(0.6f);
    for (std::size_t i = 0; i < buttons->size(); ++i) {
        auto* b = (*buttons)[i];
        EXPECT_TRUE(b->useButton->ActiveSelf());
        EXPECT_EQ(b->inUseOutline->ActiveSelf(), i == 1) << i;
        EXPECT_EQ(b->selectButton->ActiveSelf(), i != 1) << i;
    }
}

TEST_F(Squad, TheSquadPanelsButtonSwitches)
{
    ui()->squadButtonScripts[3]->selectButton->GetComponent<engine::Button>()->Click();
    Seconds(0.6f);
    EXPECT_EQ(player()->GetCurrentSquad(), SquadMember::STELLA);
}

TEST_F(Squad, HelpersDamageIsFifteenPercentOfTheMealsHealth)
{
    struct Case {
        float max;
        int exponent;
        float damage;
        int damageExponent;
    };
    // Each exponent step is a factor of 1000: 15% of 2 thousand is 0.3 thousand, which drops a
    // step to 300, while 15% of 100 stays at exponent 2 as 15.
    const Case cases[] = { { 10, 0, 1.5f, 0 }, { 2, 1, 300, 0 }, { 100, 2, 15, 2 } };
    for (const auto& c : cases) {
        enemy()->maxHealth = c.max;
        enemy()->maxHealthDecimals = c.exponent;
        player()->CalculateHelpingSquadDamage();
        EXPECT_FLOAT_EQ(player()->helpingSquadDamage, c.damage);
        EXPECT_EQ(player()->helpingSquadDamageDecimals, c.damageExponent);
    }
}

} // namespace
