#include "core/GameFixture.h"
#include "core/TapOnScreen.h"

#include "engine/Platform.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "platform/ScriptedAdService.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"

#include <string>
#include <vector>

// The game with a scripted ad service and a network that is there.
class AdsTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        engine::Platform::SetRecording(true);
        engine::Platform::SetNetworkReachable(true);
        Start();
        auto scripted = std::make_unique<ScriptedAdService>();
        ads = scripted.get();
        AdManager::Instance->SetService(std::move(scripted));
        AdManager::Instance->Initialize();
    }
    void TearDown() override
    {
        engine::Platform::SetNetworkReachable(std::nullopt);
        engine::Platform::SetRecording(false);
        engine::Platform::ClearRecorded();
        engine::Time::SetTimeScale(1);
        GameFixture::TearDown();
    }
    AdManager& manager() { return *AdManager::Instance; }
    void Request(RewardType reward)
    {
        player()->currentReward = reward;
        manager().RewarderVideo();
    }

    ScriptedAdService* ads = nullptr;
};

TEST_F(AdsTest, InitializePassesConsentMetadataAndTheKeyFromSettings)
{
    record().personalizeAds = true;
    manager().Initialize();
    EXPECT_TRUE(ads->consent);
    EXPECT_EQ(ads->metaData["AdMob_TFUA"], "true");
    EXPECT_EQ(ads->appKey, "1a2b3c4d");
    EXPECT_TRUE(ads->validated);

    record().personalizeAds = false;
    manager().Initialize();
    EXPECT_FALSE(ads->consent);
    EXPECT_EQ(ads->metaData["AdMob_TFUA"], "false");
}

TEST_F(AdsTest, ARewardedVideoGrantsItsRewardOnceAfterItCloses)
{
    struct Case {
        RewardType reward;
        int jewels; // Jewels the reward adds
        bool koins; // whether it adds Koins
    };
    // The Mega Meal reward pays its Koins twice plus 5 Jewels; the offline Koins doubled; NONE nothing.
    for (auto [reward, jewels, koins] : { Case { RewardType::MM, 5, true }, Case { RewardType::OFFLINE, 0, true },
             Case { RewardType::NONE, 0, false } }) {
        SCOPED_TRACE(static_cast<int>(reward));
        EatMeal(); // so the meal has a Koin drop to double
        Seconds(3);
        player()->offlineEarnings = 10;
        player()->offlineEarningsDecimals = 0;
        ads->available = true;
        const int jewelsBefore = record().jewls;
        const float koinsBefore = record().coins;
        Request(reward);
        ASSERT_TRUE(ads->showing);
        ads->Finish(true); // rewarded and ended, then closed
        Seconds(4);        // the coins and Jewels fly to their counters
        EXPECT_EQ(record().jewls - jewelsBefore, jewels);
        EXPECT_EQ(record().coins > koinsBefore, koins);
        // A second close without a new reward pays nothing more.
        const int jewelsAfter = record().jewls;
        const float koinsAfter = record().coins;
        ads->Finish(false);
        Seconds(4);
        EXPECT_EQ(record().jewls, jewelsAfter);
        EXPECT_EQ(record().coins, koinsAfter);
        EXPECT_FALSE(manager().adStarted);
    }
}

TEST_F(AdsTest, ClosingEarlyGrantsNothingAndTheGameClockRunsAgain)
{
    ads->available = true;
    const int jewelsBefore = record().jewls;
    Request(RewardType::MM);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(player()->inAds);
    ads->Finish(false);
    Seconds(0.5f);
    EXPECT_EQ(record().jewls, jewelsBefore);
    EXPECT_FALSE(manager().rewardedAdWatched);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AdsTest, TwoQuickRequestsStartOneVideo)
{
    ads->available = true;
    Request(RewardType::MM);
    Request(RewardType::MM);
    EXPECT_EQ(ads->shows, 1);
}

TEST_F(AdsTest, WithoutNetworkTheNoInternetPanelOpensAndNoRequestStarts)
{
    engine::Platform::SetNetworkReachable(false);
    ads->available = true;
    Request(RewardType::MM);
    EXPECT_EQ(ads->shows, 0);
    EXPECT_FALSE(manager().adStarted);
    ASSERT_NE(panels()->noInternetPanel, nullptr);
    EXPECT_TRUE(panels()->noInternetPanel->ActiveSelf());
}

