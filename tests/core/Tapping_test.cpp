/*
 * Plays a started game through queued touches, direct bites, pauses and clock jumps, then checks
 * the meal, the rewards, the counters and the save file. The fixture's touch helpers only queue
 * events, which reach the game on the next Tick. Tests of odds and damage call ApplyTap directly,
 * so their bites need no frames. The last test builds its own scene, because it needs a player
 * whose game has not begun.
 */
#include "core/GameFixture.h"
#include "core/TapOnScreen.h"

#include "engine/Animator.h"
#include "engine/Backend.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Text.h"
#include "core/save/SaveFile.h"
#include "services/AdManager.h"
#include "platform/ScriptedAdService.h"

namespace {

class Tapping : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Start();
        // A meal too big to finish, so every bite lands on the same one.
        enemy()->health = enemy()->maxHealth = 5000;
        // Exponent 1 counts thousands, so 5000 here is 5,000,000. Current and maximum are set
        // together so the meal counts as full.
        enemy()->healthDecimals = enemy()->maxHealthDecimals = 1;
    }

    engine::Vector2 MealPoint() { return player()->gameObject().Rect().WorldRect().center(); }
    engine::Vector2 Outside() { return { 60, 300 }; }

    // Takes a canvas point and converts it, since touch events carry screen coordinates. The event
    // waits in the queue, so two calls before one Tick put both fingers in the same frame.
    void TouchDown(engine::Vector2 at, int finger)
    {
        auto screen = engine::Input::ToScreen(at);
        scene->engine().QueueEvent({ engine::InputEvent::Type::TouchBegan, finger, screen.x, screen.y });
    }
    void TouchUp(engine::Vector2 at, int finger)
    {
        auto screen = engine::Input::ToScreen(at);
        scene->engine().QueueEvent({ engine::InputEvent::Type::TouchEnded, finger, screen.x, screen.y });
    }
};

TEST_F(Tapping, ATapBitesTheMealWithBitePower)
{
    enemy()->health = 100;
    enemy()->healthDecimals = 0;
    TapMeal();
    EXPECT_EQ(player()->tapsNumb, 1);
    EXPECT_EQ(enemy()->health, 99); // a bite of Bite Power 1
    EXPECT_TRUE(player()->anims[2]->WasTriggered("Eat"));
    EXPECT_TRUE(enemy()->anim->WasTriggered("Hit"));
}

TEST_F(Tapping, NothingHappensWhilePaused)
{
    player()->Pause(true);
    const float before = enemy()->health;
    TapMeal();
    EXPECT_EQ(player()->tapsNumb, 0);
    EXPECT_EQ(enemy()->health, before);
}

TEST_F(Tapping, OneBiteAFrameAndOnlyFromTheFirstFinger)
{
    struct Case {
        const char* what;
        bool firstOnMeal, secondOnMeal;
        int bites;
    };
    const Case cases[] = {
        { "two fingers on the meal", true, true, 1 },
        { "first finger outside, second on the meal", false, true, 0 },
        { "first on the meal, second outside", true, false, 1 },
    };
    // The cases share one running game, so each counts from `before`. The releases get a frame of
    // their own, so that the next case begins with no finger down.
    for (const auto& c : cases) {
        const int before = player()->tapsNumb;
        TouchDown(c.firstOnMeal ? MealPoint() : Outside(), 1);
        TouchDown(c.secondOnMeal ? MealPoint() : Outside(), 2);
        scene->Tick();
        TouchUp(c.firstOnMeal ? MealPoint() : Outside(), 1);
        TouchUp(c.secondOnMeal ? MealPoint() : Outside(), 2);
        scene->Tick();
        EXPECT_EQ(player()->tapsNumb - before, c.bites) << c.what;
    }
}

// The bounds leave room for chance. At one in ten, 4000 bites give 400 big ones on average, with a
// standard deviation of about 19 (the square root of 4000 * 0.1 * 0.9), so 320 to 480 is roughly
// four deviations either way.
TEST_F(Tapping, BigBiteChanceGrowsWithTheBiteLevel)
{
    struct Case {
        int tapLevel;
        int minBig, maxBig; // out of 4000 bites
    };
    // Level 0: never; level 250 (capped at 200): one bite in ten.
    const Case cases[] = { { 0, 0, 0 }, { 100, 120, 290 }, { 250, 320, 480 } };
    for (const auto& c : cases) {
        player()->tapLevel = c.tapLevel;
        player()->anims[2]->ClearRecentTriggers();
        int big = 0;
        for (int i = 0; i < 4000; ++i) {
            player()->ApplyTap();
            if (player()->anims[2]->WasTriggered("Big"))
                ++big;
            // Triggers stay recorded until cleared, so without this one big bite would be counted
            // again on later turns.
            player()->anims[2]->ClearRecentTriggers();
        }
        EXPECT_GE(big, c.minBig) << "level " << c.tapLevel;
        EXPECT_LE(big, c.maxBig) << "level " << c.tapLevel;
    }
}

