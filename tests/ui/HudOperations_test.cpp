/*
 * Calls the HUD's update methods with fixed inputs and reads back what it shows: texts, slider
 * ranges, positions and which objects are active. The Hud fixture starts a scene for each test,
 * and counters that run over time are advanced with Seconds() or Tick(). The LocationArt tests
 * need no scene: they load the shipped locations.json, or write faulty text to a temporary file
 * and compare the error.
 */
#include "core/GameFixture.h"

#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Image.h"

#include <cctype>
#include <fstream>
#include <string>

namespace {

class Hud : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Start();
    }
};

TEST_F(Hud, MealCounterShowsTheNextMegaMeal)
{
    // The target is the meal number rounded up to a multiple of 50. A multiple is its own target,
    // so 50 gives 50 and 51 gives 100; meal 0 still aims at 50, not at 0.
    const std::pair<int, const char*> cases[] = { { 1, "1 / 50" }, { 50, "50 / 50" }, { 51, "51 / 100" }, { 0, "0 / 50" }, { 1000, "1000 / 1000" } };
    for (auto [meal, text] : cases) {
        ui()->UpdateFoodEaten(meal);
        EXPECT_EQ(ui()->foodEatenText->text(), text);
    }
}

TEST_F(Hud, HealthBarInTheExponentOfTheHealth)
{
    struct Case {
        float health;
        int healthDecimals;
        float max;
        int maxDecimals;
        float sliderMax, sliderValue;
        const char* text;
    };
    // The slider works in hundredths at the health's exponent. A maximum of 12 at exponent 1 is
    // 12000 at exponent 0, so 1200000, with 800 as 80000. The text drops the fraction, so 0.5
    // reads 0, and a health below zero is shown as 0.
    const Case cases[] = {
        { 0.5f, 0, 1, 0, 100, 50, "0" },
        { 800, 0, 12, 1, 1200000, 80000, "800" },
        { -3, 0, 10, 0, 1000, 0, "0" },
    };
    for (const auto& c : cases) {
        ui()->UpdateHealth(c.health, c.healthDecimals, c.max, c.maxDecimals, true);
        EXPECT_FLOAT_EQ(ui()->healthSlider->maxValue, c.sliderMax);
        EXPECT_FLOAT_EQ(ui()->healthSlider->value, c.sliderValue);
        EXPECT_EQ(ui()->enemyHelathText->text(), c.text);
    }
}

TEST_F(Hud, BiteMaskStages)
{
    ui()->foodImageHeight = 250;
    // The offsets fit whole-number division of the height: 250 / 4 is 62, three of these are 186,
    // and 250 / 2 is 125. The picture moves by the opposite amount of the mask.
    const std::pair<int, float> cases[] = { { 0, 250 }, { 1, 186 }, { 2, 125 }, { 3, 62 } };
    for (auto [stage, offset] : cases) {
        ui()->UpdateBiteTexture(stage);
        EXPECT_EQ(ui()->biteTextureTrans->Rect().anchoredPosition.y, offset) << stage;
        EXPECT_EQ(ui()->foodImageTrans->Rect().anchoredPosition.y, -offset) << stage;
    }
    ui()->UpdateBiteTexture(7); // not a stage: nothing moves
    EXPECT_EQ(ui()->biteTextureTrans->Rect().anchoredPosition.y, 62);
}

TEST_F(Hud, TapMultiplierAura)
{
    ui()->TapMultiplier(2);
    EXPECT_TRUE(ui()->auraSize->ActiveSelf());
    EXPECT_EQ(ui()->auraSize->Rect().localScale.x, -700);
    ui()->TapMultiplier(1);
    EXPECT_FALSE(ui()->auraSize->ActiveSelf());
}

