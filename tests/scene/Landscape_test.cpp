#include "scene/ScreenFixture.h"

#include "economy/SquadButtonScript.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Screen.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "onboarding/TutorialsScript.h"
#include "ui/UpgradeButtonScript.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::CanvasRect;
using engine::GameObject;
using engine::Screen;

// Desktop windows and monitors: 16:9, 16:10, 21:9 and a window resized by hand.
inline constexpr ScreenShape LandscapeShapes[] = {
    { "16x9-1920x1080", 1920, 1080 },
    { "16x9-1280x720", 1280, 720 },
    { "16x10-1280x800", 1280, 800 },
    { "16x10-1920x1200", 1920, 1200 },
    { "21x9-2560x1080", 2560, 1080 },
    { "resized-1000x600", 1000, 600 },
};

// A landscape screen as a desktop player sees it: the table and the meal on one
// side, the bottom menu open beside them, the counters across the top.
class Landscape : public ScreenFixture {
protected:
    void OnEachLandscape(const std::function<void(const ScreenShape&)>& look)
    {
        for (const ScreenShape& shape : LandscapeShapes) {
            SCOPED_TRACE(shape.name);
            scene.reset();
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            Screen::SetSize(shape.width, shape.height);
            look(shape);
        }
        scene.reset();
    }
    // A player coming back, playing, with nothing over the game.
    void Playing()
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(Restart());
        scene->Tick();
    }
    GameObject* Find(const std::string& path) { return scene->engine().Find("GameScene/" + path); }
    CanvasRect Rect(const std::string& path)
    {
        auto* object = Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->Rect().WorldRect() : CanvasRect {};
    }
    CanvasRect Menu() { return Rect("HUD/BottomMenu"); }
    void Tap(GameObject* control) { ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, control)); }
    void Tap(const std::string& path) { ASSERT_NO_FATAL_FAILURE(Tap(Find(path))); }
    static bool Inside(const CanvasRect& r)
    {
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= Screen::canvasWidth() && r.y + r.height <= Screen::canvasHeight();
    }
    static std::string Where(const CanvasRect& r)
    {
        return std::to_string(r.x) + ", " + std::to_string(r.y) + " size " + std::to_string(r.width) + " x " + std::to_string(r.height);
    }
    // The upgrade cards wholly inside the list's view.
    int CardsInView()
    {
        const CanvasRect list = Rect("HUD/BottomMenu/Body/UpgradePanel/List");
        int inView = 0;
        for (auto* row : ui()->upgradeButtonsScripts) {
            const CanvasRect r = row->gameObject().Rect().WorldRect();
            if (r.x >= list.x - 1 && r.x + r.width <= list.x + list.width + 1)
                ++inView;
        }
        return inView;
    }
    bool MenuOpen() { return panels()->lastPanelSelected != 4 && Find("HUD/BottomMenu/Body")->ActiveInHierarchy(); }

    // What lives on the table's side and the top: none of it may lie under the menu.
    std::vector<std::pair<const char*, CanvasRect>> TableSide()
    {
        std::vector<std::pair<const char*, CanvasRect>> side = {
            { "meal", ui()->foodImageTrans->Rect().WorldRect() },
            { "tap area", player()->gameObject().Rect().WorldRect() },
            { "health bar", ui()->healthSlider->gameObject().Rect().WorldRect() },
            { "Mega Meal timer", ui()->bossTimerObject->Rect().WorldRect() },
            { "Bite Power and BPS", ui()->pbPbsNumberBackgroundTransform->Rect().WorldRect() },
            { "location name", ui()->locationNameText->gameObject().Rect().WorldRect() },
            { "meal counter", ui()->foodEatenText->gameObject().Rect().WorldRect() },
            { "frenzy meter", ui()->tapMultiplierMeter->Rect().WorldRect() },
            { "Mega Meal button", ui()->megaMealButton->Rect().WorldRect() },
            { "give-up button", ui()->exitBossButton->Rect().WorldRect() },
            { "settings", Rect("HUD/SettingsButton") },
            { "map", Rect("HUD/MapButton") },
            { "besties", Rect("HUD/BestiesButton") },
            { "closet", Rect("HUD/ClosetButton") },
            { "boost buttons", Rect("HUD/BoostButtons") },
            { "favourite pet", Rect("Gameplay/Table/FavoritePet") },
            { "favourite bestie", Rect("Gameplay/Table/FavoriteBestie") },
            { "squad switch puff", Rect("Gameplay/Table/SquadSwitch") },
            { "squad member", player()->squads[static_cast<std::size_t>(static_cast<int>(player()->currentSquad))]->Rect().WorldRect() },
            { "damage numbers' area", Rect("Gameplay/DamageNumbersArea") },
            { "gift, hovering", Rect("Gameplay/FlyingGift") },
            { "notice banner", Rect("Notice/Banner") },
            { "top bar", Rect("HUD/TopBar") },
        };
        return side;
    }
};

