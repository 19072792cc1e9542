#include "scene/ScreenFixture.h"
#include "support/Contrast.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Slider.h"
#include "engine/TouchDispatcher.h"
#include "ui/UIElementsAnimator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using engine::Color;

using engine::test::Contrast;

class DamageNumbers : public ScreenFixture { };

// A bite's number must read on the colours of every location: part of it stands
// out clearly against the location's colour, whatever that colour is.
TEST_F(DamageNumbers, ReadOnEveryLocationsColour)
{
    Start();
    enemy()->destroyParticle->gameObject().SetActive(false);
    const int locations = static_cast<int>(ui()->art.ZoneNames.size());
    ASSERT_GE(locations, 20);
    for (int zone = 1; zone <= locations; ++zone) {
        record().zoneNumber = zone;
        ui()->UpdateLocation(zone);
        const Color sky = ui()->locationImage->color;
        enemy()->health = enemy()->maxHealth = 1e6f; // it stays on the table while bitten
        ui()->crumbsParticles->gameObject().SetActive(false);
        TapMeal();
        scene->Tick(20); // floating up beside the meal
        engine::GameObject* number = [&]() -> engine::GameObject* {
            for (const auto& record : UIElementsAnimator::Instance->damageNumbs())
                if (record.phaze == 0 && record.trans && record.trans->ActiveSelf())
                    return record.trans;
            return nullptr;
        }();
        ASSERT_NE(number, nullptr) << "zone " << zone << ": no damage number in flight";
        auto with = Shot("number-" + std::to_string(zone));
        number->SetActive(false);
        auto without = Shot("no-number");
        number->SetActive(true);
        ASSERT_TRUE(with->Loaded() && without->Loaded());
        const auto box = OnScreen(*number);
        int drawn = 0, clear = 0;
        for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(1920, static_cast<int>(box.y + box.h)); ++y)
            for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(1080, static_cast<int>(box.x + box.w)); ++x) {
                const Color p = with->At(x, y);
                if (p == without->At(x, y))
                    continue;
                ++drawn;
                if (Contrast(p, sky) >= 4.5)
                    ++clear;
            }
        ASSERT_GT(drawn, 100) << "zone " << zone << ": the number is not on the screen";
        EXPECT_GT(clear, drawn / 4) << "zone " << zone << " (" << ui()->art.ZoneNames[static_cast<std::size_t>(zone - 1)]
                                    << "): the number hardly stands out from the location's colour";
        scene->Tick(120); // gone before the next location
    }
}

// On the design's screen, a wider one and a landscape window, a bite's number rises
// over the meal and the coins of an eaten meal land on the table within the design's
// column, where the counters they fly to are, not out in the sky beside it.
TEST_F(DamageNumbers, TheNumbersAndTheCoinsFlyFromTheMealOnEveryScreen)
{
    for (auto [width, height] : { std::pair { 1080, 1920 }, std::pair { 1536, 2048 }, std::pair { 1800, 1400 } }) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::Screen::SetSize(width, height);
        ASSERT_NO_FATAL_FAILURE(Start());
        Seconds(8); // whatever the start-up dropped has landed
        const auto meal = scene->engine().Find("GameScene/Gameplay/MealFrame")->Rect().WorldRect();
        const auto column = scene->engine().Find("GameScene/FlyingLayer")->Rect().WorldRect();
        const auto table = scene->engine().Find("GameScene/Gameplay/Table")->Rect().WorldRect();

        enemy()->health = enemy()->maxHealth = 1e6f;
        TapMeal();
        scene->Tick(20);
        const engine::GameObject* number = nullptr;
        for (const auto& record : UIElementsAnimator::Instance->damageNumbs())
            if (record.phaze == 0 && record.trans && record.trans->ActiveSelf())
                number = record.trans;
        ASSERT_NE(number, nullptr);
        const float numberX = number->Rect().WorldRect().center().x;
        EXPECT_GE(numberX, meal.x);
        EXPECT_LE(numberX, meal.x + meal.width);

        // The last bite eats the meal.
        enemy()->health = 1;
        enemy()->healthDecimals = 0;
        TapMeal();
        int seen = 0;
        for (int frame = 0; frame < 120; ++frame) {
            scene->Tick();
            for (const auto& coin : UIElementsAnimator::Instance->coinRecords()) {
                if (coin.phaze != 1 && coin.phaze != 2)
                    continue; // only while on the table
                ++seen;
                const auto at = coin.trans->Rect().WorldRect().center();
                EXPECT_GE(at.x, column.x);
                EXPECT_LE(at.x, column.x + column.width);
                EXPECT_GE(at.x, table.x);
                EXPECT_LE(at.x, table.x + table.width);
            }
        }
        EXPECT_GT(seen, 0) << "no coin landed on the table; meal " << record().mealNumb << " health " << enemy()->health;
        scene.reset();
    }
}