TEST_F(Tapping, DamageStepsDownOnceAtAThousand)
{
    struct Case {
        float bitePower;
        float healthAfter; // of a meal of 5000 K (5 million)
        int exponentAfter;
    };
    // 5000 at exponent 0 deals 5 K; 1000 exactly stays 1000 (1 K).
    const Case cases[] = { { 5000, 4995, 1 }, { 1000, 4999, 1 } };
    for (const auto& c : cases) {
        // Each case starts from a full meal, or the second would subtract from 4995. Damage of
        // 5000 becomes 5 at exponent 1, the meal's own unit, and 5000 - 5 = 4995.
        enemy()->health = 5000;
        enemy()->healthDecimals = 1;
        player()->tapDamage = c.bitePower;
        player()->ApplyTap();
        EXPECT_FLOAT_EQ(enemy()->health, c.healthAfter) << c.bitePower;
        EXPECT_EQ(enemy()->healthDecimals, c.exponentAfter);
    }
}

TEST_F(Tapping, TapMultiplierWindows)
{
    // Puts the given number of taps into one window, then waits just long enough for it to close
    // and be judged. The taps take no game time, so they fall in the same window.
    auto window = [&](int taps) {
        for (int i = 0; i < taps; ++i)
            player()->ApplyTap();
        Seconds(2.05f);
    };
    Seconds(2.05f); // close the window that started with the game
    window(31);
    EXPECT_FLOAT_EQ(player()->tapMultiplier, 1);
    window(32);
    EXPECT_FLOAT_EQ(player()->tapMultiplier, 1.05f);
    // With the window of 32 taps these make five busy windows in a row, each multiplying by 1.05:
    // 1.05 to the fifth power is 1.2762815625, the ceiling.
    for (int i = 0; i < 4; ++i)
        window(40);
    EXPECT_FLOAT_EQ(player()->tapMultiplier, 1.2762815625f);
    EXPECT_TRUE(ui()->auraSize->ActiveSelf());
    window(40); // a sixth busy window changes nothing
    EXPECT_FLOAT_EQ(player()->tapMultiplier, 1.2762815625f);
    window(10);
    EXPECT_FLOAT_EQ(player()->tapMultiplier, 1);
    EXPECT_FALSE(ui()->auraSize->ActiveSelf());
}

// Each video button sets its reward; the payout comes once the video is watched
// and closed, and is counted only when its coins have landed on the counter.
TEST_F(Tapping, RewardsAfterAVideo)
{
    engine::Platform::SetNetworkReachable(true);
    ScriptedAdService* ads = nullptr;
    // `ads` is taken before the move, which leaves `scripted` empty. This runs again after
    // Restart(), so that `ads` points to the service the restarted game uses.
    auto scriptedVideos = [&ads] {
        auto scripted = std::make_unique<ScriptedAdService>();
        ads = scripted.get();
        ads->available = true;
        AdManager::Instance->SetService(std::move(scripted));
        AdManager::Instance->Initialize();
    };
    scriptedVideos();
    auto watch = [&](const char* panelButton, engine::GameObject* panel, RewardType reward) {
        ASSERT_TRUE(panel->ActiveSelf());
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, panel->Find(panelButton)));
        EXPECT_EQ(player()->currentReward, reward);
        ASSERT_TRUE(ads->showing);
        ads->Finish(true);
        Seconds(2.1f); // the Mega Meal's story, if any
        AnswerStartPrompts();
        Seconds(6); // the coins fly to the counter
        EXPECT_EQ(player()->currentReward, reward) << "the payout keeps the reward";
    };

    Seconds(0.5f); // the skipped intro story slides away
    // Offline Koins doubled: an hour away with pets eating ten bites a second
    // from meals of the first meal's size.
    enemy()->health = enemy()->maxHealth = 10;
    enemy()->healthDecimals = enemy()->maxHealthDecimals = 0;
    player()->petsDPSTotal = 10;
    // Pausing stamps the moment of leaving and returning measures the time since, so the clock
    // must move between the two calls.
    player()->OnApplicationPause(true);
    engine::Clock::Advance(3600 * engine::DateTime::TicksPerSecond);
    player()->OnApplicationPause(false);
    // The pets stop here so their bites add no Koins to the exact sums checked below.
    player()->petsDPSTotal = 0;
    const float offer = player()->offlineEarnings;
    ASSERT_GT(offer, 0);
    float koins = player()->coins;
    int jewels = record().jewls;
    watch("Card/DoubleButton", panels()->offlineEarningsPanel, RewardType::OFFLINE);
    // The offer itself has not been paid yet when `koins` is read, so the whole gain is twice the
    // offer.
    EXPECT_FLOAT_EQ(player()->coins, koins + 2 * offer);
    EXPECT_EQ(record().jewls, jewels);

    // A Mega Meal's Koins doubled, with its 5 Jewels.
    record().mealNumb = 50;
    Restart();
    scriptedVideos();
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, ui()->megaMealButton));
    // Waits for the Mega Meal to arrive and play to open, for at most 600 frames, so a meal that
    // fails to come ends in the assertion below.
    for (int i = 0; i < 600 && !(enemy()->IsBoos() && player()->Playing()); ++i)
        scene->Tick();
    ASSERT_TRUE(enemy()->IsBoos());
    EatMeal();
    koins = player()->coins;
    jewels = record().jewls;
    watch("Card/DoubleButton", panels()->megaMealPanel, RewardType::MM);
    EXPECT_EQ(player()->coins, koins + 2 * 136);
    EXPECT_EQ(record().jewls, jewels + 5);
    engine::Platform::SetNetworkReachable(std::nullopt);
}