// The menu stands open beside the table from the first frame, larger than on a phone
// and within the screen, below the counters' bar that reaches across the top; nothing
// of the table's side lies under it.
TEST_F(Landscape, TheMenuStandsOpenBesideTheTableWithTheCountersAcrossTheTop)
{
    OnEachLandscape([&](const ScreenShape& shape) {
        ASSERT_NO_FATAL_FAILURE(Playing());
        ASSERT_TRUE(MenuOpen()) << "the menu is closed on a landscape screen";
        EXPECT_FALSE(panels()->exitBottomPanelsButton->ActiveInHierarchy()) << "a menu that stays open shows a close button";
        const CanvasRect menu = Menu();
        EXPECT_TRUE(Inside(menu)) << "the menu leaves the screen: " << Where(menu);
        EXPECT_GE(menu.width, engine::CanvasWidth) << "the menu is narrower than the design's";
        EXPECT_GT(menu.x, Screen::canvasWidth() / 4) << "the menu is not beside the table";
        for (const auto& [what, r] : TableSide()) {
            EXPECT_TRUE(Inside(r)) << what << " leaves the screen: " << Where(r);
            EXPECT_FALSE(Overlap(r, menu)) << what << " lies under the menu: " << Where(r) << ", menu " << Where(menu);
        }
        // The meal is the table side's middle, and the table reaches from the left edge under the menu.
        const CanvasRect meal = ui()->foodImageTrans->Rect().WorldRect();
        EXPECT_NEAR(meal.center().x, menu.x / 2, 60);
        const CanvasRect table = Rect("Gameplay/Table");
        EXPECT_LE(table.x, 0);
        EXPECT_GE(table.x + table.width, Screen::canvasWidth());
        const CanvasRect bar = Rect("HUD/TopBar");
        EXPECT_LT(bar.x, 60);
        EXPECT_GT(bar.x + bar.width, Screen::canvasWidth() - 60) << "the counters' bar stops short of the right edge";
        const CanvasRect jewels = ui()->jewlsNumbText->gameObject().Rect().WorldRect();
        EXPECT_TRUE(Inside(jewels));
        EXPECT_GT(jewels.x, menu.x) << "the Jewels stay by the design instead of the screen's right end";
        EXPECT_LE(menu.y + menu.height, bar.y) << "the menu reaches into the counters' bar";

        // The picture shows it: the menu's background colour where the menu stands,
        // the table's at the screen's bottom-left.
        auto shot = Shot(std::string("landscape-") + shape.name);
        ASSERT_TRUE(shot->Loaded());
        const auto back = OnScreenshot(Rect("HUD/BottomMenu/Body/Back"));
        const engine::Color inMenu = shot->At(static_cast<int>(back.x + 12), static_cast<int>(back.y + 12));
        EXPECT_TRUE(std::abs(inMenu.r - 255) < 8 && std::abs(inMenu.g - 240) < 8 && std::abs(inMenu.b - 220) < 8)
            << "no menu background at its place: " << int(inMenu.r) << ", " << int(inMenu.g) << ", " << int(inMenu.b);
        const engine::Color wood = shot->At(5, shot->Height() - 5);
        EXPECT_TRUE(wood == ui()->tableImage->color) << "no table at the bottom-left corner";
    });
}

