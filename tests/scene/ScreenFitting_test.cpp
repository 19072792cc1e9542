#include "scene/ScreenFixture.h"

#include "closet/CustomizationScript.h"
#include "engine/Image.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "ui/ScreenFitting.h"
#include "ui/UIElementsAnimator.h"

namespace {

using engine::CanvasRect;
using engine::Color;
using engine::Screen;

class ScreenFitting : public ScreenFixture {
protected:
    engine::GameObject& Object(const char* path)
    {
        auto* object = scene->engine().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    ResizeUIElements& Fitting() { return *Object("GameScene/Controllers").GetComponent<ResizeUIElements>(); }
    static bool Inside(const CanvasRect& r)
    {
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= Screen::canvasWidth() && r.y + r.height <= Screen::canvasHeight();
    }
    // What must be on every screen: the counters, the meal and the bottom menu's tabs.
    std::vector<std::pair<std::string, engine::GameObject*>> Essentials()
    {
        return {
            { "Koins counter", &ui()->coinsText->gameObject() },
            { "Jewels counter", &ui()->jewlsNumbText->gameObject() },
            { "Bite Power", &ui()->tapDmgTotalText->gameObject() },
            { "BPS", &ui()->dpsDmgTotalText->gameObject() },
            { "meal counter", &ui()->foodEatenText->gameObject() },
            { "meal", ui()->foodImageTrans },
            { "upgrades tab", &Object("GameScene/HUD/BottomMenu/Tabs/Tab0") },
            { "squad tab", &Object("GameScene/HUD/BottomMenu/Tabs/Tab1") },
        };
    }
};

// Tall 9:20, the design's 9:16 and wide 3:4.
TEST_F(ScreenFitting, TheCountersTheMealAndTheMenuAreOnEveryScreen)
{
    struct Case {
        const char* name;
        int width, height;
        float canvasWidth, canvasHeight;
    };
    const Case cases[] = {
        { "screen-tall-9x20", 1080, 2400, 1080, 2400 },
        { "screen-design-9x16", 1080, 1920, 1080, 1920 },
        { "screen-wide-3x4", 1536, 2048, 1440, 1920 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartOn(c.width, c.height));
        EXPECT_FLOAT_EQ(Screen::canvasWidth(), c.canvasWidth);
        EXPECT_FLOAT_EQ(Screen::canvasHeight(), c.canvasHeight);
        auto shot = Shot(c.name);
        ASSERT_TRUE(shot->Loaded());
        ASSERT_EQ(shot->Width(), static_cast<int>(c.canvasWidth));
        ASSERT_EQ(shot->Height(), static_cast<int>(c.canvasHeight));
        const Color sky = ui()->locationImage->color;
        for (auto& [what, object] : Essentials()) {
            const CanvasRect r = object->Rect().WorldRect();
            EXPECT_TRUE(object->ActiveInHierarchy()) << what;
            EXPECT_TRUE(Inside(r)) << what << " at " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
            // And it is drawn there: its box on the screenshot is not the bare sky.
            auto box = OnScreen(*object);
            box.x = std::max(box.x, 0.0f);
            box.y = std::max(box.y, 0.0f);
            box.w = std::min(box.w, static_cast<float>(shot->Width()) - box.x);
            box.h = std::min(box.h, static_cast<float>(shot->Height()) - box.y);
            EXPECT_GT(shot->InkIn(box, sky).count, 50) << what;
        }
        // The screen's edges show the location, not a bar of nothing.
        for (auto [x, y] : { std::pair { 2, 2 }, std::pair { shot->Width() - 3, 2 }, std::pair { 2, shot->Height() / 2 },
                 std::pair { shot->Width() - 3, shot->Height() / 2 } })
            EXPECT_EQ(shot->At(x, y), sky) << x << ", " << y;
        scene.reset();
    }
}

TEST_F(ScreenFitting, ATallScreenStretchesTheBackgroundAndTheTable)
{
    ASSERT_NO_FATAL_FAILURE(StartOn(1080, 2340));
    auto& background = Object("Canvas/Background");
    EXPECT_FLOAT_EQ(background.Rect().Size().y, 2340);
    EXPECT_FLOAT_EQ(background.Rect().Size().x, 1316.25f);
    EXPECT_FLOAT_EQ(Object("GameScene/Gameplay/Table").Rect().Size().x, 1316.25f);
    // The table reaches both edges of the screen.
    const auto table = Object("GameScene/Gameplay/Table").Rect().WorldRect();
    EXPECT_LE(table.x, 0);
    EXPECT_GE(table.x + table.width, Screen::canvasWidth());
}

TEST_F(ScreenFitting, AWideScreenMovesTheTableDownAndShrinksTheFigures)
{
    ASSERT_NO_FATAL_FAILURE(StartOn(1536, 2048));
    auto& table = Object("GameScene/Gameplay/Table").Rect();
    EXPECT_FLOAT_EQ(table.anchoredPosition.y, -760);
    EXPECT_FLOAT_EQ(table.anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(table.Size().x, 1440);
    EXPECT_FLOAT_EQ(table.Size().y, 700 * 1440 / 1080.0f);
    auto& background = Object("Canvas/Background").Rect();
    EXPECT_FLOAT_EQ(background.Size().x, 1440);
    EXPECT_FLOAT_EQ(background.Size().y, 1440 / 1080.0f * 1920);
    EXPECT_FLOAT_EQ(Object("GameScene/Gameplay/Seat").Rect().localScale.x, 0.85f);
    EXPECT_FLOAT_EQ(ui()->foodImageTrans->Parent()->Parent()->Parent()->Rect().localScale.x, 0.8f);
}

// From a phone a little wider than the design to a landscape window, the table lies
// as it does on a 3:4 screen: its top edge under the meal and across the squad
// member, and the table fills the screen below it, side to side.
TEST_F(ScreenFitting, OnEveryWideScreenTheTableLiesUnderTheMealAndTheMember)
{
    float threeByFourTop = 0;
    for (auto [width, height] : { std::pair { 1536, 2048 }, std::pair { 1140, 1920 }, std::pair { 1200, 2000 },
             std::pair { 1000, 1000 }, std::pair { 1800, 1400 }, std::pair { 1920, 1080 } }) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        ASSERT_NO_FATAL_FAILURE(StartOn(width, height));
        const CanvasRect table = Object("GameScene/Gameplay/Table").Rect().WorldRect();
        const CanvasRect meal = Object("GameScene/Gameplay/MealFrame").Rect().WorldRect();
        const std::string seated = "GameScene/Gameplay/Seat/Squad" + std::to_string(record().currentSquad);
        const CanvasRect member = Object(seated.c_str()).Rect().WorldRect();
        const float top = table.y + table.height;
        if (width == 1536)
            threeByFourTop = top;
        EXPECT_NEAR(top, threeByFourTop, 1);
        EXPECT_LE(top, meal.y);
        EXPECT_GT(top, member.y);
        EXPECT_LT(top, member.y + member.height);
        EXPECT_LE(table.y, 0);
        EXPECT_LE(table.x, 0);
        EXPECT_GE(table.x + table.width, Screen::canvasWidth());
        // Drawn there: at the screen's left, below the lighter edge, the screen shows the table.
        auto shot = Shot("wide-table-" + std::to_string(width) + "x" + std::to_string(height));
        ASSERT_TRUE(shot->Loaded());
        const auto under = OnScreenshot({ 20, top - 100, 1, 1 });
        EXPECT_EQ(shot->At(static_cast<int>(under.x), static_cast<int>(under.y)), ui()->tableImage->color);
        scene.reset();
    }
}

TEST_F(ScreenFitting, ScreensNearTheDesignChangeNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartOn(1080, 1920));
    auto layout = [&] {
        std::vector<CanvasRect> rects;
        for (const char* path : { "Canvas/Background", "GameScene/Gameplay/Table", "GameScene/Gameplay/Seat", "GameScene/Gameplay/MealFrame" })
            rects.push_back(Object(path).Rect().WorldRect());
        return rects;
    };
    const auto design = layout();
    scene.reset();
    // 1200 x 2100 (r = 1.75) lies between the wide and the tall screens: the layout is
    // the design's, on a canvas of the same proportions.
    ASSERT_NO_FATAL_FAILURE(StartOn(1200, 2100));
    const auto between = layout();
    for (std::size_t i = 0; i < design.size(); ++i) {
        // The design stands centred on the screen's bottom edge.
        const float dx = (Screen::canvasWidth() - 1080) / 2, dy = 0;
        if (i == 0) // the background covers the canvas
            continue;
        EXPECT_FLOAT_EQ(between[i].x, design[i].x + dx) << i;
        EXPECT_FLOAT_EQ(between[i].y, design[i].y + dy) << i;
        EXPECT_FLOAT_EQ(between[i].width, design[i].width) << i;
        EXPECT_FLOAT_EQ(between[i].height, design[i].height) << i;
    }
    EXPECT_FLOAT_EQ(Fitting().height, 2100);
    EXPECT_FLOAT_EQ(Fitting().width, 1200);
}

TEST_F(ScreenFitting, AWindowThatChangesSizeIsFittedAgainFromTheScene)
{
    ASSERT_NO_FATAL_FAILURE(StartOn(1080, 1920));
    auto& table = Object("GameScene/Gameplay/Table").Rect();
    const float designHeight = table.Size().y;
    Screen::SetSize(1536, 2048);
    scene->Tick();
    const float wideHeight = table.Size().y;
    EXPECT_FLOAT_EQ(wideHeight, designHeight * 1440 / 1080);
    // Back to tall and to wide again: the fitting starts from the scene each time.
    Screen::SetSize(1080, 2400);
    scene->Tick();
    EXPECT_FLOAT_EQ(table.Size().y, designHeight);
    EXPECT_FLOAT_EQ(table.anchoredPosition.y, 350 - 960);
    Screen::SetSize(1536, 2048);
    scene->Tick();
    EXPECT_FLOAT_EQ(table.Size().y, wideHeight);
    for (auto& [what, object] : Essentials())
        EXPECT_TRUE(Inside(object->Rect().WorldRect())) << what;
    // A touch on the meal's place on the new screen bites it.
    const int taps = player()->tapsNumb;
    scene->Tap(player()->gameObject().Rect().WorldRect().center());
    scene->Tick(2);
    EXPECT_EQ(player()->tapsNumb, taps + 1);
}

// The favourite pet and the favourite bestie sit on the table beside the meal,
// whole and drawn, on phones and on landscape windows alike, clear of the menu.
TEST_F(ScreenFitting, TheFavouritesStayBesideTheMealOnEveryScreen)
{
    for (auto [width, height] : { std::pair { 1080, 1920 }, std::pair { 1080, 2400 }, std::pair { 1536, 2048 },
             std::pair { 1000, 600 }, std::pair { 1920, 1080 }, std::pair { 1280, 800 }, std::pair { 2560, 1080 } }) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Screen::SetSize(width, height);
        ASSERT_NO_FATAL_FAILURE(Start());
        record().favoritePet = 1;
        record().favoriteBestie = 1;
        ASSERT_NO_FATAL_FAILURE(Restart());
        for (int i = 0; i < 600 && StoryScript::Instance->Showing(); ++i) {
            AnswerStartPrompts();
            scene->Tick();
        }
        Seconds(1);
        const CanvasRect menu = Object("GameScene/HUD/BottomMenu/Tabs").Rect().WorldRect();
        const CanvasRect meal = Object("GameScene/Gameplay/MealFrame").Rect().WorldRect();
        for (auto [what, image] : { std::pair { "favourite pet", ui()->favoritePetImage }, std::pair { "favourite bestie", ui()->favoriteBestieImage } }) {
            ASSERT_NE(image, nullptr) << what;
            auto& figure = image->gameObject();
            EXPECT_FALSE(image->emoji.empty()) << what;
            EXPECT_TRUE(figure.ActiveInHierarchy()) << what;
            const CanvasRect r = figure.Rect().WorldRect();
            EXPECT_TRUE(Inside(r)) << what << " at " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
            EXPECT_FALSE(Overlap(r, menu)) << what << " under the menu";
            EXPECT_GT(r.x, meal.x + meal.width / 2) << what << " right of the meal";
            EXPECT_LT(r.x, meal.x + meal.width + 600) << what << " near the meal";
            EXPECT_GT(InkOf(figure).count, 2000) << what;
        }
        scene.reset();
    }
}

