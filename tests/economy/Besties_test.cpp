#include "economy/HeardGame.h"

#include "economy/BestieScript.h"
#include "engine/Animator.h"
#include "engine/Image.h"

#include <functional>
#include <string>

namespace {

constexpr int RockyPrice = 50; // the card's price of one level
// The paths end in a slash so that a child's name can be appended directly. Rocky and Chief are
// built from Menu while the program starts, so Menu must stay defined above them.
const std::string Menu = "HUD/BottomMenu/Body/BestiesPanel/";
const std::string Rocky = Menu + "Bestie0/";
const std::string Chief = Menu + "Bestie1/";
const std::string UpgradePanel = "Panels/UpgradeBestiePanel/Card/";

// The besties as a player meets them: the raccoon button opens their cards, the
// cards' buttons open the upgrade panel, whose button spends the Jewels.
class Besties : public HeardGame {
protected:
    // Closes the game with Rocky at `level` and `jewels` in the record, opens it again
    // and opens the besties.
    void OpenWith(int level, int jewels)
    {
        // A test's first call starts the game; later calls in a loop find one running and go
        // straight to the restart.
        if (!scene)
            Start();
        // Both values must be in the record before Restart, which carries them into the next
        // session.
        record().bestiesLevels[0] = level;
        record().jewls = jewels;
        Restart();
        // Listening starts after the restart, so each case counts its own events and sounds: the
        // upgrade test expects exactly one Bestie_Pop_Up_Opened in every round of its loop.
        Listen();
        Tap("HUD/BestiesButton");
        // A fatal failure here leaves only OpenWith; the calling test goes on.
        ASSERT_TRUE(Find(Menu).ActiveInHierarchy());
    }
    // The card's upgrade button, then the panel's.
    void UpgradeRocky()
    {
        Tap(Rocky + "UpgradeButton");
        Tap(UpgradePanel + "UpgradeButton");
    }
    // ActiveInHierarchy is also false when a parent is hidden, so a check for a shown card part
    // needs the besties' menu open.
    bool Shown(const std::string& path) { return Find(path).ActiveInHierarchy(); }
};

TEST_F(Besties, RockysCardShowsHisLevelFromTheSaveFile)
{
    // Indexed by level - 1: level 3 reads texts[2], "Gain coins for 8h".
    const char* texts[] = { "Gain coins for 2h", "Gain coins for 4h", "Gain coins for 8h", "Gain coins for 12h",
        "Gain coins for 16h", "Gain coins for 24h" };
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        // With no Jewels at all the upgrade button is still expected below level 6, so it depends
        // on the level and not on what the player can pay.
        OpenWith(level, 0);
        EXPECT_FALSE(Shown(Rocky + "NotOwned"));
        EXPECT_EQ(TextOf(Rocky + "Level"), "Lv. " + std::to_string(level));
        EXPECT_EQ(TextOf(Rocky + "Amount"), texts[level - 1]);
        // Below his top level the card sells the next one; at the top it only tells about him.
        EXPECT_EQ(Shown(Rocky + "UpgradeButton"), level < 6);
        EXPECT_EQ(Shown(Rocky + "AboutButton"), level == 6);
        EXPECT_EQ(TextOf(Rocky + "UpgradeButton/Price"), std::to_string(RockyPrice));
        // The chief pet's bonus has no levels to buy.
        EXPECT_FALSE(Shown(Chief + "NotOwned"));
        EXPECT_FALSE(Shown(Chief + "UpgradeButton"));
        EXPECT_TRUE(Shown(Chief + "AboutButton"));
    }
}