// Every control of the menu and of the table's side is within reach of a finger and
// does what it says: the tabs switch the menu's content (pressing the open one keeps
// it open), a card's button buys, a squad member takes the seat, the besties open in
// the menu, and the HUD's buttons open their panels.
TEST_F(Landscape, EveryControlIsReachableAndDoesWhatItSays)
{
    OnEachLandscape([&](const ScreenShape& shape) {
        ASSERT_NO_FATAL_FAILURE(Playing());
        auto& upgrades = *panels()->bottomPanels[0];
        auto& squad = *panels()->bottomPanels[1];
        Tap("HUD/BottomMenu/Tabs/Tab1");
        EXPECT_TRUE(squad.ActiveInHierarchy() && !upgrades.ActiveInHierarchy()) << "the squad tab does not show the squad";
        Tap("HUD/BottomMenu/Tabs/Tab1");
        EXPECT_TRUE(MenuOpen() && squad.ActiveInHierarchy()) << "pressing the open tab closed the menu beside the table";

        const int seated = static_cast<int>(player()->currentSquad);
        const int other = seated == 0 ? 1 : 0;
        const char* names[] = { "Peony", "Topaz", "Biscuit", "Stella", "Ember" };
        Tap(std::string("HUD/BottomMenu/Body/SquadPanel/Member") + names[other] + "/UseButton/SelectButton");
        Seconds(0.6f); // the puff hides the change of seat
        EXPECT_EQ(static_cast<int>(player()->currentSquad), other) << "the EAT button did not seat the member";

        Tap("HUD/BestiesButton");
        EXPECT_TRUE(Find("HUD/BottomMenu/Body/BestiesPanel")->ActiveInHierarchy()) << "the besties do not show in the menu";
        EXPECT_TRUE(MenuOpen());
        Tap("HUD/BottomMenu/Tabs/Tab0");
        ASSERT_TRUE(upgrades.ActiveInHierarchy());
        // Every card in view lies within the menu's list, and the bite card's button buys.
        const CanvasRect list = Rect("HUD/BottomMenu/Body/UpgradePanel/List");
        EXPECT_TRUE(Inside(list));
        player()->coins = 900;
        player()->coinsDecimals = 3;
        ui()->UpdateButtons();
        scene->Tick();
        const int level = player()->tapLevel;
        Tap(&ui()->upgradeButtonsScripts[0]->btn->gameObject());
        EXPECT_GT(player()->tapLevel, level) << "the bite card's button bought nothing";
        // The list shows more whole cards than a phone's.
        const int beside = CardsInView();
        Screen::SetSize(1080, 1920);
        scene->Tick();
        const int onAPhone = CardsInView();
        Screen::SetSize(shape.width, shape.height);
        scene->Tick();
        EXPECT_GT(beside, onAPhone) << "the wider menu shows no more of the list";

        for (auto [button, panel] : { std::pair { "HUD/SettingsButton", &panels()->settingsPanel }, std::pair { "HUD/MapButton", &panels()->progressionPanel } }) {
            Tap(button);
            Seconds(0.5f);
            ASSERT_TRUE((*panel)->ActiveInHierarchy()) << button << " opened nothing";
            (*panel)->SetActive(false);
            panels()->Pause(false);
            scene->Tick();
        }
        const float health = enemy()->health;
        const int exponent = enemy()->healthDecimals;
        TapMeal();
        scene->Tick();
        EXPECT_TRUE(enemy()->health < health || enemy()->healthDecimals < exponent) << "a tap on the meal did not bite";
    });
}

// The Mega Meal's warning frames the table's side only, and the save warning lies on
// the table's front: the menu beside it covers neither.
TEST_F(Landscape, TheMegaMealsWarningAndTheSaveWarningKeepOffTheMenu)
{
    OnEachLandscape([&](const ScreenShape&) {
        ASSERT_NO_FATAL_FAILURE(Start());
        record().mealNumb = 49;
        record().lastStorrySeen = 20; // no stories in the way
        ASSERT_NO_FATAL_FAILURE(Restart());
        EatMeal();
        for (int i = 0; i < 900 && !(enemy()->IsBoos() && player()->Playing()); ++i)
            scene->Tick();
        ASSERT_TRUE(enemy()->IsBoos() && player()->Playing()) << "the Mega Meal never began";
        for (int i = 0; i < 120 && !ui()->vignette->ActiveInHierarchy(); ++i)
            scene->Tick();
        ASSERT_TRUE(ui()->vignette->ActiveInHierarchy()) << "no warning in the Mega Meal";
        ASSERT_TRUE(MenuOpen());
        const CanvasRect menu = Menu();
        const CanvasRect vignette = ui()->vignette->Rect().WorldRect();
        EXPECT_FALSE(Overlap(vignette, menu)) << "the warning lies over the menu: " << Where(vignette);
        EXPECT_LE(vignette.x, 0);
        EXPECT_NEAR(vignette.x + vignette.width, menu.x, 1) << "the warning stops short of the menu";
        EXPECT_NEAR(vignette.height, Screen::canvasHeight(), 1);

        auto* banner = Find("SaveWarning/Banner");
        ASSERT_NE(banner, nullptr);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        SaveManager::Instance->SaveGame(true);
        scene->Tick(2);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        if (banner->ActiveInHierarchy()) { // a test run as root writes anyway
            EXPECT_FALSE(Overlap(banner->Rect().WorldRect(), menu)) << "the save warning lies over the menu";
        }
    });
}

