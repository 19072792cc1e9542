#include "ui/UpgradeListFixture.h"
#include "core/TapOnScreen.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "ui/BulkBuy.h"
#include "ui/UpgradeButtonScript.h"

#include <cmath>
#include <cstdlib>

namespace {

// The amount a row's text such as "+12 bp" or "+1.5K bps" reads.
double Reads(const std::string& text)
{
    char* end = nullptr;
    double value = std::strtod(text.c_str() + (text.rfind('+', 0) == 0 ? 1 : 0), &end);
    if (*end == 'K')
        value *= 1e3;
    else if (*end == 'M')
        value *= 1e6;
    return value;
}

class NextLevelRows : public UpgradeListFixture {
protected:
    void SetLevel(int n, int level)
    {
        if (n == 0) {
            player()->tapLevel = level;
            record().tapLevel = level;
            player()->CalculateTapDamage();
        } else {
            // The pets before it owned, so its row is open.
            for (int pet = 0; pet < n - 1; ++pet)
                if (player()->PetLevel(pet) == 0) {
                    (*player()->petLevels)[static_cast<std::size_t>(pet)] = 1;
                    player()->CalculateDPSDamage(pet, false);
                }
            (*player()->petLevels)[static_cast<std::size_t>(n - 1)] = level;
            player()->CalculateDPSDamage(n - 1, false);
        }
    }
    void Rich()
    {
        player()->coins = 9000;
        player()->coinsDecimals = 3; // nine million
        ui()->UpdateCoins(player()->coins, player()->coinsDecimals);
    }
    // The row's value: Bite Power for the bite, the total BPS for a pet.
    double Value(int n)
    {
        return n == 0 ? player()->tapDamage * std::pow(1000.0, player()->tapDamageDecimals)
                      : player()->petsDPSTotal * std::pow(1000.0, player()->petsDPSTotalDecimals);
    }
};

// What a row says its next press adds is what the press adds, in each mode of the
// switch, and its next milestone is the design's: the bite x1.5 at 10, x2 at each 25
// up to 75, x2.5 up to 175; a pet x2 at 10 and each 25, and a pet not bought is a new pet.
TEST_F(NextLevelRows, EachRowTellsWhatItsNextPressBrings)
{
    struct Case {
        int row;
        int level;
        const char* mode;
        const char* milestone;
        const char* unit;
    };
    const Case cases[] = {
        { 0, 0, "Mode1", "Lv 10: 1.5X", " bp" },
        { 0, 9, "Mode1", "Lv 10: 1.5X", " bp" },
        { 0, 30, "Mode10", "Lv 50: 2X", " bp" },
        { 0, 99, "Mode1", "Lv 100: 2.5X", " bp" },
        { 0, 120, "ModeMax", "Lv 125: 2.5X", " bp" },
        { 1, 0, "Mode1", "New pet!", " bps" },
        { 2, 24, "Mode1", "Lv 25: 2X", " bps" },
        { 2, 3, "Mode10", "Lv 10: 2X", " bps" },
        { 1, 60, "ModeMax", "Lv 75: 2X", " bps" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " at level " + std::to_string(c.level) + " in " + c.mode);
        // A meal the pets cannot finish, so no Mega Meal closes the list meanwhile.
        enemy()->health = 9000;
        enemy()->healthDecimals = 6;
        Seconds(1.5f); // past the hold of a milestone and the freeze of a new pet
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find(std::string(Switch) + c.mode)));
        scene->Tick();
        SetLevel(c.row, c.level);
        Rich();
        auto* r = row(c.row);
        ASSERT_TRUE(r->nextGainText && r->nextMilestoneText);
        EXPECT_TRUE(r->nextMilestoneText->gameObject().ActiveInHierarchy());
        EXPECT_EQ(r->nextMilestoneText->text(), c.milestone);
        const std::string gain = r->nextGainText->text();
        EXPECT_TRUE(r->nextGainText->gameObject().ActiveInHierarchy());
        EXPECT_EQ(gain.substr(gain.size() - std::string(c.unit).size()), c.unit) << gain;

        const double before = Value(c.row);
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, &r->btn->gameObject()));
        scene->Tick();
        const double added = Value(c.row) - before;
        // The text keeps one truncated tenth of its thousands.
        const double shown = Reads(gain);
        EXPECT_GE(added, shown * 0.999) << gain;
        EXPECT_LT(added, shown * 1.1 + 1) << gain;
        // The row moves on to the press after.
        EXPECT_NE(player()->tapLevel + player()->PetLevel(c.row > 0 ? c.row - 1 : 0), c.level) << "nothing was bought";
    }
}

// The milestone a row names before the press is the one its press shows, and both
// say what the bite does there: at level 10 Bite Power is 1.5 times what the level
// alone would give (16 for 11), not twice.
TEST_F(NextLevelRows, TheMilestoneNamedIsTheMilestoneShown)
{
    struct Case {
        int row;
        int milestone;
        const char* named;
        const char* shown;
        double grows; // Bite Power at the milestone over (level + 1) times the bonus before it
    };
    const Case cases[] = {
        { 0, 10, "Lv 10: 1.5X", "1.5X", 1.5 },
        { 0, 25, "Lv 25: 2X", "2X", 2 },
        { 0, 100, "Lv 100: 2.5X", "2.5X", 2.5 },
        { 2, 10, "Lv 10: 2X", "2X", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " up to " + std::to_string(c.milestone));
        enemy()->health = 9000;
        enemy()->healthDecimals = 6;
        Seconds(1.5f); // past the hold of the milestone before
        SetLevel(c.row, c.milestone - 1);
        Rich();
        auto* r = row(c.row);
        EXPECT_EQ(r->nextMilestoneText->text(), c.named);
        const float bonusBefore = player()->CalculateLevelBonus(c.milestone - 1, c.row == 0)[0];
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, &r->btn->gameObject()));
        scene->Tick();
        ASSERT_TRUE(r->milestoneMultiplierText->gameObject().ActiveInHierarchy()) << "no milestone shown";
        EXPECT_EQ(r->milestoneMultiplierText->text(), c.shown);
        if (c.row == 0) {
            EXPECT_NEAR(Value(0) / ((c.milestone + 1) * bonusBefore), c.grows, 0.05) << Value(0);
        }
    }
}

} // namespace
