#include "scene/ScreenFixture.h"

#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Text.h"

#include <algorithm>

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

// One reading of the red over a pixel of a line inward from an edge: how strong it
// is, 0 to 1, read from the green it takes away (the warning's red has none), so it
// does not matter what lies beneath, and that green beneath it. A dark pixel (a
// letter) says nothing, and keeps the reading before it.
struct Reading {
    float strength;
    int underGreen;
};
// The readings from each edge inwards, starting at the edge.
struct WarningLine {
    const char* edge;
    std::vector<Reading> readings;
};

// Screenshots during a Mega Meal on a `width` x `height` screen, with its warning and
// without, read along a line inwards from each edge of the area it frames (the whole
// screen, or on a landscape screen the table's side, from the screen's left edge to
// the menu beside it): the middle of the sides, a quarter along the top and the
// bottom, clear of the counters and the menu, each half-way across. `middle` is the
// strength just above the middle of the area.
struct WarningReadings {
    std::vector<WarningLine> lines;
    float middle = 0;
};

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

    // See WarningReadings.
    WarningReadings ReadTheMegaMealsWarning(int width, int height)
    {
        engine::Screen::SetSize(width, height);
        Start();
        Seconds(8);
        ui()->ShakeScreen(); // as the Mega Meal lands
        Seconds(1);
        WarningReadings out;
        auto& vignette = *ui()->vignette;
        EXPECT_TRUE(vignette.ActiveInHierarchy());
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        auto with = Shot("vignette-with-" + size);
        vignette.SetActive(false);
        auto without = Shot("vignette-without-" + size);
        vignette.SetActive(true);
        EXPECT_TRUE(with->Loaded() && without->Loaded());
        if (!with->Loaded() || !without->Loaded())
            return out;
        float last = 0;
        auto read = [&](int x, int y) {
            const auto under = without->At(x, y);
            if (under.g > 40)
                last = 1 - static_cast<float>(with->At(x, y).g) / under.g;
            return Reading { last, under.g };
        };
        const auto area = OnScreen(vignette);
        const int left = std::max(0, static_cast<int>(area.x)), h = with->Height();
        const int w = std::min(with->Width(), static_cast<int>(area.x + area.w)) - left;
        struct Path {
            const char* edge;
            int x, y, dx, dy, length;
        };
        for (const Path& p : { Path { "left", left + 2, h / 2, 1, 0, w / 2 }, Path { "right", left + w - 3, h / 2, -1, 0, w / 2 },
                 Path { "top", left + w / 4, 2, 0, 1, h / 2 }, Path { "bottom", left + w / 4, h - 3, 0, -1, h / 2 } }) {
            WarningLine line { p.edge, {} };
            last = 0;
            for (int i = 0; i < p.length; ++i)
                line.readings.push_back(read(p.x + p.dx * i, p.y + p.dy * i));
            out.lines.push_back(std::move(line));
        }
        last = 0;
        out.middle = read(left + w / 2, h / 2 - 200).strength;
        return out;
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

// Tapping fast starts a frenzy: a soft round glow behind the meal (no box: its
// corners show nothing, and it is strongest at the middle) and a labelled meter
// with the multiplier. A panel that pauses the game ends the frenzy, and both go.
TEST_F(MealScreen, AFrenzyGlowsSoftlyWithItsMeterAndEndsWithThePause)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Seconds(8);
    enemy()->health = enemy()->maxHealth = 1e9f;
    enemy()->destroyParticle->gameObject().SetActive(false);
    for (int tap = 0; tap < 20 * 5; ++tap) { // 20 a second for five seconds: two busy windows
        TapMeal();                           // two frames
        scene->Tick();
    }
    ASSERT_GT(player()->tapMultiplier, 1.0f);
    auto& glow = *ui()->auraSize;
    ASSERT_TRUE(glow.ActiveInHierarchy());
    ASSERT_NE(ui()->tapMultiplierText, nullptr);
    ASSERT_NE(ui()->tapMultiplierMeter, nullptr);
    auto& meter = *ui()->tapMultiplierMeter;
    EXPECT_TRUE(meter.ActiveInHierarchy());
    EXPECT_NE(ui()->tapMultiplierText->text().find("1.10"), std::string::npos) << ui()->tapMultiplierText->text();
    EXPECT_GT(InkOf(meter, 0).count, 1500) << "the meter is not drawn";

    // The glow's own pixels: those that change when it is hidden.
    ui()->crumbsParticles->gameObject().SetActive(false);
    auto with = Shot("frenzy-with");
    glow.SetActive(false);
    auto without = Shot("frenzy-without");
    glow.SetActive(true);
    ASSERT_TRUE(with->Loaded() && without->Loaded());
    const auto box = OnScreen(glow);
    auto change = [&](int x, int y) {
        const auto a = with->At(x, y), b = without->At(x, y);
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    const int cx = static_cast<int>(box.x + box.w / 2), cy = static_cast<int>(box.y + box.h / 2);
    const int half = static_cast<int>(box.w / 2);
    ASSERT_GT(half, 150);
    // Round: nothing at the corners of its box. Soft: it fades outwards, with no step
    // at its rim bigger than a few shades.
    for (auto [dx, dy] : { std::pair { -1, -1 }, std::pair { 1, -1 }, std::pair { -1, 1 }, std::pair { 1, 1 } })
        EXPECT_EQ(change(cx + dx * (half - 20), cy + dy * (half - 20)), 0) << "a corner of the glow shows";
    // Along a line above the meal, which would hide the glow's middle.
    const int y = cy - half * 8 / 10;
    EXPECT_GT(change(cx, y), change(cx - half / 2, y) + 5) << "no stronger towards the middle";
    EXPECT_GT(change(cx, y), 10) << "the glow hardly shows";
    int biggestStep = 0;
    for (int x = cx - half - 10; x < cx; ++x)
        biggestStep = std::max(biggestStep, std::abs(change(x + 1, y) - change(x, y)));
    EXPECT_LT(biggestStep, 40) << "the glow has a hard edge";

    // A panel that pauses the game ends the frenzy: glow and meter go, and stay gone.
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find("GameScene/HUD/SettingsButton")));
    scene->Tick(3);
    EXPECT_FALSE(glow.ActiveInHierarchy());
    EXPECT_FALSE(meter.ActiveInHierarchy());
    panels()->SettingsPanel(false);
    Seconds(1);
    EXPECT_FALSE(glow.ActiveInHierarchy());
    EXPECT_FALSE(meter.ActiveInHierarchy());
    EXPECT_EQ(player()->tapMultiplier, 1.0f);
}

