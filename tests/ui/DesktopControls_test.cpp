#include "core/GameFixture.h"

#include "engine/Engine.h"
#include "engine/Input.h"

namespace {

using engine::InputEvent;
using engine::Key;

// The keyboard, sent as the window sends it, into real frames.
class DesktopControls : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Start();
        Seconds(1); // the skipped story's balloon leaves the screen
    }

    void Press(Key key)
    {
        InputEvent event { InputEvent::Type::KeyDown };
        event.key = key;
        scene->engine().QueueEvent(event);
        scene->Tick(4); // the key, then the tap it makes: down, up
    }

    engine::GameObject& Find(std::string_view path)
    {
        auto* object = scene->engine().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
};

TEST_F(DesktopControls, SpaceBitesTheMealWhereATapWould)
{
    const int taps = player()->tapsNumb;
    const float health = enemy()->health;
    Press(Key::Space);
    EXPECT_EQ(player()->tapsNumb, taps + 1);
    EXPECT_LT(enemy()->health, health);

    // A held key sends one press: a second bite needs a second press.
    Press(Key::Space);
    EXPECT_EQ(player()->tapsNumb, taps + 2);

    // A panel over the meal takes the press, as it takes a click on the meal.
    Press(Key::Escape);
    ASSERT_TRUE(panels()->settingsPanel->ActiveSelf());
    Press(Key::Space);
    EXPECT_EQ(player()->tapsNumb, taps + 2);
}

TEST_F(DesktopControls, EscapeClosesThePanelOnTopOrOpensTheSettings)
{
    // Nothing open: the settings.
    Press(Key::Escape);
    EXPECT_TRUE(panels()->settingsPanel->ActiveSelf());
    Press(Key::Escape);
    EXPECT_FALSE(panels()->settingsPanel->ActiveSelf());
    EXPECT_TRUE(player()->Playing());

    // The upgrade list, opened by its tab, closes; the map over the list closes first.
    scene->Tap(Find("GameScene/HUD/BottomMenu/Tabs/Tab0"));
    ASSERT_TRUE(panels()->bottomPanels[0]->ActiveInHierarchy());
    scene->Tap(Find("GameScene/HUD/MapButton"));
    ASSERT_TRUE(panels()->progressionPanel->ActiveSelf());
    Press(Key::Escape);
    EXPECT_FALSE(panels()->progressionPanel->ActiveSelf());
    EXPECT_TRUE(panels()->bottomPanels[0]->ActiveInHierarchy());
    Press(Key::Escape);
    EXPECT_FALSE(panels()->bottomPanels[0]->ActiveInHierarchy());
    EXPECT_FALSE(panels()->settingsPanel->ActiveSelf());

    // A panel with no close of its own waits for its answer: Escape neither closes it
    // nor opens the settings over it.
    panels()->RateUs(true);
    Press(Key::Escape);
    EXPECT_TRUE(panels()->rateUsPanel->ActiveSelf());
    EXPECT_FALSE(panels()->settingsPanel->ActiveSelf());
}

} // namespace
