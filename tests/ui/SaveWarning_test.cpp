#include "core/GameFixture.h"

#include "ui/SaveWarningBanner.h"

namespace {

// While the game cannot save, a banner tells the player so and why; every save
// tries again, and the banner goes once one works.
class SaveWarning : public GameFixture {
protected:
    engine::GameObject* Banner() { return scene->engine().Find("GameScene")->Find("SaveWarning/Banner"); }
    // Bites until the meal is eaten, which saves.
    void EatByTapping()
    {
        const int meal = record().mealNumb;
        for (int i = 0; i < 200 && record().mealNumb == meal; ++i)
            TapMeal();
        // The meal's save runs on the writer thread; the banner follows its result.
        SaveManager::Instance->WaitForSaves();
        Seconds(0.3f);
    }
    std::filesystem::path Blocker() { return folder / "player.SaveGameFile.tmp"; }
};

TEST_F(SaveWarning, AFailingSaveIsShownAndRetriedUntilOneWorks)
{
    Start();
    ASSERT_NE(Banner(), nullptr);
    EXPECT_FALSE(Banner()->ActiveSelf());

    // A folder where the save writes its temporary file: every write fails, even for root.
    std::filesystem::create_directory(Blocker());
    EatByTapping();
    EXPECT_TRUE(Banner()->ActiveSelf());
    EXPECT_TRUE(scene->Shows(SaveWarningBanner::Message("Is a directory")));
    EXPECT_TRUE(player()->Playing());
    EatByTapping(); // still failing, still shown
    EXPECT_TRUE(Banner()->ActiveSelf());

    std::filesystem::remove(Blocker());
    EatByTapping();
    EXPECT_FALSE(Banner()->ActiveSelf());
    EXPECT_FALSE(scene->Shows(SaveWarningBanner::Message("Is a directory")));
    const int meal = record().mealNumb;
    Restart();
    EXPECT_EQ(record().mealNumb, meal);
}

} // namespace
