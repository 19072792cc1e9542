/*
 * Plays whole stretches of the game and checks which sounds and analytics events they produce.
 * StartAt begins each test: it starts the game, rewrites the saved record and restarts, then puts
 * a recording analytics object into InsightManager and empties the audio recorder. The tests then
 * drive meals, bites, upgrades and seconds of play, and read back play counts, pitches and event
 * names. Both recorders accumulate, so a test clears them wherever it wants to count one step
 * alone.
 */
#include "core/GameFixture.h"

#include "engine/AudioDevice.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "services/AudioManager.h"
#include "services/InsightManager.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RecordingPush.h"

#include <algorithm>

namespace {

using engine::RecordingAudioDevice;

// The game's own calls into the services, heard through the recording stand-ins.
class GameCalls : public GameFixture {
protected:
    // The zone follows from the meal by whole division: meals 1 to 50 give zone 1, meal 51 gives
    // (51 - 1) / 50 + 1 = 2. The record must be written before Restart, and the AudioManager
    // fetched after it, so that both belong to the game under test.
    void StartAt(int meal)
    {
        Start();
        record().mealNumb = meal;
        record().zoneNumber = (meal - 1) / 50 + 1;
        Restart();
        ASSERT_EQ(&engine::AudioDevice::Current(), &RecordingAudioDevice::Default());
        audio = AudioManager::Instance;
        ASSERT_NE(audio, nullptr);
        // One recorder stands in for both analytics services, so an event sent to both is stored
        // twice, told apart by its service name.
        InsightManager::Instance->SetServices(analytics, analytics, std::make_unique<RecordingPush>());
        InsightManager::Instance->instatiated = true;
        // Cleared last, so the sounds of the two starts don't count in a test.
        device().Clear();
    }
    void EnterMegaMeal()
    {
        // At most 600 ticks, so a fight that never begins fails the asserts below instead of
        // looping forever.
        for (int i = 0; i < 600 && !(enemy()->IsBoos() && player()->Playing()); ++i)
            scene->Tick();
        ASSERT_TRUE(enemy()->IsBoos());
        ASSERT_TRUE(player()->Playing());
    }
    static RecordingAudioDevice& device() { return RecordingAudioDevice::Default(); }
    static int Played(const std::string& clip) { return device().PlayCount(clip); }
    int Events(const std::string& service, const std::string& name) const
    {
        return static_cast<int>(std::count_if(analytics->events.begin(), analytics->events.end(),
            [&](const auto& e) { return e.service == service && e.name == name; }));
    }
    // The squad's number ends the clip name: "megaMealVO" becomes "megaMealVO2" for squad 2.
    std::string Voice(const char* kind) const { return kind + std::to_string(squad); }

