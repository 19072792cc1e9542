#include "scene/ScreenFixture.h"

#include "closet/CustomizationScript.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <string>

namespace {

// The member's name under the figure in the closet, as a player reads it.
class ClosetName : public ScreenFixture {
protected:
    engine::GameObject* Closet() { return ui()->customizeCanvas; }
};

// On every screen shape, the member's name stands apart from the figure above it and
// above the category tabs, and the figure stays under the top bar.
TEST_F(ClosetName, TheNameStandsApartFromItsFigure)
{
    constexpr int Gap = 12; // canvas pixels of the closet's lilac between them
    const ScreenShape shapes[] = { { "window", 1209, 756 }, { "portrait", 1080, 1920 }, { "landscape", 1920, 1080 }, { "tall", 1080, 2400 },
        { "tablet", 1536, 2048 } };
    for (const ScreenShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        scene.reset();
        engine::Screen::SetSize(shape.width, shape.height);
        ASSERT_NO_FATAL_FAILURE(Start());
        record().currentSquad = 4; // Ember, whose name was seen touching the figure
        ASSERT_NO_FATAL_FAILURE(Restart());
        scene->Tick();
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find("GameScene/HUD/ClosetButton")));
        scene->Tick();
        ASSERT_TRUE(Closet() && Closet()->ActiveInHierarchy());
        auto* figure = Closet()->Find("Squads/Figure4");
        ASSERT_TRUE(figure && figure->ActiveInHierarchy());
        auto& name = *figure->Find("Name");
        auto all = Shot(std::string("closet-") + shape.name);
        name.SetActive(false);
        auto noName = Shot("closet-no-name");
        name.SetActive(true);
        for (const char* part : { "Layers", "Halo" })
            figure->Find(part)->SetActive(false);
        auto noFigure = Shot("closet-no-figure");
        for (const char* part : { "Layers", "Halo" })
            figure->Find(part)->SetActive(true);
        ASSERT_TRUE(all->Loaded() && noName->Loaded() && noFigure->Loaded());

        auto around = OnScreen(*figure);
        around = { around.x - 200, around.y - 300, around.w + 400, around.h + 500 };
        const auto nameInk = Differ(*all, *noName, around), figureInk = Differ(*all, *noFigure, around);
        ASSERT_TRUE(nameInk.count > 0 && figureInk.count > 0);
        EXPECT_GE(nameInk.minY - figureInk.maxY, Gap) << "the name touches the figure";
        EXPECT_LT(nameInk.maxY, OnScreen(*Closet()->Find("Tabs")).y) << "the name runs into the tabs";
        const auto bar = OnScreen(*Closet()->Find("TopBar"));
        EXPECT_GT(figureInk.minY, bar.y + bar.h) << "the figure reaches into the top bar";
    }
    scene.reset();
}

} // namespace
