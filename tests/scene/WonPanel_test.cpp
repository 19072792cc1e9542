#include "scene/ScreenFixture.h"

#include "engine/Text.h"

namespace {

class WonPanel : public ScreenFixture {
protected:
    // Plays the last meal of a location (the Campground unless told) and its Mega
    // Meal, up to the won panel.
    void WinTheMegaMeal(int location = 1)
    {
        Start();
        record().mealNumb = 50 * location - 1;
        record().zoneNumber = record().farthesLocation = location;
        Restart();
        EatMeal();
        for (int i = 0; i < 600 && !(enemy()->IsBoos() && player()->Playing()); ++i)
            scene->Tick();
        ASSERT_TRUE(enemy()->IsBoos());
        enemy()->TakeDamage(enemy()->health, enemy()->healthDecimals, true);
        Seconds(1); // the panel has popped in
        ASSERT_TRUE(panels()->megaMealPanel->ActiveInHierarchy());
    }
};

// Nothing on the won panel lies on anything else: its title on one line above the
// location's name, the trophy clear of the pets, both buttons clear of the rest.
TEST_F(WonPanel, ItsPartsKeepApart)
{
    ASSERT_NO_FATAL_FAILURE(WinTheMegaMeal());
    auto* card = panels()->megaMealPanel->Find("Card");
    ASSERT_NE(card, nullptr);
    std::vector<engine::GameObject*> parts;
    for (const auto& child : card->Children())
        if (child->ActiveSelf())
            parts.push_back(child.get());
    ASSERT_GE(parts.size(), 9u);
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(Overlap(parts[i]->Rect().WorldRect(), parts[j]->Rect().WorldRect()))
                << parts[i]->Name() << " lies on " << parts[j]->Name();

    // What each text draws stays within its own place.
    ExpectTextsKeepApart(parts);
}

// Behind the won panel the HUD names one location with its own meal count: the one
// just eaten, until the reward is collected and the next location is shown with its count.
TEST_F(WonPanel, TheHudBehindItShowsOneLocationWithItsOwnCount)
{
    // The Campground leads on to the Picnic Meadow; at location 8 the first Wish is due.
    for (const int location : { 1, 8 }) {
        SCOPED_TRACE("location " + std::to_string(location));
        ASSERT_NO_FATAL_FAILURE(WinTheMegaMeal(location));
        const auto& names = ui()->art.ZoneNames;
        const std::string count = std::to_string(50 * location) + " / " + std::to_string(50 * location);
        const std::string next = std::to_string(50 * location + 1) + " / " + std::to_string(50 * location + 50);
        auto hud = [&] { return ui()->locationNameText->text() + " | " + ui()->foodEatenText->text(); };
        EXPECT_EQ(hud(), names[location - 1] + " | " + count);
        EXPECT_TRUE(scene->Shows(names[location - 1]) && scene->Shows(count));
        EXPECT_FALSE(scene->Shows(next));
        if (location == 1) {
            ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, panels()->megaMealPanel->Find("Card/CollectButton")));
            scene->Tick();
            EXPECT_EQ(hud(), names[1] + " | " + next);
            EXPECT_TRUE(scene->Shows(names[1]) && scene->Shows(next));
        } else {
            // The Wish form collects nothing: the flow goes on to the Wish with the HUD as it was.
            Seconds(3);
            EXPECT_FALSE(panels()->megaMealPanel->ActiveSelf());
            EXPECT_EQ(hud(), names[location - 1] + " | " + count);
        }
        scene.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
}

} // namespace