// The numbers and coins in flight follow their paths in the layer's own space; when
// the window changes shape under them the layer moves, and so do they with it.
TEST_F(DamageNumbers, WhatFliesKeepsToItsPathWhenTheLayerMoves)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Seconds(8);
    enemy()->health = enemy()->maxHealth = 1e6f;
    auto onPath = [&](const char* when) {
        const auto layer = scene->engine().Find("GameScene/FlyingLayer")->Rect().WorldRect();
        int checked = 0;
        for (const auto& number : UIElementsAnimator::Instance->damageNumbs()) {
            if (number.phaze != 0 || !number.trans->ActiveSelf())
                continue;
            const float p = std::clamp(number.timeInAir * number.timeMultiplier, 0.0f, 1.0f);
            const auto a = number.start + (number.middlePoint - number.start) * p;
            const auto b = number.middlePoint + (number.finalDestination - number.middlePoint) * p;
            const auto expected = a + (b - a) * p;
            const auto at = number.trans->Rect().position();
            EXPECT_NEAR(at.x - layer.x, expected.x, 0.05f) << when;
            EXPECT_NEAR(at.y - layer.y, expected.y, 0.05f) << when;
            ++checked;
        }
        EXPECT_GT(checked, 0) << when << ": no number in flight";
    };
    TapMeal();
    scene->Tick(10);
    onPath("on the design's screen");
    engine::Screen::SetSize(1536, 2048);
    scene->Tick(3);
    onPath("on a wider screen");
    engine::Screen::SetSize(1800, 1400);
    TapMeal();
    scene->Tick(5);
    onPath("in a landscape window");
}

// Fast tapping anywhere on the meal: each number rises from where its bite landed
// and fades, the numbers bright at one time lie apart, and none covers the health
// bar or a control, on the design's screen and a landscape window.
TEST_F(DamageNumbers, NumbersRiseFromTheBiteApartAndClearOfTheBarAndTheControls)
{
    for (auto [width, height] : { std::pair { 1080, 1920 }, std::pair { 1920, 1080 } }) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::Screen::SetSize(width, height);
        ASSERT_NO_FATAL_FAILURE(Start());
        Seconds(8);
        enemy()->health = enemy()->maxHealth = 1e9f;
        player()->tapDamage = 123.45f; // long numbers: "123.45K"
        player()->tapDamageDecimals = 1;
        const auto tapArea = player()->gameObject().Rect().WorldRect();
        const auto bar = ui()->healthSlider->gameObject().Rect().WorldRect();
        std::vector<std::pair<std::string, engine::CanvasRect>> controls;
        std::function<void(const engine::GameObject&)> collect = [&](const engine::GameObject& object) {
            if (!object.ActiveInHierarchy())
                return;
            if (object.GetComponent<engine::Button>())
                controls.emplace_back(object.Name(), object.Rect().WorldRect());
            for (const auto& child : object.Children())
                collect(*child);
        };
        collect(*scene->engine().Find("GameScene/HUD"));
        ASSERT_GT(controls.size(), 4u);
        const engine::Vector2 c = tapArea.center();
        // The middle, both sides, low and high on the meal.
        const engine::Vector2 points[] = { c, { tapArea.x + 40, c.y }, { tapArea.x + tapArea.width - 40, c.y },
            { c.x, tapArea.y + 40 }, { c.x, tapArea.y + tapArea.height - 40 } };
        int checked = 0;
        for (const engine::Vector2 point : points) {
            // A lone bite's number starts where it landed (below the bar when it landed near it).
            Seconds(1.5f);
            scene->Tap(point);
            scene->Tick(2);
            const engine::GameObject* first = nullptr;
            for (const auto& number : UIElementsAnimator::Instance->damageNumbs())
                if (number.phaze == 0 && number.trans->ActiveInHierarchy())
                    first = number.trans;
            ASSERT_NE(first, nullptr);
            const auto at = first->Rect().WorldRect().center();
            EXPECT_NEAR(at.x, point.x, 200) << "tapped at " << point.x << ", " << point.y;
            if (point.y < bar.y - 200) {
                EXPECT_NEAR(at.y, point.y, 120) << "tapped at " << point.x << ", " << point.y;
            }
            for (int tap = 0; tap < 30; ++tap) { // 20 a second
                scene->engine().Tap(point);
                for (int frame = 0; frame < 3; ++frame) {
                    scene->Tick();
                    std::vector<engine::CanvasRect> bright;
                    for (const auto& number : UIElementsAnimator::Instance->damageNumbs()) {
                        if (number.phaze != 0 || !number.trans->ActiveInHierarchy())
                            continue;
                        const auto r = number.trans->Rect().WorldRect();
                        ++checked;
                        EXPECT_FALSE(Overlap(r, bar)) << "over the health bar at " << r.x << ", " << r.y;
                        for (const auto& [name, control] : controls)
                            EXPECT_FALSE(Overlap(r, control)) << "over " << name;
                        // Young numbers are whole, old ones nearly gone.
                        if (number.timeInAir < 0.2f) {
                            EXPECT_GT(number.trans->alpha(), 0.9f);
                        }
                        if (number.timeInAir > 0.9f * number.time) {
                            EXPECT_LT(number.trans->alpha(), 0.3f);
                        }
                        if (number.trans->alpha() > 0.6f)
                            bright.push_back(r);
                    }
                    for (std::size_t i = 0; i < bright.size(); ++i)
                        for (std::size_t j = i + 1; j < bright.size(); ++j) {
                            const auto& a = bright[i];
                            const auto& b = bright[j];
                            const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
                            const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
                            EXPECT_FALSE(w > 0.5f * a.width && h > 0.5f * a.height) << "two numbers on top of each other " << a.x << "," << a.y << " " << a.width << "x" << a.height << " and " << b.x << "," << b.y;
                        }
                }
            }
            Seconds(1.5f);
        }
        EXPECT_GT(checked, 500);
        scene.reset();
    }
}

