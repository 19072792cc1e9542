#include "scene/ScreenFixture.h"

#include "closet/CustomizationScript.h"
#include "closet/CustomizeItemScript.h"
#include "economy/BoostButtonScript.h"
#include "engine/Button.h"
#include "engine/Platform.h"
#include "engine/Screen.h"
#include "onboarding/StoryScript.h"
#include "onboarding/TutorialsScript.h"
#include "platform/BuiltInAdService.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Color;
using engine::GameObject;

// The game's panels and screens on every screen shape: what dims or covers the game
// reaches every edge of the screen, not only the design in its middle.
class WholeScreen : public ScreenFixture {
protected:
    void TearDown() override
    {
        engine::Platform::SetNetworkReachable(std::nullopt);
        engine::Time::SetTimeScale(1);
        ScreenFixture::TearDown();
    }

    // A player coming back, playing, with nothing over the game.
    void Playing()
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(Restart());
        scene->Tick();
    }
    // Runs frames, answering the start-up's prompts, until `done`.
    void Until(const std::function<bool()>& done, const char* what, int frames = 1500)
    {
        for (int i = 0; i < frames && !done(); ++i) {
            if (auto* p = PanelsScript::Instance; p && p->personalizeAdPanel && p->personalizeAdPanel->ActiveSelf())
                GameManager::Instance->PersonalzieAd(true);
            scene->Tick();
        }
        ASSERT_TRUE(done()) << what << " never came";
    }

    // Where the screenshot has more than the design, which stands centred on the
    // screen's bottom edge: points at the screen's edges and in the middle of each
    // band beyond the design, and the screen's corners.
    static std::vector<std::pair<int, int>> BandPoints()
    {
        const int w = static_cast<int>(engine::Screen::canvasWidth()), h = static_cast<int>(engine::Screen::canvasHeight());
        const int side = (w - static_cast<int>(engine::CanvasWidth)) / 2, top = h - static_cast<int>(engine::CanvasHeight);
        std::vector<std::pair<int, int>> points = { { 2, 2 }, { w - 3, 2 }, { 2, h - 3 }, { w - 3, h - 3 } };
        if (top > 0)
            for (int x : { 2, w / 2, w - 3 })
                points.insert(points.end(), { { x, top / 2 }, { x, 2 } });
        if (side > 0)
            for (int y : { 2, h / 2, h - 3 })
                points.insert(points.end(), { { side / 2, y }, { 2, y }, { w - 1 - side / 2, y }, { w - 3, y } });
        return points;
    }

    // With `panel` shown the screen is dimmed at every band point: darker there than
    // the same frame drawn without the panel.
    void ExpectDimmedToTheEdges(GameObject& panel)
    {
        ASSERT_TRUE(panel.ActiveInHierarchy()) << panel.Name() << " is not shown";
        auto with = Shot(panel.Name() + "-shown");
        panel.SetActive(false);
        auto without = Shot(panel.Name() + "-hidden");
        panel.SetActive(true);
        ASSERT_TRUE(with->Loaded() && without->Loaded());
        for (auto [x, y] : BandPoints()) {
            const Color a = with->At(x, y), b = without->At(x, y);
            const int shown = a.r + a.g + a.b, bare = b.r + b.g + b.b;
            EXPECT_LT(shown, bare * 3 / 4) << panel.Name() << " leaves the screen bright at " << x << ", " << y;
        }
    }
    // The panel's card stays on the design, in the middle of the screen and wholly on it.
    void ExpectCardOnTheDesign(GameObject& panel)
    {
        auto* card = panel.Find("Card");
        ASSERT_NE(card, nullptr) << panel.Name();
        const auto r = card->Rect().WorldRect();
        EXPECT_NEAR(r.center().x, engine::Screen::canvasWidth() / 2, 1) << panel.Name() << "'s card is off the middle";
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= engine::Screen::canvasWidth() && r.y + r.height <= engine::Screen::canvasHeight())
            << panel.Name() << "'s card leaves the screen";
    }
    void ExpectPanel(GameObject* panel)
    {
        ASSERT_NE(panel, nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectDimmedToTheEdges(*panel));
        ExpectCardOnTheDesign(*panel);
    }

    // Nothing of the game shows through `object`: the screen is the same, pixel for
    // pixel, with everything else hidden.
    void ExpectCoversTheScreen(GameObject& object)
    {
        ASSERT_TRUE(object.ActiveInHierarchy()) << object.Name() << " is not shown";
        auto with = Shot(object.Name() + "-over-the-game");
        std::vector<GameObject*> hidden;
        for (GameObject* at = &object; at; at = at->Parent()) {
            const auto& siblings = at->Parent() ? at->Parent()->Children() : scene->engine().SceneRoot().Children();
            for (const auto& sibling : siblings)
                if (sibling.get() != at && sibling->ActiveSelf()) {
                    sibling->SetActive(false);
                    hidden.push_back(sibling.get());
                }
        }
        auto alone = Shot(object.Name() + "-alone");
        for (auto* back : hidden)
            back->SetActive(true);
        ASSERT_TRUE(with->Loaded() && alone->Loaded());
        int through = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < with->Height(); ++y)
            for (int x = 0; x < with->Width(); ++x)
                if (!(with->At(x, y) == alone->At(x, y)) && through++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        EXPECT_EQ(through, 0) << "the game shows through " << object.Name() << ", first at " << firstX << ", " << firstY;
    }

    static bool Inside(const engine::CanvasRect& r)
    {
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= engine::Screen::canvasWidth() && r.y + r.height <= engine::Screen::canvasHeight();
    }
    GameObject* Find(const std::string& path) { return scene->engine().Find("GameScene/" + path); }
    void Tap(GameObject* control) { ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, control)); }
};