TEST_F(ScreenFitting, TheClosetFitsItsPartsOnlyOnScreensLessThanTwiceAsTallAsWide)
{
    struct Case {
        int width, height;
        float panelsScaleY;
    };
    for (const Case& c : { Case { 1080, 1920, 0.8f }, Case { 1080, 2400, 1 } }) {
        SCOPED_TRACE(c.height);
        ASSERT_NO_FATAL_FAILURE(StartOn(c.width, c.height));
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, &Object("GameScene/HUD/ClosetButton")));
        scene->Tick(3);
        auto* closet = CustomizationScript::Instance;
        ASSERT_NE(closet, nullptr);
        ASSERT_TRUE(closet->Started());
        EXPECT_FLOAT_EQ(closet->panelsTrans->Rect().localScale.y, c.panelsScaleY);
        scene.reset();
    }
}

// The fitting's other three objects, on the design's screen, a tall one, a 3:4 one and
// one a little wider than the design: the trained pet's light keeps its 1080 : 1024
// on the tall screen, coins burst from lower down with the meal on the wide ones,
// and the open menu's background comes in from the wide screens' edges, but never
// narrower than the rows on it.
TEST_F(ScreenFitting, TheCoinsTheTrainedPetsLightAndTheMenuBackFitTheScreen)
{
    struct Case {
        const char* name;
        int width, height;
        float lightHeight;         // the trained pet's light, 1080 wide on each
        float coinsFromY;          // where coins burst from, in the flying layer
        float backLeft, backWidth; // the menu's background beyond the design; none beside the table
    };
    const Case cases[] = {
        { "design", 1080, 1920, 1920, 900, 0, 1080 },
        { "tall", 1080, 2400, 1024, 900, 0, 1080 },
        { "wide-3x4", 1536, 2048, 1920, 900 - 0.03f * 1920, 150, 1140 },
        { "a little wide", 1140, 1920, 1920, 900 - 0.03f * 1920, 30, 1080 },
        { "landscape", 1920, 1080, 1920, 900 - 0.03f * 1920, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartOn(c.width, c.height));

        ui()->TrainedPet(true);
        scene->Tick();
        auto& light = Object("GameScene/Panels/TrainedPetPanel/TrainedPetBackground");
        EXPECT_EQ(Fitting().trainedPetBackground, &light);
        EXPECT_FLOAT_EQ(light.Rect().Size().x, 1080);
        EXPECT_FLOAT_EQ(light.Rect().Size().y, c.lightHeight);
        EXPECT_TRUE(DrawnAt(*light.Find("Glow0"))) << "the light is not drawn as it lies";
        Shot(std::string("trained-pet-light-") + c.name);
        ui()->TrainedPet(false);
        panels()->trainedPetPanel->SetActive(false);
        scene->Tick();

        EatMeal();
        const auto& coins = UIElementsAnimator::Instance->coinRecords();
        ASSERT_FALSE(coins.empty()) << "the meal dropped no coin";
        for (const auto& coin : coins) {
            EXPECT_NEAR(coin.start.x, 540, 0.5f);
            EXPECT_NEAR(coin.start.y, c.coinsFromY, 0.5f);
        }

        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, &Object("GameScene/HUD/BottomMenu/Tabs/Tab0")));
        scene->Tick(2);
        auto& back = Object("GameScene/HUD/BottomMenu/Body/BackBand/Wide");
        if (c.backWidth == 0) {
            EXPECT_FALSE(back.ActiveInHierarchy()) << "the menu beside the table has its own background";
            EXPECT_FALSE(DrawnAt(back));
            scene.reset();
            continue;
        }
        ASSERT_TRUE(back.ActiveInHierarchy());
        const CanvasRect r = back.Rect().WorldRect();
        EXPECT_NEAR(r.x, c.backLeft, 0.5f);
        EXPECT_NEAR(r.width, c.backWidth, 0.5f);
        EXPECT_TRUE(DrawnAt(back)) << "the menu's background is not drawn as it lies";
        Shot(std::string("menu-back-") + c.name);
        scene.reset();
    }
}

} // namespace
