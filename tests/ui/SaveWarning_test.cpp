#include "core/GameFixture.h"
#include "scene/ScreenFixture.h"

#include "engine/Button.h"
#include "engine/Screen.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "ui/SaveWarningBanner.h"

#include <functional>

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

class SaveWarningOnScreen : public ScreenFixture {
protected:
    // The HUD's controls and texts as they are shown: what a player reads or taps.
    void ControlsAndTexts(engine::GameObject& object, std::vector<engine::GameObject*>& out)
    {
        if (!object.ActiveSelf())
            return;
        const auto* text = object.GetComponent<engine::Text>();
        if ((text && !text->text().empty()) || object.GetComponent<engine::Button>() || object.GetComponent<engine::Slider>())
            out.push_back(&object);
        for (const auto& child : object.Children())
            ControlsAndTexts(*child, out);
    }
};

// On every screen shape the game fits to, the banner lies where it changes no pixel
// of any HUD control or text (the location, the counters, the buttons, the rows of
// an open bottom panel), nor of the meal that is tapped.
TEST_F(SaveWarningOnScreen, ItCoversNoHudControlOrTextOnAnyScreen)
{
    struct Shape {
        const char* name;
        int width, height;
    };
    for (const Shape& shape : { Shape { "design-9x16", 1080, 1920 }, Shape { "tall-9x20", 1080, 2400 }, Shape { "wide-3x4", 1536, 2048 },
             Shape { "square", 1000, 1000 } }) {
        engine::Screen::SetSize(shape.width, shape.height);
        ASSERT_NO_FATAL_FAILURE(Start());
        std::filesystem::create_directory(folder / "player.SaveGameFile.tmp"); // every write fails
        for (int i = 0; i < 200 && record().mealNumb == 1; ++i)
            TapMeal();
        SaveManager::Instance->WaitForSaves();
        Seconds(3); // the Koins have landed and the numbers have faded
        auto* banner = scene->engine().Find("GameScene/SaveWarning/Banner");
        ASSERT_NE(banner, nullptr);
        // The screen as it plays, then with the upgrade list and with the squad open.
        for (const char* tab : { "", "Tab0", "Tab1" }) {
            SCOPED_TRACE(std::string(shape.name) + (*tab ? std::string(" with ") + tab + " open" : std::string()));
            if (*tab) {
                ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find(std::string("GameScene/HUD/BottomMenu/Tabs/") + tab)));
                Seconds(1);
            }
            ASSERT_TRUE(banner->ActiveSelf());
            std::vector<engine::GameObject*> shown;
            ControlsAndTexts(*scene->engine().Find("GameScene/HUD"), shown);
            shown.push_back(&player()->gameObject()); // the meal's tap area
            ASSERT_GT(shown.size(), 15u);
            auto with = Shot(std::string("banner-") + shape.name + tab);
            banner->SetActive(false);
            auto without = Shot(std::string("no-banner-") + shape.name);
            banner->SetActive(true);
            ASSERT_TRUE(with->Loaded() && without->Loaded());
            const auto box = OnScreen(*banner);
            EXPECT_GT(with->InkIn(box, without->At(static_cast<int>(box.x + box.w / 2), static_cast<int>(box.y + 4))).count, 1000)
                << "the banner is drawn";
            for (auto* object : shown) {
                const auto r = OnScreen(*object);
                int changed = 0;
                for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(with->Height(), static_cast<int>(r.y + r.h)); ++y)
                    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(with->Width(), static_cast<int>(r.x + r.w)); ++x)
                        changed += !(with->At(x, y) == without->At(x, y));
                EXPECT_EQ(changed, 0) << "the banner covers " << object->Name();
            }
        }
        scene.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
}

} // namespace
