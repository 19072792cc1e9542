#include "ui/UpgradeListFixture.h"
#include "core/TapOnScreen.h"
#include "core/save/PlayerDataFormat.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "ui/BulkBuy.h"
#include "ui/UpgradeButtonScript.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

class BulkBuying : public UpgradeListFixture {
protected:
    void Choose(const char* segment)
    {
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find(std::string(Switch) + segment)));
        scene->Tick();
    }
    void Press(int n)
    {
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, &row(n)->btn->gameObject()));
        scene->Tick();
    }
    int LevelOf(int n) { return n == 0 ? player()->tapLevel : player()->PetLevel(n - 1); }
    void SetLevel(int n, int level)
    {
        if (n == 0) {
            player()->tapLevel = level;
            record().tapLevel = level;
            player()->CalculateTapDamage();
        } else {
            (*player()->petLevels)[static_cast<std::size_t>(n - 1)] = level;
            player()->CalculateDPSDamage(n - 1, false);
        }
    }
    // In the game's normal form: a mantissa of at most 10000.
    void SetKoins(double koins)
    {
        int exponent = 0;
        while (koins > 10000) {
            koins /= 1000;
            ++exponent;
        }
        player()->coins = static_cast<float>(koins);
        player()->coinsDecimals = exponent;
        ui()->UpdateCoins(player()->coins, exponent);
    }
    double Koins() { return player()->coins * std::pow(1000.0, player()->coinsDecimals); }

    // The price of the level after `level`, worked out here from the game's tables:
    // the bite costs min(level + 5, 25) x 1.07^level, a pet its base cost x 1.07^level,
    // in whole Koins (the prices here stay below 10000, where the game drops fractions).
    double CostOf(int n, int level)
    {
        const double growth = std::pow(1.07, level);
        if (n == 0)
            return std::floor(std::min(level + 5, 25) * growth);
        const auto i = static_cast<std::size_t>(n - 1);
        return std::floor(player()->petBaseCosts[i] * std::pow(1000.0, player()->petBaseCostsDecimals[i]) * growth);
    }
    double CostOfLevels(int n, int from, int count)
    {
        double sum = 0;
        for (int k = 0; k < count; ++k)
            sum += CostOf(n, from + k);
        return sum;
    }
    std::string TextOf(double koins)
    {
        int exponent = 0;
        while (koins > 10000) {
            koins /= 1000;
            ++exponent;
        }
        return ui()->FormatNumbers(static_cast<float>(koins), exponent);
    }
};