constexpr std::pair<int, int> PhoneAndLandscape[] = { { 1080, 1920 }, { 1920, 1080 } };

// The Mega Meal's warning is a red deepest at every edge of the screen that fades
// towards the middle, on a phone and on a landscape window alike.
TEST_F(MealScreen, TheMegaMealsWarningFadesFromTheScreensEdges)
{
    for (auto [width, height] : PhoneAndLandscape) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const WarningReadings reading = ReadTheMegaMealsWarning(width, height);
        ASSERT_EQ(reading.lines.size(), 4u);
        for (const WarningLine& line : reading.lines) {
            SCOPED_TRACE(line.edge);
            EXPECT_GT(line.readings.front().strength, 0.3f) << "no warning at the edge";
            float biggestStep = 0;
            for (std::size_t i = 1; i < line.readings.size(); ++i)
                biggestStep = std::max(biggestStep, std::abs(line.readings[i].strength - line.readings[i - 1].strength));
            EXPECT_LT(biggestStep, 0.1f) << "a hard edge";
        }
        EXPECT_LT(reading.middle, 0.01f) << "the middle is tinted";
        scene.reset();
    }
}

// It fades smoothly: no pixel is much redder than its neighbour one pixel further in,
// where a stack of bands shows a stripe at each band's inner edge. A reading over a
// dim pixel is left out: its few shades of green cannot tell a small change.
TEST_F(MealScreen, TheMegaMealsWarningFadesWithNoStripes)
{
    constexpr int BrightEnough = 120;
    for (auto [width, height] : PhoneAndLandscape) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const WarningReadings reading = ReadTheMegaMealsWarning(width, height);
        ASSERT_EQ(reading.lines.size(), 4u);
        for (const WarningLine& line : reading.lines) {
            SCOPED_TRACE(line.edge);
            float biggestStep = 0;
            int where = 0, compared = 0;
            for (std::size_t i = 1; i < line.readings.size(); ++i) {
                const Reading &inner = line.readings[i], &outer = line.readings[i - 1];
                if (inner.underGreen < BrightEnough || outer.underGreen < BrightEnough)
                    continue;
                ++compared;
                if (const float step = std::abs(inner.strength - outer.strength); step > biggestStep) {
                    biggestStep = step;
                    where = static_cast<int>(i);
                }
            }
            EXPECT_GT(compared, static_cast<int>(line.readings.size()) / 4) << "too few bright pixels to read the fade";
            EXPECT_LT(biggestStep, 0.015f) << "a stripe " << where << " pixels in from the edge";
        }
        scene.reset();
    }
}

} // namespace
