#include "scene/ScreenFixture.h"

#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Text.h"

namespace {

using engine::Color;
using engine::DrawCommand;
using engine::ScreenRect;

// Pixels of the meal's own picture in `box` (where `alone` is not `background`)
// that the screen shows otherwise.
int Differences(const engine::test::Picture& screen, const engine::test::Picture& alone, const ScreenRect& box, Color background)
{
    int count = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x) {
            const Color p = screen.At(x, y), q = alone.At(x, y);
            if (q == background)
                continue;
            // Edges may blend a little differently under a clip; a bite replaces the colour.
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60)
                ++count;
        }
    return count;
}

class MealScreen : public ScreenFixture {
protected:
    // The sparks of an eaten meal fly over it; they are not what these tests look at.
    engine::GameObject* flying() { return scene->engine().Find("GameScene/FlyingLayer"); }
    void QuietCrumbs() { enemy()->destroyParticle->gameObject().SetActive(false); }

    // The meal picture alone on the location's colour, where the screen draws it.
    std::unique_ptr<engine::test::Picture> MealAlone(const std::string& name)
    {
        std::vector<DrawCommand> commands(2);
        commands[0].rect = { 0, 0, engine::CanvasWidth, engine::CanvasHeight };
        commands[0].color = ui()->locationImage->color;
        commands[1].kind = DrawCommand::Kind::Emoji;
        commands[1].rect = OnScreen(*ui()->foodImageTrans);
        commands[1].text = ui()->enemyImage->emoji;
        const std::string path = (folder / (name + ".png")).string();
        std::string error;
        EXPECT_TRUE(backend.SaveScreenshot(commands, path, error)) << error;
        return std::make_unique<engine::test::Picture>(path);
    }
};

// A meal that nobody has bitten yet shows its whole picture: every meal of the
// location, as it is served.
TEST_F(MealScreen, AnUntouchedMealShowsNoBite)
{
    Start();
    QuietCrumbs();
    std::set<std::string> seen;
    for (int meal = 0; meal < 14; ++meal) {
        Seconds(1.5f); // served and settled, the crumbs of the last one gone
        ASSERT_EQ(enemy()->health, enemy()->maxHealth);
        seen.insert(ui()->enemyImage->emoji);
        // The coins of the meal before fly past it; what lies under them is what counts.
        flying()->SetActive(false);
        auto shot = Shot("untouched-" + std::to_string(meal));
        flying()->SetActive(true);
        auto alone = MealAlone("alone");
        ASSERT_TRUE(shot->Loaded() && alone->Loaded());
        // The upper half, where a bite starts (the table's edge and the coins lie lower).
        ScreenRect upper = OnScreen(*ui()->foodImageTrans);
        upper.h /= 2;
        // The clip may round away a row of its edge pixels; a bite covers thousands.
        EXPECT_LT(Differences(*shot, *alone, upper, ui()->locationImage->color), 600) << ui()->enemyImage->emoji << " shows a bite at full health";
        EatMeal();
    }
    EXPECT_GE(seen.size(), 6u) << "the meals served should cover most of the location's pictures";
}

// While an eaten meal shrinks and fades away, nothing covers the part already
// eaten: the location shows through it, untouched.
TEST_F(MealScreen, TheEatenPartShowsTheLocationWhileTheMealFades)
{
    Start();
    QuietCrumbs();
    Seconds(0.6f);
    const Color sky = ui()->locationImage->color;
    enemy()->TakeDamage(enemy()->health, enemy()->healthDecimals, true);
    for (int frame = 1; frame <= 6; ++frame) {
        scene->Tick();
        // Its coin and damage number fly past; what lies under them is what counts.
        flying()->SetActive(false);
        auto shot = Shot("fading-" + std::to_string(frame));
        ASSERT_TRUE(shot->Loaded());
        // The eaten part: the mask within the meal's frame, less the band of tooth marks.
        const auto meal = ui()->foodImageTrans->Rect().WorldRect();
        const auto mask = ui()->biteTextureTrans->Rect().WorldRect();
        const float bottom = std::max(meal.y, mask.y) + 80;
        const float top = std::min(meal.y + meal.height, mask.y + mask.height);
        ASSERT_GT(top - bottom, 40) << "frame " << frame;
        const ScreenRect eaten { meal.x + 20, engine::CanvasHeight - top, meal.width - 40, top - bottom };
        const auto ink = shot->InkIn(eaten, sky);
        EXPECT_EQ(ink.count, 0) << "frame " << frame << ": something is drawn over the eaten part";
        flying()->SetActive(true);
    }
}

} // namespace

namespace {

// Bitten past its last crumb, a meal of any size reads plain 0.
TEST_F(MealScreen, AnOvereatenMealReadsZeroAtAnyExponent)
{
    Start();
    for (int exponent = 0; exponent <= 6; ++exponent) {
        enemy()->health = enemy()->maxHealth = 5;
        enemy()->healthDecimals = enemy()->maxHealthDecimals = exponent;
        enemy()->TakeDamage(9, exponent, false);
        EXPECT_EQ(ui()->enemyHelathText->text(), "0") << "exponent " << exponent;
        Seconds(0.3f);
    }
}

} // namespace