TEST_F(Tapping, KoinsAndJewelsReachTheRecord)
{
    // 9000 + 2000 = 11000 passes 10000, so the record keeps 11 at exponent 1, shown as 11K.
    player()->AddCoins(9000, 0);
    player()->AddCoins(2000, 0);
    EXPECT_FLOAT_EQ(record().coins, 11);
    EXPECT_EQ(record().coinsDecimals, 1);
    EXPECT_EQ(ui()->coinsText->text(), "11K");

    player()->AddJewls(25);
    EXPECT_EQ(record().jewls, 25);
    Seconds(3.5f); // the counter counts up in real time
    EXPECT_EQ(ui()->jewlsNumbText->text(), "25");
}

TEST_F(Tapping, GoingToTheBackgroundSavesAndStampsTheTime)
{
    const auto startedWith = SaveFile((folder / "player.SaveGameFile").string()).Load()->record.lastTime;
    engine::Clock::Advance(5 * engine::DateTime::TicksPerSecond);
    const auto left = engine::Clock::Now();
    // Without a difference here, the check of the saved time could pass on the old stamp.
    ASSERT_NE(left, startedWith);
    scene->engine().QueueEvent({ engine::InputEvent::Type::Pause });
    scene->Tick();
    // What the file holds, not only the record in memory.
    auto saved = SaveFile((folder / "player.SaveGameFile").string()).Load();
    ASSERT_EQ(saved->source, SaveFile::Source::Save);
    EXPECT_EQ(saved->record.lastTime, left);
    EXPECT_EQ(saved->record.boostOnExit, left);

    // The return from a rewarded video is not a return from the background.
    player()->inAds = true;
    scene->engine().QueueEvent({ engine::InputEvent::Type::Resume });
    scene->Tick();
    EXPECT_FALSE(player()->inAds);
    EXPECT_TRUE(player()->Playing());
}

TEST(TappingBeforeStart, BackgroundBeforeTheStartValuesSavesButKeepsTheTimes)
{
    engine::TestScene scene;
    auto& object = scene.AddRoot("Save");
    auto folder = std::filesystem::temp_directory_path() / ("munch-test-early-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto& save = object.AddComponent<SaveManager>(folder.string());
    scene.Tick(3);
    ASSERT_TRUE(save.isLoaded) << (engine::Debug::Captured().empty() ? "" : engine::Debug::Captured().back().text);
    const auto lastTime = save.State().lastTime;
    engine::Clock::Advance(60 * engine::DateTime::TicksPerSecond);

    PlayerScript player; // not under way yet: alreadyInGame is false
    // With the old file gone, a file found after the pause must have been written by it.
    std::filesystem::remove(folder / "player.SaveGameFile");
    player.OnApplicationPause(true);
    EXPECT_TRUE(std::filesystem::exists(folder / "player.SaveGameFile"));
    EXPECT_EQ(save.State().lastTime, lastTime);
    std::filesystem::remove_all(folder);
}

} // namespace
