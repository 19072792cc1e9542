#include "core/GameFixture.h"
#include "core/TapOnScreen.h"

#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/TouchDispatcher.h"
#include "services/AdManager.h"
#include "platform/BuiltInAdService.h"

#include <string>
#include <vector>

// The desktop's own video on its own, tapped as a player taps it.
class BuiltInVideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Time::Reset();
        host = &scene.AddRoot("Host");
        service = std::make_unique<BuiltInAdService>(*host);
        service->SetListeners({
            .opened = [this] { events.push_back("opened"); },
            .started = [this] { events.push_back("started"); },
            .closed = [this] { events.push_back("closed"); },
            .rewarded = [this](std::string_view) { events.push_back("rewarded"); },
            .availabilityChanged = {},
            .showFailed = [this](std::string_view) { events.push_back("failed"); },
            .ended = [this] { events.push_back("ended"); },
        });
        service->Init("1a2b3c4d");
        scene.RunSeconds(BuiltInAdService::LoadSeconds + 0.1f);
        ASSERT_TRUE(service->IsRewardedVideoAvailable());
    }
    void TearDown() override { engine::Time::SetTimeScale(1); }

    void Close()
    {
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(scene, scene.engine().Find("RewardedVideo/CloseButton")));
    }

    engine::TestScene scene;
    engine::GameObject* host = nullptr;
    std::unique_ptr<BuiltInAdService> service;
    std::vector<std::string> events;
};

TEST_F(BuiltInVideoTest, WatchedToTheEndItSendsTheFiveEventsInOrder)
{
    engine::Time::SetTimeScale(0); // as the ad controller does
    service->ShowRewardedVideo();
    scene.Tick();
    EXPECT_TRUE(scene.Shows("Reward in 5"));
    EXPECT_TRUE(scene.Shows("Skip"));
    scene.RunSeconds(BuiltInAdService::VideoSeconds + 0.1f);
    EXPECT_TRUE(scene.Shows("Reward earned! Close to collect."));
    EXPECT_TRUE(scene.Shows("Close"));
    Close();
    EXPECT_EQ(events, (std::vector<std::string> { "opened", "started", "rewarded", "ended", "closed" }));
    EXPECT_FALSE(service->Showing());
    EXPECT_EQ(scene.engine().Find("RewardedVideo"), nullptr);
}

TEST_F(BuiltInVideoTest, ClosedEarlyItSendsNoReward)
{
    service->ShowRewardedVideo();
    scene.RunSeconds(2);
    Close();
    scene.RunSeconds(BuiltInAdService::VideoSeconds);
    EXPECT_EQ(events, (std::vector<std::string> { "opened", "started", "closed" }));
    // The next video loads after the close.
    scene.RunSeconds(BuiltInAdService::LoadSeconds);
    EXPECT_TRUE(service->IsRewardedVideoAvailable());
}

// On the design's screen, a taller one and a landscape window the video stands in
// the middle of the screen, and its skip control in the top right corner.
TEST_F(BuiltInVideoTest, ItIsCentredOnEveryScreen)
{
    for (auto [width, height] : { std::pair { 1080, 1920 }, std::pair { 1080, 2400 }, std::pair { 1800, 1400 } }) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::Screen::SetSize(width, height);
        scene.RunSeconds(BuiltInAdService::LoadSeconds + 0.1f);
        ASSERT_TRUE(service->IsRewardedVideoAvailable());
        service->ShowRewardedVideo();
        scene.Tick();
        const float w = engine::Screen::canvasWidth(), h = engine::Screen::canvasHeight();
        for (const char* part : { "Title", "Picture", "Countdown" }) {
            const auto r = scene.engine().Find(std::string("RewardedVideo/") + part)->Rect().WorldRect();
            EXPECT_NEAR(r.center().x, w / 2, 1) << part;
            EXPECT_GT(r.y, h / 4) << part;
            EXPECT_LT(r.y + r.height, h * 3 / 4) << part;
        }
        const auto skip = scene.engine().Find("RewardedVideo/CloseButton")->Rect().WorldRect();
        EXPECT_GT(skip.x, w / 2);
        EXPECT_LE(skip.x + skip.width, w);
        EXPECT_GT(skip.y, h * 3 / 4);
        EXPECT_LE(skip.y + skip.height, h);
        ASSERT_NO_FATAL_FAILURE(Close());
    }
    engine::Screen::Reset();
}