// The story's dimmed screen reaches every edge, and a finger anywhere on it, in the
// bands too, completes the line being typed.
TEST_F(WholeScreen, TheStoryDimsTheWholeScreenAndATapAnywhereCompletesTheLine)
{
    OnEachShape([&](const ScreenShape&) {
        scene = std::make_unique<engine::TestScene>();
        GameScene::Build({ folder.string(), MS_DATA_DIR });
        ASSERT_NO_FATAL_FAILURE(Until([] { return StoryScript::Instance && StoryScript::Instance->Showing(); }, "the opening story"));
        Seconds(1.5f); // the speaker has come in and the line is being typed
        auto* story = StoryScript::Instance;
        ASSERT_NO_FATAL_FAILURE(ExpectDimmedToTheEdges(*story->gameObject().Find("Dialogue")));
        ASSERT_TRUE(story->finishSentanceButton->ActiveSelf() && !story->nextButton->ActiveSelf()) << "no line is being typed";
        // The first band point past the corners, or a corner on the design's own screen.
        const auto points = BandPoints();
        const auto [x, y] = points.size() > 4 ? points[4] : points[0];
        scene->Tap(engine::Vector2 { static_cast<float>(x), engine::Screen::canvasHeight() - static_cast<float>(y) });
        scene->Tick(2);
        EXPECT_TRUE(story->nextButton->ActiveSelf()) << "a tap at " << x << ", " << y << " leaves the line typing";
    });
}

