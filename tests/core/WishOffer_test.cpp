/*
 * Checks the text of the Wish panel against the record it is offered from. Each case writes a
 * record with the Wish due, reopens the game on it and runs the start-up until the panel is up.
 * The bonus, the reward and the pet names are then looked for in that one text.
 */
#include "core/FlowFixture.h"

#include "engine/Text.h"

#include <algorithm>

namespace {

// The Wish panel, offered at a start with the Wish pending, says what the Wish gives.
class WishOffer : public FlowFixture {
};

TEST_F(WishOffer, ThePanelNamesTheBonusThePetAndTheReward)
{
    struct Case {
        int wishes;
        std::vector<int> trained;
        const char* bonus;
        std::vector<int> pets; // the pets it may train
        const char* reward;
    };
    const Case cases[] = {
        { 0, {}, "Wish bonus 0% \u2192 20%", { 0 }, "25 Jewels and 100 Koins" },
        { 1, { 0 }, "Wish bonus 20% \u2192 40%", { 1, 2, 3, 4 }, "25 Jewels and 200 Koins" },
        { 3, { 0, 1, 2, 4 }, "Wish bonus 60% \u2192 80%", { 3 }, "25 Jewels and 400 Koins" },
    };
    Begin();
    for (const auto& c : cases) {
        record().ascentionNumb = c.wishes;
        record().ascensionBonus = 1.0f + 0.2f * static_cast<float>(c.wishes);
        record().ascendAfterMM = 8 + c.wishes;
        // After 3 wishes the Wish is due after Mega Meal 8 + 3 = 11, so the meal is 11 * 50 + 1 =
        // 551 and the zone 12.
        record().mealNumb = record().ascendAfterMM * 50 + 1; // the Mega Meal eaten, the Wish not made
        record().zoneNumber = record().ascendAfterMM + 1;
        record().trainedPets.assign(25, false);
        for (int pet : c.trained)
            record().trainedPets[static_cast<std::size_t>(pet)] = true;
        record().rateUsNow = true;
        Reopen();
        RunStartUp();
        ASSERT_TRUE(Shown(p()->ascendPanel)) << c.wishes;
        const std::string text = p()->ascendRewardText->text();
        EXPECT_NE(text.find(c.bonus), std::string::npos) << text;
        EXPECT_NE(text.find(c.reward), std::string::npos) << text;
        for (int pet = 0; pet < 25; ++pet) {
            // The comma or bracket after the name marks where it ends, so a longer name with the
            // same beginning does not match.
            const bool named = text.find(ui()->petNames[static_cast<std::size_t>(pet)] + ",") != std::string::npos
                || text.find(ui()->petNames[static_cast<std::size_t>(pet)] + " (") != std::string::npos;
            const bool candidate = std::find(c.pets.begin(), c.pets.end(), pet) != c.pets.end();
            EXPECT_EQ(named, candidate) << c.wishes << " pet " << pet << ": " << text;
        }
        // With a single candidate left the panel names that pet outright, without offering a
        // choice.
        EXPECT_EQ(text.find("one of") != std::string::npos, c.pets.size() > 1) << text;
    }
}

} // namespace