TEST_F(AdsTest, TheWaitingPanelPollsInRealTimeUntilAVideoIsThere)
{
    ads->available = false;
    // A paused game clock must not hold up the poll.
    engine::Time::SetTimeScale(0);
    Request(RewardType::MM);
    ASSERT_NE(panels()->noAdsPanel, nullptr);
    EXPECT_TRUE(panels()->noAdsPanel->ActiveSelf());
    EXPECT_TRUE(scene->Shows("Please wait!"));
    Seconds(1);
    EXPECT_EQ(ads->shows, 0);
    ads->available = true;
    scene->Tick(3); // 0.05 s: not yet a tenth of a second since the last poll
    const int early = ads->shows;
    Seconds(0.1f);
    EXPECT_EQ(early, 0) << "polled before a tenth of a second had passed";
    EXPECT_EQ(ads->shows, 1);
    EXPECT_FALSE(manager().cor.Running());
}

TEST_F(AdsTest, LeavingTheWaitingPanelStopsThePoll)
{
    ads->available = false;
    Request(RewardType::MM);
    Seconds(0.3f);
    ASSERT_TRUE(scene->Shows("Please wait!"));
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, panels()->noAdsPanel->Find("Card/ExitButton")));
    EXPECT_FALSE(manager().adStarted);
    EXPECT_FALSE(manager().cor.Running());
    EXPECT_FALSE(panels()->noAdsPanel->ActiveSelf());
    ads->available = true;
    Seconds(0.5f);
    EXPECT_EQ(ads->shows, 0);
}

TEST_F(AdsTest, AVideoMutesEverythingAndClosingRestoresTheSettings)
{
    auto* audio = AudioManager::Instance;
    ASSERT_NE(audio, nullptr);
    record().sound = false;
    record().music = true;
    ads->available = true;
    Request(RewardType::NONE);
    for (auto* source : { audio->soundsSource, audio->musicSource, audio->eatSource, audio->eatHelpersSource, audio->evolutionSource })
        EXPECT_EQ(source->volume, 0.0f);
    ads->Finish(true);
    for (auto* source : { audio->soundsSource, audio->eatSource, audio->eatHelpersSource, audio->evolutionSource })
        EXPECT_EQ(source->volume, 0.0f);
    EXPECT_EQ(audio->musicSource->volume, audio->musicStartVolume);
}

// Who starts the ad service: for a player the game knows, the record's loading; for a
// new one, the answer to the consent prompt.
class AdsStart : public GameFixture { };

TEST_F(AdsStart, AKnownPlayerStartsTheServiceAtLoadANewOneAfterConsent)
{
    Start(); // a new player: the fixture answers the consent prompt
    EXPECT_TRUE(AdManager::Instance->initialized) << "accepting the consent starts it";
    EXPECT_EQ(record().personalizeAdCycle, 3);

    Restart(); // known now, and no prompt is due
    EXPECT_FALSE(SaveManager::Instance->runFirstTime);
    EXPECT_TRUE(AdManager::Instance->initialized);
}

// A phone's video takes the game to the background and back; the close may come
// while the game is still away, or after it has returned. Either way that return
// is the video's, and the next one is a real return again.
TEST_F(AdsTest, OnlyTheReturnFromTheVideoIsNotPaidAsTimeAway)
{
    auto event = [this](engine::InputEvent::Type type) {
        scene->engine().QueueEvent({ .type = type });
        scene->Tick();
    };
    for (bool closedWhileAway : { true, false }) {
        SCOPED_TRACE(closedWhileAway ? "closed while away" : "closed after the return");
        player()->petsDPSTotal = 10;
        player()->petsDPSTotalDecimals = 0;
        ads->available = true;
        Request(RewardType::NONE);
        ASSERT_TRUE(ads->showing);
        event(engine::InputEvent::Type::Pause);
        engine::Clock::Advance(3600 * engine::DateTime::TicksPerSecond);
        if (closedWhileAway)
            ads->Finish(true);
        event(engine::InputEvent::Type::Resume);
        if (!closedWhileAway)
            ads->Finish(true);
        EXPECT_FALSE(panels()->offlineEarningsPanel->ActiveSelf()) << "the video's return was paid as time away";
        EXPECT_FALSE(player()->inAds);

        event(engine::InputEvent::Type::Pause);
        engine::Clock::Advance(3600 * engine::DateTime::TicksPerSecond);
        event(engine::InputEvent::Type::Resume);
        ASSERT_TRUE(panels()->offlineEarningsPanel->ActiveSelf()) << "a real return was not paid";
        player()->CollectOfflineEarnings(1);
        Seconds(4);
    }
}