// The flying gift comes in, hovers and flies off over the table's side: at no frame
// of its flight does it pass under the menu beside the table.
TEST_F(Landscape, TheFlyingGiftKeepsToTheTablesSide)
{
    OnEachLandscape([&](const ScreenShape&) {
        ASSERT_NO_FATAL_FAILURE(Start());
        record().mealNumb = 9; // the first gift comes with the tenth meal
        ASSERT_NO_FATAL_FAILURE(Restart());
        // Eaten, and every frame watched from then on.
        enemy()->TakeDamage(enemy()->health, enemy()->healthDecimals, true);
        auto* gift = Find("Gameplay/FlyingGift/Gift");
        const CanvasRect menu = Menu();
        int shownFrames = 0;
        bool hoveredInView = false;
        // Its 19 seconds in the air and the flight off.
        for (int frame = 0; frame < 21 * 60; ++frame) {
            scene->Tick();
            if (!gift->ActiveInHierarchy())
                continue;
            ++shownFrames;
            const CanvasRect r = gift->Rect().WorldRect();
            ASSERT_FALSE(Overlap(r, menu)) << "the gift passes under the menu at frame " << frame << ": " << Where(r);
            hoveredInView = hoveredInView || Inside(r);
        }
        EXPECT_GT(shownFrames, 60) << "the gift never flew";
        EXPECT_FALSE(player()->alienInPlay);
        EXPECT_TRUE(hoveredInView) << "the gift never came on the screen";
        EXPECT_FALSE(gift->ActiveInHierarchy()) << "the gift never left";
    });
}

// A panel is a dialogue in the window's middle, over the game and its menu alike, and
// the closet's controls are all on the screen and answer a finger.
TEST_F(Landscape, ThePanelsAndTheClosetStandInTheMiddleOfTheScreen)
{
    OnEachLandscape([&](const ScreenShape&) {
        ASSERT_NO_FATAL_FAILURE(Playing());
        Tap("HUD/SettingsButton");
        auto* settings = panels()->settingsPanel;
        ASSERT_TRUE(settings->ActiveInHierarchy());
        const CanvasRect card = settings->Find("Card")->Rect().WorldRect();
        EXPECT_NEAR(card.center().x, Screen::canvasWidth() / 2, 1) << "the settings' card is off the window's middle";
        EXPECT_TRUE(Inside(card)) << Where(card);
        Tap(settings->Find("Card/CloseButton"));
        EXPECT_FALSE(settings->ActiveInHierarchy());

        Tap("HUD/ClosetButton");
        scene->Tick(3);
        auto* closet = ui()->customizeCanvas;
        ASSERT_TRUE(closet && closet->ActiveInHierarchy());
        for (const char* path : { "TopBar/CloseButton", "Squads/PreviousMember", "Squads/NextMember", "Tabs/Tab0", "Tabs/Tab4" }) {
            const CanvasRect r = closet->Find(path)->Rect().WorldRect();
            EXPECT_TRUE(Inside(r)) << path << " is cut off: " << Where(r);
        }
        EXPECT_NEAR(closet->Find("TopBar")->Rect().WorldRect().center().x, Screen::canvasWidth() / 2, 1) << "the closet is off the window's middle";
        Tap(closet->Find("TopBar/CloseButton"));
        EXPECT_FALSE(closet->ActiveInHierarchy());
        EXPECT_TRUE(MenuOpen());
    });
}

// A lesson that names a control of the menu points at it where it stands, beside the
// table, and its line stays off the menu; the copy of the control is the control's
// size, and tapping it does what the line asks.
TEST_F(Landscape, TheLessonsPointAtTheMenuWhereItStands)
{
    OnEachLandscape([&](const ScreenShape&) {
        lessons = false;
        ASSERT_NO_FATAL_FAILURE(Start());
        record().mealNumb = 5; // a player past the first lesson
        lessons = true;
        ASSERT_NO_FATAL_FAILURE(Restart());
        auto* lessons = TutorialsScript::Instance;
        ASSERT_NE(lessons, nullptr);
        lessons->StartTutorial(2);
        scene->Tick(2);
        EXPECT_TRUE(MenuOpen()) << "the lesson closed the menu beside the table";
        auto* copy = lessons->gameObject().Find("Controls/Step2Control");
        ASSERT_NE(copy, nullptr);
        const CanvasRect tab = Rect("HUD/BottomMenu/Tabs/Tab0"), shown = copy->Rect().WorldRect();
        EXPECT_NEAR(shown.x, tab.x, 1);
        EXPECT_NEAR(shown.y, tab.y, 1);
        EXPECT_NEAR(shown.width, tab.width, 1);
        EXPECT_NEAR(shown.height, tab.height, 1);
        // The copy's label is as large as the tab's.
        const CanvasRect label = Rect("HUD/BottomMenu/Tabs/Tab0/Label"), copiedLabel = copy->Find("Label")->Rect().WorldRect();
        EXPECT_NEAR(copiedLabel.width, label.width, 1);
        EXPECT_NEAR(copiedLabel.center().x, label.center().x, 1);
        auto* hand = lessons->gameObject().Find("Pointer");
        ASSERT_TRUE(hand->ActiveSelf());
        EXPECT_NEAR(hand->Rect().WorldRect().center().x, tab.center().x, 1) << "the hand points beside the tab";
        const CanvasRect line = lessons->gameObject().Find("Line")->Rect().WorldRect();
        EXPECT_TRUE(Inside(line));
        EXPECT_FALSE(Overlap(line, Menu())) << "the lesson's line lies over the menu";
        ASSERT_NO_FATAL_FAILURE(Tap(copy));
        scene->Tick(2);
        EXPECT_EQ(lessons->ShownStep(), 3) << "tapping the tab's copy did not lead on";
        EXPECT_TRUE(panels()->bottomPanels[0]->ActiveInHierarchy());
    });
}