// A press in each mode: how many levels it buys from where, with how many Koins, and
// that it charges what the row showed, the sum of those levels' prices. x10 buys what
// it shows whole or not at all: short of its price, the row is not available and a
// tap buys nothing.
TEST_F(BulkBuying, APressBuysItsLevelsAndChargesWhatTheRowShows)
{
    struct Case {
        const char* what;
        const char* segment;
        int row, from;
        int affordable; // levels the Koins pay for (with half the next one's price over); -1: plenty
        int bought;     // levels the press buys
        int shown;      // levels whose price the row shows
    };
    const Case cases[] = {
        { "x1 buys one level, as ever", "Mode1", 0, 12, -1, 1, 1 },
        { "x10 buys ten", "Mode10", 0, 12, -1, 10, 10 },
        { "x10 stops at the milestone at 10", "Mode10", 0, 5, -1, 5, 5 },
        { "x10 stops at the milestone at 50", "Mode10", 0, 45, -1, 5, 5 },
        { "x10 without the Koins for ten buys nothing", "Mode10", 0, 12, 4, 0, 10 },
        { "x10 with Koins for seven of ten buys nothing", "Mode10", 0, 26, 7, 0, 10 },
        { "x10 with Koins for five of the nine to 10 buys nothing", "Mode10", 0, 1, 5, 0, 9 },
        { "x10 with Koins for all nine to 10 buys them", "Mode10", 0, 1, 9, 9, 9 },
        { "x10 on a pet without the Koins for the seven to 10", "Mode10", 1, 3, 6, 0, 7 },
        { "max buys all the Koins pay for", "ModeMax", 0, 26, 7, 7, 7 },
        { "max stops at the milestone", "ModeMax", 0, 30, -1, 20, 20 },
        { "max with Koins for one level", "ModeMax", 0, 30, 1, 1, 1 },
        { "x10 on a pet", "Mode10", 1, 3, -1, 7, 7 },
        { "max on a pet", "ModeMax", 1, 11, 5, 5, 5 },
        { "x10 on a pet not bought yet stops at its reveal", "Mode10", 2, 0, -1, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seconds(1.5f); // the last case's hold or reveal is over
        ASSERT_NO_FATAL_FAILURE(Choose(c.segment));
        if (c.row >= 2)
            SetLevel(c.row - 1, 1); // the pet before it is owned: the row is unlocked
        SetLevel(c.row, c.from);
        // Whole Koins below 10000, which the game's numbers hold exactly: the charge can be
        // checked to the Koin. Plenty is a quarter more than the press buys.
        const double koins = std::floor(c.affordable < 0 ? 1.25 * CostOfLevels(c.row, c.from, c.bought)
                                                         : CostOfLevels(c.row, c.from, c.affordable) + CostOf(c.row, c.from + c.affordable) / 2);
        ASSERT_LT(koins, 10000);
        SetKoins(koins);
        const double before = Koins();
        const double price = CostOfLevels(c.row, c.from, c.shown);
        EXPECT_EQ(row(c.row)->costToUpgrade->text(), TextOf(price));
        auto* gain = row(c.row)->gameObject().Find("LevelGain");
        if (std::string(c.segment) != "Mode1") {
            EXPECT_EQ(gain->GetComponent<engine::Text>()->text(), "+" + std::to_string(c.shown));
        }
        // Available exactly when the press buys what the row shows.
        EXPECT_EQ(row(c.row)->btn->interactable, c.bought > 0);
        EXPECT_EQ(row(c.row)->buttonAvailable->ActiveSelf(), c.bought > 0);

        ASSERT_NO_FATAL_FAILURE(Press(c.row));
        EXPECT_EQ(LevelOf(c.row), c.from + c.bought);
        const double charged = before - Koins();
        const double sum = CostOfLevels(c.row, c.from, c.bought);
        EXPECT_EQ(charged, sum);
        if (c.bought == c.shown) {
            EXPECT_EQ(TextOf(charged), TextOf(price)) << "the shown price is what the press charged";
        }
        // Max leaves less than the next level's price, unless a milestone stopped it first.
        if (std::string(c.segment) == "ModeMax" && c.affordable >= 0) {
            EXPECT_LT(Koins(), CostOf(c.row, LevelOf(c.row)));
        }
    }
}

// The player's own report: bite level 1 and 49 Koins. Each mode's row tells what a
// tap on it will buy and charge, and a tap does exactly that.
TEST_F(BulkBuying, WithFortyNineKoinsEachModeShowsWhatItsTapBuys)
{
    struct Case {
        const char* segment;
        const char* gain; // "" when the row shows no gain
        const char* price;
        bool available;
        int levelAfter;
        double koinsAfter;
    };
    const Case cases[] = {
        { "Mode1", "", "6", true, 2, 43 },
        { "Mode10", "+9", "130", false, 1, 49 },
        { "ModeMax", "+5", "48", true, 6, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        Seconds(1.5f);
        ASSERT_NO_FATAL_FAILURE(Choose(c.segment));
        SetLevel(0, 1);
        SetKoins(49);
        auto* gain = row(0)->gameObject().Find("LevelGain");
        EXPECT_EQ(gain->ActiveSelf() ? gain->GetComponent<engine::Text>()->text() : std::string(), c.gain);
        EXPECT_EQ(row(0)->costToUpgrade->text(), c.price);
        EXPECT_EQ(row(0)->btn->interactable, c.available);
        ASSERT_NO_FATAL_FAILURE(Press(0));
        EXPECT_EQ(player()->tapLevel, c.levelAfter);
        EXPECT_EQ(Koins(), c.koinsAfter);
    }
}

// The levels a bulk press bought are the record's, the file's too, and each one was
// bought as a single press would: a milestone on the way is held as one.
TEST_F(BulkBuying, BulkLevelsReachTheSaveFileAndAMilestoneHoldsTheRow)
{
    ASSERT_NO_FATAL_FAILURE(Choose("Mode10"));
    SetLevel(0, 3);
    SetKoins(1e6);
    ASSERT_NO_FATAL_FAILURE(Press(0));
    EXPECT_EQ(player()->tapLevel, 10);
    EXPECT_TRUE(row(0)->stopForMilestone);
    EXPECT_FALSE(row(0)->btn->interactable);
    EXPECT_EQ(row(0)->milestoneMultiplierText->text(), "1.5X");
    Seconds(1.2f);
    EXPECT_FALSE(row(0)->stopForMilestone);
    EXPECT_TRUE(row(0)->btn->interactable);
    ASSERT_NO_FATAL_FAILURE(Press(0));
    EXPECT_EQ(player()->tapLevel, 20);

    player()->OnApplicationPause(true);
    std::ifstream in(folder / "player.SaveGameFile", std::ios::binary);
    auto saved = PlayerDataFormat::Deserialize(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(saved.has_value()) << saved.error().ToString();
    EXPECT_EQ(saved.value().tapLevel, 20);
    EXPECT_EQ(saved.value().coins, player()->coins);
    EXPECT_EQ(saved.value().coinsDecimals, player()->coinsDecimals);
}

// Max follows the Koins as they come; x1 again shows one level's price and no gain.
TEST_F(BulkBuying, TheRowsShowWhatAPressBuysAsTheKoinsChange)
{
    SetLevel(0, 30);
    const std::string single = row(0)->costToUpgrade->text();
    auto* gain = row(0)->gameObject().Find("LevelGain");
    ASSERT_NE(gain, nullptr);
    EXPECT_FALSE(gain->ActiveSelf());

    ASSERT_NO_FATAL_FAILURE(Choose("ModeMax"));
    SetKoins(0);
    EXPECT_EQ(row(0)->costToUpgrade->text(), single) << "none affordable: one level's price";
    EXPECT_EQ(gain->GetComponent<engine::Text>()->text(), "+1");
    EXPECT_TRUE(gain->ActiveInHierarchy());
    for (int levels : { 3, 8, 20 }) {
        SetKoins(CostOfLevels(0, 30, levels) * 1.0001);
        EXPECT_EQ(row(0)->costToUpgrade->text(), TextOf(CostOfLevels(0, 30, levels))) << levels;
        EXPECT_EQ(gain->GetComponent<engine::Text>()->text(), "+" + std::to_string(levels));
    }

    // Koins that come while the list is closed show when it opens again.
    auto* tab = scene->engine().Find("GameScene/HUD/BottomMenu/Tabs/Tab0");
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, tab));
    scene->Tick(10);
    ASSERT_FALSE(row(0)->gameObject().ActiveInHierarchy());
    SetKoins(CostOfLevels(0, 30, 5));
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, tab));
    scene->Tick(10);
    EXPECT_EQ(row(0)->costToUpgrade->text(), TextOf(CostOfLevels(0, 30, 5)));
    EXPECT_EQ(gain->GetComponent<engine::Text>()->text(), "+5");

    ASSERT_NO_FATAL_FAILURE(Choose("Mode10"));
    EXPECT_EQ(gain->GetComponent<engine::Text>()->text(), "+10");
    ASSERT_NO_FATAL_FAILURE(Choose("Mode1"));
    EXPECT_EQ(row(0)->costToUpgrade->text(), single);
    EXPECT_FALSE(gain->ActiveSelf());
    EXPECT_TRUE(scene->engine().Find(std::string(Switch) + "Mode1/Selected")->ActiveSelf());
    EXPECT_FALSE(scene->engine().Find(std::string(Switch) + "ModeMax/Selected")->ActiveSelf());
}

// Chosen once, the mode stays while the program runs, through a new game scene; it is
// not part of the player's record.
TEST_F(BulkBuying, TheModeStaysForTheRun)
{
    ASSERT_NO_FATAL_FAILURE(Choose("Mode10"));
    ASSERT_NO_FATAL_FAILURE(Restart());
    Seconds(1);
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find("GameScene/HUD/BottomMenu/Tabs/Tab0")));
    scene->Tick(10);
    EXPECT_EQ(BulkBuy::Instance->Mode(), BulkMode::Ten);
    EXPECT_TRUE(scene->engine().Find(std::string(Switch) + "Mode10/Selected")->ActiveSelf());
    SetLevel(0, 12);
    EXPECT_EQ(row(0)->costToUpgrade->text(), TextOf(CostOfLevels(0, 12, 10)));
}

} // namespace