// The panels opened from the HUD and the flying gift's panel dim the whole screen, their
// cards where the design puts them; the map covers it.
TEST_F(WholeScreen, ThePanelsDimTheWholeScreenWithTheirCardsInTheMiddle)
{
    OnEachShape([&](const ScreenShape&) {
        ASSERT_NO_FATAL_FAILURE(Start());
        record().mealNumb = 9; // the first gift comes with the tenth meal
        ASSERT_NO_FATAL_FAILURE(Restart());

        Tap(Find("HUD/SettingsButton"));
        ASSERT_NO_FATAL_FAILURE(ExpectPanel(panels()->settingsPanel));
        Tap(panels()->settingsPanel->Find("Card/CloseButton"));

        Tap(&player()->boostButtonsScripts[0]->btn->gameObject());
        ASSERT_NO_FATAL_FAILURE(ExpectPanel(panels()->boostPanel));
        Tap(panels()->boostPanel->Find("Card/CloseButton"));

        Tap(Find("HUD/BestiesButton"));
        Tap(Find("HUD/BottomMenu/Body/BestiesPanel/Bestie0/UpgradeButton"));
        ASSERT_NO_FATAL_FAILURE(ExpectPanel(panels()->upgradeBestiePanel));
        Tap(panels()->upgradeBestiePanel->Find("Card/CloseButton"));
        Tap(Find("HUD/BottomMenu/Tabs/Tab0"));

        Tap(Find("HUD/MapButton"));
        Seconds(0.5f);
        ASSERT_NO_FATAL_FAILURE(ExpectCoversTheScreen(*panels()->progressionPanel));
        Tap(panels()->progressionPanel->Find("CloseButton"));

        EatMeal();
        ASSERT_TRUE(player()->alienInPlay);
        Seconds(3);
        Tap(Find("Gameplay/FlyingGift/Gift"));
        ASSERT_NO_FATAL_FAILURE(ExpectPanel(panels()->alienPanel));
    });
}

// The Mega Meal's panels, as it comes and once it is won.
TEST_F(WholeScreen, TheMegaMealsPanelsDimTheWholeScreen)
{
    OnEachShape([&](const ScreenShape&) {
        ASSERT_NO_FATAL_FAILURE(Start());
        record().mealNumb = 49;
        record().lastStorrySeen = 20; // no stories in the way
        ASSERT_NO_FATAL_FAILURE(Restart());
        EatMeal();
        ASSERT_NO_FATAL_FAILURE(Until([&] { return panels()->enteringMegaMealPanel->ActiveInHierarchy(); }, "the entering panel", 100));
        ASSERT_NO_FATAL_FAILURE(ExpectPanel(panels()->enteringMegaMealPanel));
        ASSERT_NO_FATAL_FAILURE(Until([&] { return enemy()->IsBoos() && player()->Playing(); }, "the Mega Meal", 600));
        enemy()->TakeDamage(enemy()->health, enemy()->healthDecimals, true);
        ASSERT_NO_FATAL_FAILURE(Until([&] { return panels()->megaMealPanel->ActiveInHierarchy(); }, "the won panel", 100));
        Seconds(1); // the card has popped in
        ASSERT_NO_FATAL_FAILURE(ExpectPanel(panels()->megaMealPanel));
    });
}

// Back after an hour: the offline earnings dim the whole screen, and the built-in
// video their double button opens covers it.
TEST_F(WholeScreen, TheOfflineEarningsAndTheVideoCoverTheWholeScreen)
{
    engine::Platform::SetNetworkReachable(true);
    OnEachShape([&](const ScreenShape&) {
        ASSERT_NO_FATAL_FAILURE(Playing());
        Seconds(BuiltInAdService::LoadSeconds + 0.1f);
        player()->petsDPSTotal = 10;
        player()->petsDPSTotalDecimals = 0;
        AwayInTheBackground(3600 * engine::DateTime::TicksPerSecond);
        scene->Tick(2);
        ASSERT_NO_FATAL_FAILURE(ExpectPanel(panels()->offlineEarningsPanel));
        Tap(panels()->offlineEarningsPanel->Find("Card/DoubleButton"));
        scene->Tick(2);
        auto* video = scene->engine().Find("RewardedVideo");
        ASSERT_NE(video, nullptr) << "the double button opened no video";
        ASSERT_NO_FATAL_FAILURE(ExpectCoversTheScreen(*video));
        Tap(video->Find("CloseButton"));
    });
}

// A new player's first lesson dims the whole screen around the meal.
TEST_F(WholeScreen, TheLessonsDimTheWholeScreen)
{
    lessons = true;
    OnEachShape([&](const ScreenShape&) {
        scene = std::make_unique<engine::TestScene>();
        GameScene::Build({ folder.string(), MS_DATA_DIR, lessons });
        ASSERT_NO_FATAL_FAILURE(Until(
            [&] {
                AnswerStartPrompts();
                return TutorialsScript::Instance && TutorialsScript::Instance->ShownStep() == 1;
            },
            "the first lesson"));
        Seconds(0.5f); // faded in
        ASSERT_NO_FATAL_FAILURE(ExpectDimmedToTheEdges(*TutorialsScript::Instance->background));
    });
}