    // Shared, so the test can still read the events after handing the recorder to InsightManager.
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    AudioManager* audio = nullptr;
    int squad = 2; // a new record starts with BISCUIT
};

TEST_F(GameCalls, AMegaMealWonSoundsAndReportsItsNumberThenItsCollectedReward)
{
    // Eating meal 49 brings on the mega meal, whose warning is checked before the fight is
    // entered.
    StartAt(49);
    EatMeal();
    EXPECT_EQ(Played("megaMealStartWarning"), 1);
    EXPECT_EQ(Played(Voice("megaMealVO")), 1);
    EnterMegaMeal();
    EXPECT_EQ(Played("excitingPopUpAppearing"), 1);
    EXPECT_EQ(Played("megaMealNameHit"), 1);
    EXPECT_EQ(audio->musicSource->pitch, 1.3f) << "the fight plays its own music";

    // Leaves only what the win itself reports. The level is 1, the mega meal's own number, not the
    // number of the meal.
    analytics->events.clear();
    EatMeal();
    ASSERT_EQ(analytics->events.size(), 1u) << "only the first service has a level-complete event";
    EXPECT_EQ(analytics->events[0].name, "level_complete");
    EXPECT_EQ(analytics->events[0].parameters.at("level"), 1);
    EXPECT_EQ(Played(Voice("finishMegaMealVO")), 1);
    EXPECT_EQ(Played("megaMealDefeated"), 2) << "the defeat and its panel";
    EXPECT_EQ(audio->musicSource->pitch, 1.0f);

    panels()->megaMealPanel->Find("Card/CollectButton")->GetComponent<engine::Button>()->Click();
    scene->Tick();
    EXPECT_EQ(Played("claimCoins"), 1);
    EXPECT_EQ(Events("engine", "MegaMeal_Reward_Collected"), 1);
    EXPECT_EQ(Events("second", "MegaMeal_Reward_Collected"), 1);
    EXPECT_EQ(Events("engine", "MegaMeal_Reward_Doubled"), 0);

    // Won, paused, faded in and resumed after the story: the music is back at its own
    // level, not above it.
    Seconds(2.1f);
    AnswerStartPrompts();
    Seconds(8);
    ASSERT_TRUE(player()->Playing());
    EXPECT_NEAR(audio->musicSource->volume, audio->musicStartVolume, 1e-4f);
}

TEST_F(GameCalls, AMegaMealLostWarnsFailsReportsAndBringsTheMusicBack)
{
    StartAt(49);
    EatMeal();
    EnterMegaMeal();
    // Brackets the time limit: after 25.5 seconds the warning has played but the fight isn't lost,
    // and by 30.5 seconds it is.
    Seconds(25.5f);
    EXPECT_EQ(Played("megaMealTimerRunningOut"), 1);
    EXPECT_EQ(Played("megaMealFailed"), 0);
    Seconds(5);
    EXPECT_EQ(Played("megaMealTimerRunningOut"), 1) << "the warning plays once";
    EXPECT_EQ(Played("megaMealFailed"), 1);
    EXPECT_EQ(Events("engine", "Mega_Meal_Fail"), 1);
    EXPECT_EQ(Events("second", "Mega_Meal_Fail"), 1);

    // The failure panel's animation ends, play goes on and the music fades back in.
    Seconds(10);
    EXPECT_TRUE(player()->Playing());
    EXPECT_EQ(audio->musicSource->pitch, 1.0f);
    EXPECT_NEAR(audio->musicSource->volume, audio->musicStartVolume, 1e-4f);
}

TEST_F(GameCalls, BitingStartsTheEatingLoopWhichStopsHalfASecondAfterTheLastBite)
{
    StartAt(1);
    player()->tapDamage = 0.001f; // the meal outlasts the bites
    TapMeal();
    scene->Tick();
    EXPECT_TRUE(audio->eatSource->isPlaying());
    // The second bite comes 0.3 seconds after the first. At 0.7 seconds the loop still plays,
    // being only 0.4 past the last bite; at 0.9 it is 0.6 past and has stopped. One recorded play
    // shows that the second bite didn't restart it.
    Seconds(0.3f);
    TapMeal();
    Seconds(0.4f);
    EXPECT_TRUE(audio->eatSource->isPlaying()) << "a bite within half a second keeps it going";
    Seconds(0.2f);
    EXPECT_FALSE(audio->eatSource->isPlaying());
    EXPECT_EQ(Played("eatingLoop"), 1);

    player()->tapLevel = 200;
    player()->bigBiteChanceMultiplier = 10; // every bite is big
    device().Clear();
    TapMeal();
    scene->Tick();
    const auto clips = device().PlayedClips();
    EXPECT_TRUE(std::any_of(clips.begin(), clips.end(), [](const auto& c) { return c.rfind("bigBite", 0) == 0; }));
    EXPECT_FALSE(audio->eatSource->isPlaying()) << "a big bite has its own sound";
}

TEST_F(GameCalls, BiteLevelUpsClimbInPitchAndMilestonesPlayTheirSoundAndReport)
{
    StartAt(1);
    // Set once, so it has to pay for all five upgrades below.
    player()->coins = 999;
    player()->coinsDecimals = 3;
    struct Case {
        int level;
        float pitch; // 0 for a milestone
        int reported;
    };
    const Case cases[] = { { 3, 0.95f, 0 }, { 4, 1.0f, 0 }, { 10, 0, 0 }, { 11, 0.965f, 0 }, { 25, 0, 1 } };
    for (const auto& c : cases) {
        // Starts one level short, so the single purchase lands on the level of the case; the
        // assert after it proves the purchase went through.
        player()->tapLevel = c.level - 1;
        device().Clear();
        analytics->events.clear();
        player()->UpgradeTapDamage();
        ASSERT_EQ(player()->tapLevel, c.level);
        if (c.pitch == 0) {
            EXPECT_EQ(Played("milestoneEvolution"), 1) << c.level;
            EXPECT_EQ(Played("evolution"), 0) << c.level;
        } else {
            const auto& calls = device().Calls();
            auto shot = std::find_if(calls.begin(), calls.end(), [](const auto& call) { return call.clip == "evolution"; });
            ASSERT_NE(shot, calls.end()) << c.level;
            EXPECT_NEAR(shot->pitch, c.pitch, 1e-5f) << c.level;
        }
        // Level 10 is a milestone in sound only, while 25 is also reported, once to each service.
        EXPECT_EQ(Events("engine", "Upgrades_x25"), c.reported) << c.level;
        EXPECT_EQ(Events("second", "Upgrades_x25"), c.reported) << c.level;
    }
}

} // namespace