TEST_F(Hud, JewelsCountUpInSteps)
{
    ui()->UpdateJewls(100, 100, false);
    ui()->UpdateJewls(345, 100, true);
    // 0.8 s, then 100, 50, six steps of 10 and seven of 5, each 0.15 s.
    Seconds(0.8f + 2 * 0.15f + 0.01f);
    // By 1.11 s the steps of 100 and 50 are done, and 100 + 150 is 250. The other 13 steps add 6 *
    // 10 + 7 * 5 = 95.
    EXPECT_EQ(ui()->jewlsNumbText->text(), "250");
    Seconds(13 * 0.15f + 0.1f);
    EXPECT_EQ(ui()->jewlsNumbText->text(), "345");
}

// Amounts that are not multiples of 5 end on themselves: the counter climbs frame by
// frame, never past the new total, and rests on it.
TEST_F(Hud, JewelsCountUpEndsOnAnyAmount)
{
    // These amounts are smaller than the smallest step of 5 (0 to 3, 40 to 41) or leave a rest
    // below it (243 leaves 3), where a count in fixed steps alone would overshoot or stop short.
    const std::pair<int, int> cases[] = { { 0, 3 }, { 10, 17 }, { 5, 128 }, { 0, 243 }, { 40, 41 } };
    for (auto [before, after] : cases) {
        record().jewls = before;
        ui()->UpdateJewls(before, before, false);
        player()->AddJewls(after - before);
        int shown = before;
        for (int frame = 0; frame < 5 * 60; ++frame) {
            scene->Tick();
            shown = std::stoi(ui()->jewlsNumbText->text());
            ASSERT_LE(shown, after) << before << " -> " << after << " at frame " << frame;
        }
        EXPECT_EQ(shown, after) << before << " -> " << after;
        EXPECT_EQ(record().jewls, after);
    }
}

TEST_F(Hud, LocationsAndMealPictures)
{
    // Locations count from 1 and the art lists from 0, so location 5 is index 4.
    ui()->UpdateLocation(5);
    EXPECT_EQ(ui()->locationNameText->text(), ui()->art.ZoneNames[4]);
    EXPECT_EQ(ui()->locationImage->color, ui()->art.skyColors[4]);

    std::string last = ui()->enemyImage->emoji;
    // Two meals in a row could differ by chance; 200 draws make a repeat likely to show.
    for (int i = 0; i < 200; ++i) {
        ui()->SetEnemyImage(false);
        ASSERT_NE(ui()->enemyImage->emoji, last) << "the same meal twice in a row";
        last = ui()->enemyImage->emoji;
    }
    ui()->SetEnemyImage(true);
    // The Mega Meal is the ninth picture of a list, at index 8. The first list is expected
    // although location 5 was shown above, so that call does not decide which meals are served.
    EXPECT_EQ(ui()->enemyImage->emoji, ui()->art.foodImages[0].foods[8].image);
}

TEST_F(Hud, MegaMealButtons)
{
    struct Case {
        int buttons;
        bool megaMeal, exit;
    };
    // The cases run on the same HUD, so 3 must also hide the Mega Meal button that 2 showed. A
    // number with no button, such as 1 or 9, hides both.
    const Case cases[] = { { 2, true, false }, { 3, false, true }, { 1, false, false }, { 9, false, false } };
    for (const auto& c : cases) {
        ui()->MegaMealButtons(c.buttons);
        EXPECT_EQ(ui()->megaMealButton->ActiveSelf(), c.megaMeal) << c.buttons;
        EXPECT_EQ(ui()->exitBossButton->ActiveSelf(), c.exit) << c.buttons;
    }
}

TEST(LocationArt, TheShippedLocationsLoad)
{
    LocationArt art;
    std::string error;
    ASSERT_TRUE(LocationArt::Load(std::string(MS_DATA_DIR) + "/locations.json", art, error)) << error;
    EXPECT_EQ(art.ZoneNames.size(), 20u);
    EXPECT_EQ(art.ZoneNames[0], "Campground");
}