// A window that changes shape while a panel is shown: the dim follows the screen's edges.
TEST_F(WholeScreen, APanelShownWhileTheWindowChangesShapeStillDimsItAll)
{
    ASSERT_NO_FATAL_FAILURE(Playing());
    Tap(Find("HUD/SettingsButton"));
    for (const ScreenShape& shape : FittedShapes) {
        SCOPED_TRACE(shape.name);
        engine::Screen::SetSize(shape.width, shape.height);
        scene->Tick();
        ASSERT_NO_FATAL_FAILURE(ExpectPanel(panels()->settingsPanel));
    }
}

// The closet covers the whole screen, and every one of its controls lies wholly on
// the screen and answers a finger.
TEST_F(WholeScreen, TheClosetCoversTheScreenAndEveryControlIsWithinReach)
{
    OnEachShape([&](const ScreenShape&) {
        ASSERT_NO_FATAL_FAILURE(Playing());
        Tap(Find("HUD/ClosetButton"));
        scene->Tick(3);
        auto* closet = CustomizationScript::Instance;
        auto* screen = ui()->customizeCanvas;
        ASSERT_TRUE(closet && screen && screen->ActiveInHierarchy());
        ASSERT_NO_FATAL_FAILURE(ExpectCoversTheScreen(*screen));

        const char* controls[] = { "TopBar/CloseButton", "Squads/PreviousMember", "Squads/NextMember", "ShowOwnedItems",
            "Tabs/Tab0", "Tabs/Tab1", "Tabs/Tab2", "Tabs/Tab3", "Tabs/Tab4" };
        for (const char* path : controls) {
            auto* control = screen->Find(path);
            ASSERT_NE(control, nullptr) << path;
            const auto r = control->Rect().WorldRect();
            EXPECT_TRUE(Inside(r)) << path << " is cut off by the screen: " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
        }
        const int first = closet->currentSquad, members = ClosetCatalogue::SquadCount;
        Tap(screen->Find("Squads/NextMember"));
        EXPECT_EQ(closet->currentSquad, (first + 1) % members);
        Tap(screen->Find("Squads/PreviousMember"));
        Tap(screen->Find("Squads/PreviousMember"));
        EXPECT_EQ(closet->currentSquad, (first + members - 1) % members);
        for (int t : { 4, 2, 0 }) {
            Tap(screen->Find("Tabs/Tab" + std::to_string(t)));
            EXPECT_TRUE(closet->panels[static_cast<std::size_t>(t)]->ActiveSelf()) << "tab " << t;
        }
        Tap(screen->Find("ShowOwnedItems"));
        Tap(screen->Find("ShowAllItems"));
        EXPECT_TRUE(screen->Find("ShowOwnedItems")->ActiveSelf());

        // An item tried on and bought asks first, over the whole screen.
        record().jewls = 500;
        ui()->UpdateJewls(record().jewls, record().jewls, false);
        CustomizeItemScript* item = nullptr;
        for (int n = 0; !item && n < static_cast<int>(closet->categories[0].items.size()); ++n)
            if (auto* card = closet->ItemButton(0, n); card && card->previewButton->ActiveInHierarchy() && Inside(card->trans->Rect().WorldRect()))
                item = card;
        ASSERT_NE(item, nullptr) << "no item to try on in view";
        Tap(item->previewButton);
        Tap(item->buyButton);
        ASSERT_NO_FATAL_FAILURE(ExpectPanel(closet->buyItemPanel));
        Tap(closet->buyItemPanel->Find("Card/CloseButton"));
        Tap(screen->Find("TopBar/CloseButton"));
        EXPECT_FALSE(screen->ActiveInHierarchy());
    });
}

} // namespace