// The open bottom menu stands in front of the table: the coins of the meals eaten
// meanwhile go behind it, never over its close button or its cards.
TEST_F(DamageNumbers, CoinsOnTheTableStayBehindTheOpenMenu)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Seconds(8);
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find("GameScene/HUD/BottomMenu/Tabs/Tab0")));
    scene->Tick();
    auto* close = panels()->exitBottomPanelsButton;
    auto* back = scene->engine().Find("GameScene/HUD/BottomMenu/Body/Back");
    ASSERT_TRUE(close->ActiveInHierarchy());
    int overlaps = 0, covered = 0, drawnOver = 0;
    for (int meal = 0; meal < 6; ++meal) { // before meal 10, whose gift closes the menu
        enemy()->health = 1;
        enemy()->healthDecimals = 0;
        TapMeal();
        for (int frame = 0; frame < 50; ++frame) {
            scene->Tick();
            auto* hit = engine::TouchDispatcher::HitTest(scene->engine().SceneRoot(), close->Rect().WorldRect().center());
            covered += Within(hit, *close) ? 0 : 1;
            // A coin over the menu, in the layout: it must not show there.
            std::vector<engine::GameObject*> over;
            for (const auto& coin : UIElementsAnimator::Instance->coinRecords())
                if (coin.phaze <= 4 && coin.trans->ActiveSelf()
                    && (Overlap(coin.trans->Rect().WorldRect(), close->Rect().WorldRect())
                        || Overlap(coin.trans->Rect().WorldRect(), back->Rect().WorldRect())))
                    over.push_back(coin.trans);
            if (over.empty() || overlaps++ % 24)
                continue;
            auto with = Shot("menu-with-coins");
            for (auto* coin : over)
                coin->SetActive(false);
            auto without = Shot("menu-without-coins");
            for (auto* coin : over)
                coin->SetActive(true);
            ASSERT_TRUE(with->Loaded() && without->Loaded());
            for (auto* part : { close, back }) {
                // Within its edges: the round button leaves the corners of its box to the table.
                auto box = OnScreen(*part);
                box = { box.x + 20, box.y + 20, box.w - 40, box.h - 40 };
                for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(with->Height(), static_cast<int>(box.y + box.h)); ++y)
                    for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(with->Width(), static_cast<int>(box.x + box.w)); ++x) {
                        // The menu lets a trace of the table through; a coin drawn over it shows whole.
                        const Color a = with->At(x, y), b = without->At(x, y);
                        drawnOver += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60 ? 1 : 0;
                    }
            }
        }
    }
    ASSERT_TRUE(panels()->bottomPanels[0]->ActiveInHierarchy());
    EXPECT_GT(overlaps, 0) << "no coin came down by the menu";
    EXPECT_EQ(covered, 0) << "frames in which something lay over the menu's close button";
    EXPECT_EQ(drawnOver, 0) << "pixels of coins drawn over the menu or its close button";
}

} // namespace