// The whole game with its own video: the offline earnings' video button, the video
// over the screen, its close control, and what the game does afterwards.
class BuiltInVideoInGame : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        engine::Platform::SetNetworkReachable(true);
        Start();
        Seconds(BuiltInAdService::LoadSeconds + 0.1f); // the first video loads
    }
    void TearDown() override
    {
        engine::Platform::SetNetworkReachable(std::nullopt);
        engine::Time::SetTimeScale(1);
        GameFixture::TearDown();
    }

    engine::GameObject* Video() { return scene->engine().Find("RewardedVideo"); }
    bool OfferShown() { return panels()->offlineEarningsPanel->ActiveSelf(); }

    // An hour in the background with pets eating, through the platform's pause
    // events; the pets stop again so that only rewards move the Koins afterwards.
    void HourAway()
    {
        player()->petsDPSTotal = 10;
        player()->petsDPSTotalDecimals = 0;
        AwayInTheBackground(3600 * engine::DateTime::TicksPerSecond);
        player()->petsDPSTotal = 0;
    }
    void TapDouble()
    {
        ASSERT_TRUE(OfferShown());
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, panels()->offlineEarningsPanel->Find("Card/DoubleButton")));
        ASSERT_NE(Video(), nullptr) << "the video button opened no video";
    }
    void TapClose()
    {
        ASSERT_NE(Video(), nullptr);
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, Video()->Find("CloseButton")));
    }
    // Every corner and the middle of the screen belong to the video.
    void ExpectVideoCoversTheScreen()
    {
        ASSERT_NE(Video(), nullptr);
        for (auto point : { engine::Vector2 { 2, 2 }, engine::Vector2 { 1078, 2 }, engine::Vector2 { 2, 1918 },
                 engine::Vector2 { 1078, 1918 }, engine::Vector2 { 540, 960 } }) {
            EXPECT_TRUE(Within(engine::TouchDispatcher::HitTest(scene->engine().SceneRoot(), point), *Video()))
                << "the game shows through at " << point.x << ", " << point.y;
        }
    }
    // Nothing of the video is drawn any more.
    void ExpectVideoGone()
    {
        EXPECT_EQ(Video(), nullptr);
        EXPECT_FALSE(scene->Shows("Rewarded video"));
        for (const auto& command : scene->Draw())
            EXPECT_FALSE(command.kind == engine::DrawCommand::Kind::Emoji && command.text == "🎬")
                << "the video's picture is still drawn";
    }
};

TEST_F(BuiltInVideoInGame, SkippedItPaysNothingWatchedItPaysOnceAndTheNextReturnIsPaidAgain)
{
    HourAway();
    ASSERT_TRUE(OfferShown());
    const float offer = player()->offlineEarnings;
    ASSERT_GT(offer, 0);
    const float koins = player()->coins;

    // Skipped after two seconds: nothing, and the game runs again.
    TapDouble();
    ExpectVideoCoversTheScreen();
    EXPECT_TRUE(scene->Shows("Reward in 5"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Seconds(2);
    TapClose();
    Seconds(4);
    ExpectVideoGone();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(player()->coins, koins);
    EXPECT_TRUE(OfferShown()) << "the offer stays for another try";

    // Watched to the end: twice the offer, once.
    Seconds(BuiltInAdService::LoadSeconds + 0.1f);
    TapDouble();
    ExpectVideoCoversTheScreen();
    Seconds(BuiltInAdService::VideoSeconds + 0.2f);
    EXPECT_TRUE(scene->Shows("Reward earned! Close to collect."));
    TapClose();
    Seconds(5); // the coins fly to the counter
    ExpectVideoGone();
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(player()->Playing());
    EXPECT_FLOAT_EQ(player()->coins, koins + 2 * offer);
    Seconds(5);
    EXPECT_FLOAT_EQ(player()->coins, koins + 2 * offer) << "paid more than once";

    // The video was not a trip to the background: the next real one is paid.
    EXPECT_FALSE(player()->inAds);
    HourAway();
    EXPECT_TRUE(OfferShown()) << "the return after a video offered no offline earnings";
}

// The built-in video plays from the game itself: a machine with no way out to a
// network (no default route) still gets it, and pays for it, instead of the
// no-internet panel.
TEST_F(BuiltInVideoInGame, ItPlaysAndPaysOnAMachineWithoutANetwork)
{
    engine::Platform::SetNetworkReachable(false);
    HourAway();
    ASSERT_TRUE(OfferShown());
    const float offer = player()->offlineEarnings;
    const float koins = player()->coins;
    TapDouble();
    EXPECT_FALSE(panels()->noInternetPanel->ActiveSelf());
    ExpectVideoCoversTheScreen();
    Seconds(BuiltInAdService::VideoSeconds + 0.2f);
    TapClose();
    Seconds(5);
    ExpectVideoGone();
    EXPECT_FLOAT_EQ(player()->coins, koins + 2 * offer);
}