TEST(LocationArt, FaultsNameTheFileAndField)
{
    const auto path = std::filesystem::temp_directory_path() / "munch-locations-test.json";
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        { "{", "not valid JSON" },
        { "{\"locations\": []}", "locations must be a list of 20 locations" },
    };
    for (const auto& c : cases) {
        // The unnamed stream closes at the end of the statement, so the text is written out before
        // Load opens the file.
        std::ofstream(path) << c.json;
        LocationArt art;
        std::string error;
        EXPECT_FALSE(LocationArt::Load(path.string(), art, error));
        EXPECT_EQ(error, path.string() + ": " + c.error);
    }
    // One bad field among twenty good locations.
    std::ifstream good(std::string(MS_DATA_DIR) + "/locations.json");
    std::string text((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
    auto at = text.find("\"sky\": \"#9ED6A5\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 16, "\"sky\": \"green\"");
    std::ofstream(path) << text;
    LocationArt art;
    std::string error;
    EXPECT_FALSE(LocationArt::Load(path.string(), art, error));
    EXPECT_EQ(error, path.string() + ": locations[0].sky must be a colour #RRGGBB");

    // A meal that would not read as one food: the picture and why.
    struct Refused {
        const char* from;
        const char* to;
        const char* error;
    };
    const Refused refused[] = {
        { "\"meals\": [\"🌭\"", "\"meals\": [\"🍢\"", "locations[0].meals[0] 🍢 shows as three things on a stick" },
        { "\"🍣\",\"🍙\"", "\"🍣\",\"🍘\"", "locations[4].meals[1] 🍘 shows as a dark block on a cracker" },
        { "\"megaMeal\": \"🍖\"", "\"megaMeal\": \"🔥\"", "locations[0].megaMeal 🔥 is a fire, not a meal" },
    };
    for (const Refused& r : refused) {
        // Each round starts from a fresh copy of the shipped file, so it holds only the one
        // refused meal. The temporary stream lives until the string is built, which keeps its
        // buffer valid for the read.
        std::string changed((std::istreambuf_iterator<char>(std::ifstream(std::string(MS_DATA_DIR) + "/locations.json").rdbuf())),
            std::istreambuf_iterator<char>());
        const auto found = changed.find(r.from);
        ASSERT_NE(found, std::string::npos) << r.from;
        // The length is in bytes, not in characters shown, as an emoji takes several bytes in
        // UTF-8.
        changed.replace(found, std::string(r.from).size(), r.to);
        std::ofstream(path) << changed;
        LocationArt refusedArt;
        EXPECT_FALSE(LocationArt::Load(path.string(), refusedArt, error));
        // rfind from position 0 can match only at the start, so the message may go on after this
        // text.
        EXPECT_EQ(error.rfind(path.string() + ": " + r.error, 0), 0u) << error;
    }
    std::filesystem::remove(path);
}

// The HUD's words say what they show: after a Wish its bonus is named beside the
// stats, and the buttons beside the meal are labelled alike, in capitals.
TEST_F(Hud, TheLabelsSayWhatTheyShow)
{
    EXPECT_FALSE(ui()->wishBoostCaption->ActiveInHierarchy()) << "a bonus named before any Wish";
    record().ascentionNumb = 1;
    record().ascensionBonus = 1.2f;
    // The changed record has to outlive the scene, so the pause comes before the scene is
    // destroyed. The new scene then shows the bonus of 1.2 as the 20% it adds.
    player()->OnApplicationPause(true);
    scene.reset();
    Start();
    EXPECT_EQ(ui()->wishBoostText1->text(), "20%");
    ASSERT_TRUE(ui()->wishBoostCaption->ActiveInHierarchy());
    EXPECT_EQ(ui()->wishBoostCaption->GetComponent<engine::Text>()->text(), "WISH BONUS");
    const auto bonus = ui()->wishBoostText1->gameObject().Rect().WorldRect();
    const auto caption = ui()->wishBoostCaption->Rect().WorldRect();
    EXPECT_GE(caption.y, bonus.y + bonus.height - 10) << "the caption lies on the number";
    for (const char* button : { "GameScene/HUD/BestiesButton/Label", "GameScene/HUD/ClosetButton/Label" }) {
        const std::string label = scene->engine().Find(button)->GetComponent<engine::Text>()->text();
        std::string upper = label;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(label, upper) << button;
    }
}

} // namespace