TEST_F(Besties, AnUpgradeSpendsItsJewelsOnlyWhenThereAreEnough)
{
    struct Case {
        const char* what;
        int jewels;
        bool upgraded;
    };
    // The cases sit on both sides of the price: 50 Jewels leave 0, 49 stay 49 and buy nothing, 120
    // leave 70.
    const Case cases[] = {
        { "exactly the price", RockyPrice, true },
        { "one Jewel short", RockyPrice - 1, false },
        { "none at all", 0, false },
        { "more than enough", 120, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWith(1, c.jewels);
        Tap(Rocky + "UpgradeButton");
        ASSERT_TRUE(panels()->upgradeBestiePanel->ActiveSelf());
        EXPECT_EQ(TextOf(UpgradePanel + "Title"), "MAKE AN UPGRADE");
        // The panel pads the level to two digits, while the card writes it as "Lv. 1".
        EXPECT_EQ(TextOf(UpgradePanel + "Level"), "01");
        EXPECT_EQ(TextOf(UpgradePanel + "UpgradeButton/Price"), std::to_string(RockyPrice));
        EXPECT_EQ(Events("engine", "Bestie_Pop_Up_Opened"), 1);
        Tap(UpgradePanel + "UpgradeButton");

        const int left = c.upgraded ? c.jewels - RockyPrice : c.jewels;
        EXPECT_EQ(record().jewls, left);
        EXPECT_EQ(record().bestiesLevels[0], c.upgraded ? 2 : 1);
        EXPECT_EQ(panels()->upgradeBestiePanel->ActiveSelf(), !c.upgraded) << "a failed upgrade leaves the panel open";
        EXPECT_EQ(TextOf(Rocky + "Level"), c.upgraded ? "Lv. 2" : "Lv. 1");
        EXPECT_EQ(TextOf(Rocky + "Amount"), c.upgraded ? "Gain coins for 4h" : "Gain coins for 2h");
        // The balance is shown twice, in the besties' menu and in the HUD's counter, and both must
        // follow the record.
        EXPECT_EQ(TextOf(Menu + "Jewels/Count"), std::to_string(left));
        EXPECT_EQ(ui()->jewlsNumbText->text(), std::to_string(left));
        EXPECT_EQ(Events("engine", "Jewels_Spent"), c.upgraded ? 1 : 0);
        EXPECT_EQ(Events("second", "Bestie_Rocky_Upgraded"), c.upgraded ? 1 : 0);
        EXPECT_EQ(Played("milestoneEvolution"), c.upgraded ? 1 : 0);
        if (c.upgraded) {
            auto spent = std::find_if(analytics->events.begin(), analytics->events.end(),
                [](const auto& e) { return e.service == "engine" && e.name == "Jewels_Spent"; });
            // The iterator must be checked before the price is read from it, as find_if returns
            // end() when no such event was recorded.
            ASSERT_NE(spent, analytics->events.end());
            EXPECT_EQ(spent->parameters.at("Jewels"), RockyPrice);
        }
    }
}

TEST_F(Besties, RockyClimbsOneLevelAtATimeToSixAndKeepsHisLevelThroughARestart)
{
    OpenWith(1, 1000);
    for (int level = 2; level <= 6; ++level) {
        UpgradeRocky();
        ASSERT_EQ(record().bestiesLevels[0], level);
    }
    EXPECT_EQ(record().jewls, 1000 - 5 * RockyPrice);
    EXPECT_FALSE(Shown(Rocky + "UpgradeButton"));
    EXPECT_TRUE(Shown(Rocky + "AboutButton"));

    // At the top the card's information button tells about him and sells nothing.
    Tap(Rocky + "AboutButton");
    EXPECT_TRUE(panels()->upgradeBestiePanel->ActiveSelf());
    EXPECT_EQ(TextOf(UpgradePanel + "Title"), "Rocky the Raccoon");
    EXPECT_FALSE(Shown(UpgradePanel + "UpgradeButton"));
    Tap(UpgradePanel + "CloseButton");
    EXPECT_FALSE(panels()->upgradeBestiePanel->ActiveSelf());

    // Six is the top, whatever asks for a seventh: the panel's upgrade (as a panel
    // left open would), the card's own upgrade paid or given.
    const int jewels = record().jewls;
    const std::function<void()> callers[] = {
        [this] { panels()->bestiePanelOpen = 0; panels()->TryUpgradeBestie(); },
        [this] { ui()->bestieScripts[0]->Upgrade(false); },
        [this] { ui()->bestieScripts[0]->Upgrade(true); },
    };
    for (const auto& upgrade : callers) {
        upgrade();
        scene->Tick();
        EXPECT_EQ(record().bestiesLevels[0], 6);
        EXPECT_EQ(record().jewls, jewels);
        EXPECT_EQ(TextOf(Rocky + "Level"), "Lv. 6");
        EXPECT_EQ(TextOf(Rocky + "Amount"), "Gain coins for 24h");
    }
    EXPECT_EQ(Events("engine", "Jewels_Spent"), 5);

    // The save file keeps him at six, and six is a day's watch over the pets' Koins.
    Restart();
    EXPECT_EQ(record().bestiesLevels[0], 6);
    Tap("HUD/BestiesButton");
    EXPECT_EQ(TextOf(Rocky + "Level"), "Lv. 6");
    EXPECT_EQ(TextOf(Rocky + "Amount"), "Gain coins for 24h");
    ASSERT_EQ(enemy()->maxHealth, 10) << "meal 1: with a BPS of 10 the pets eat a Koin a second";
    player()->petsDPSTotal = 10;
    player()->petsDPSTotalDecimals = 0;
    Tap("HUD/BottomMenu/Body/ExitBottomPanelsButton");
    player()->OnApplicationPause(true);
    engine::Clock::Advance(3 * engine::DateTime::TicksPerDay);
    player()->OnApplicationPause(false);
    EXPECT_TRUE(panels()->offlineEarningsPanel->ActiveSelf());
    EXPECT_NEAR(player()->offlineEarnings, 8640, 1.0f);
}

TEST_F(Besties, TheFavouriteBestieComesToTheTableAndChoosingItAgainSendsItAway)
{
    OpenWith(1, 0);
    auto* figure = ui()->favoriteBestieAnim;
    ASSERT_NE(figure, nullptr);
    // The record holds the card's number plus one, and 0 for no favourite: Bestie1 is stored as 2.
    struct Step {
        const char* heart; // the card whose heart is tapped
        int favourite;     // the record's value after it
        const char* move;  // the figure's animation
        const char* picture;
    };
    // The order matters, as each step starts from the favourite the last one left: none to Rocky
    // enters, Rocky to the chief sends the old figure out first, the chief again clears the
    // choice, and the chief from none enters.
    const Step steps[] = {
        { "Bestie0", 1, "Enter", "🦝" },
        { "Bestie1", 2, "Exit", "🦉" },
        { "Bestie1", 0, "UnselectExit", nullptr },
        { "Bestie1", 2, "Enter", "🦉" },
    };
    int selections = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.heart) + " to " + std::to_string(s.favourite));
        Tap(Menu + s.heart + "/FavoriteButton");
        EXPECT_EQ(record().favoriteBestie, s.favourite);
        // The state is read right after the tap, before the second below lets the move finish and
        // the figure settle in Idle or Gone.
        EXPECT_EQ(figure->CurrentStateName(), s.move);
        EXPECT_EQ(Shown(Rocky + "FavoriteButton/Heart"), s.favourite == 1);
        EXPECT_EQ(Shown(Chief + "FavoriteButton/Heart"), s.favourite == 2);
        // Taking the favourite away counts as a selection too, so the four steps make four events.
        EXPECT_EQ(Events("engine", "Favorite_Pet_/_Bestie_Selected"), ++selections);
        Seconds(1);
        if (s.picture) {
            EXPECT_EQ(figure->CurrentStateName(), "Idle");
            EXPECT_EQ(ui()->favoriteBestieImage->emoji, s.picture);
        } else {
            EXPECT_EQ(figure->CurrentStateName(), "Gone");
        }
    }

    // Shown again when the game opens.
    Restart();
    EXPECT_EQ(record().favoriteBestie, 2);
    Seconds(1);
    EXPECT_EQ(ui()->LastFavoriteBestie(), 2);
    EXPECT_EQ(ui()->favoriteBestieImage->emoji, "🦉");
    // Fetched through ui() again, because `figure` was taken from the session before the restart.
    EXPECT_EQ(ui()->favoriteBestieAnim->CurrentStateName(), "Idle");
    // The menu has not been opened since the restart, so this asks for the heart's own flag; Shown
    // would also depend on its parents.
    EXPECT_TRUE(Find(Chief + "FavoriteButton/Heart").ActiveSelf());
}

} // namespace
