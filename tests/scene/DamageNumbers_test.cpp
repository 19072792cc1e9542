#include "scene/ScreenFixture.h"

#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "ui/UIElementsAnimator.h"

#include <cmath>

namespace {

using engine::Color;

double Luminance(Color c)
{
    auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(Color a, Color b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class DamageNumbers : public ScreenFixture {};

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

} // namespace