// A window turned from portrait to landscape and back while playing: the menu stands
// beside the table and goes back to closed, and every part of the portrait screen is
// where it was before.
TEST_F(Landscape, AResizeBetweenPortraitAndLandscapeLaysEverythingOutAgain)
{
    Screen::SetSize(1080, 1920);
    ASSERT_NO_FATAL_FAILURE(Playing());
    const char* parts[] = { "HUD/TopBar", "HUD/TopBar/JewelIcon", "HUD/BottomMenu", "HUD/BottomMenu/Tabs/Tab1", "HUD/BottomMenu/Body/UpgradePanel/List",
        "Gameplay/Table", "Gameplay/Table/FavoritePet", "Gameplay/TapArea", "Vignette", "HUD/SettingsButton" };
    std::vector<CanvasRect> portrait;
    for (const char* part : parts)
        portrait.push_back(Rect(part));
    ASSERT_FALSE(MenuOpen());
    for (const ScreenShape& shape : LandscapeShapes) {
        SCOPED_TRACE(shape.name);
        Screen::SetSize(shape.width, shape.height);
        scene->Tick();
        ASSERT_TRUE(MenuOpen());
        EXPECT_TRUE(Inside(Menu()));
        EXPECT_FALSE(Overlap(ui()->foodImageTrans->Rect().WorldRect(), Menu()));
        Screen::SetSize(1080, 1920);
        scene->Tick();
        EXPECT_FALSE(MenuOpen()) << "the menu stays open over the table in portrait";
        for (std::size_t i = 0; i < std::size(parts); ++i) {
            const CanvasRect now = Rect(parts[i]);
            EXPECT_NEAR(now.x, portrait[i].x, 0.01f) << parts[i];
            EXPECT_NEAR(now.y, portrait[i].y, 0.01f) << parts[i];
            EXPECT_NEAR(now.width, portrait[i].width, 0.01f) << parts[i];
            EXPECT_NEAR(now.height, portrait[i].height, 0.01f) << parts[i];
        }
    }
    // A portrait player still opens and closes the menu over the table.
    Tap("HUD/BottomMenu/Tabs/Tab0");
    EXPECT_TRUE(MenuOpen());
    Tap(panels()->exitBottomPanelsButton);
    EXPECT_FALSE(MenuOpen());
}

// The portrait shapes keep the phone's layout: the menu closed over the table until a
// tab opens it, and the counters' bar on the design.
TEST_F(Landscape, PortraitScreensKeepTheMenuOverTheTable)
{
    OnEachShape([&](const ScreenShape&) {
        ASSERT_NO_FATAL_FAILURE(Playing());
        EXPECT_FALSE(MenuOpen());
        const CanvasRect bar = Rect("HUD/TopBar");
        EXPECT_NEAR(bar.width, 1040, 0.01f);
        EXPECT_NEAR(bar.center().x, Screen::canvasWidth() / 2, 0.01f);
        const CanvasRect menu = Menu();
        EXPECT_NEAR(menu.width, engine::CanvasWidth, 0.01f);
        EXPECT_NEAR(menu.y, 0, 0.01f);
        Tap("HUD/BottomMenu/Tabs/Tab0");
        EXPECT_TRUE(MenuOpen());
        Tap("HUD/BottomMenu/Tabs/Tab0");
        EXPECT_FALSE(MenuOpen()) << "the open tab pressed again leaves the menu open";
    });
}

} // namespace
