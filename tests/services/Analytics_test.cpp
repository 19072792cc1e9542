#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "support/TestScene.h"
#include "engine/Time.h"
#include "services/InsightManager.h"
#include "platform/JsonLinesAnalytics.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RecordingPush.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using Status = SecondAnalytics::DependencyStatus;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Time::Reset();
        engine::Debug::ClearCapture();
        auto pushService = std::make_unique<RecordingPush>();
        push = pushService.get();
        auto& root = scene.AddRoot("InsightManager");
        insight = &root.AddComponent<InsightManager>(analytics, analytics, std::move(pushService));
        scene.Tick(); // Start asks for the dependency check
    }

    engine::TestScene scene;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    RecordingPush* push = nullptr;
    InsightManager* insight = nullptr;
};

struct EventCase {
    const char* method;
    std::function<void(InsightManager&)> send;
    const char* first;
    const char* second;
    std::int64_t score;
};

const std::vector<EventCase>& EventTable()
{
    static const std::vector<EventCase> table = {
        { "UpgradeMilestoneUsed", [](InsightManager& m) { m.UpgradeMilestoneUsed(1); }, "Upgrades_x25", "Upgrades_x25", 1 },
        { "PersonalizeAdAccept(true)", [](InsightManager& m) { m.PersonalizeAdAccept(true); }, "PersonalizeAd_Accept", "PersonalizeAd_Accept", 1 },
        { "PersonalizeAdAccept(false)", [](InsightManager& m) { m.PersonalizeAdAccept(false); }, "PersonalizeAd_Decline", "PersonalizeAd_Decline", 1 },
        { "LevelsThisSession", [](InsightManager& m) { m.LevelsThisSession(17); }, "Levels_Advanced_Per_Session", "Levels_Advanced_Per_Session", 17 },
        { "Ascend", [](InsightManager& m) { m.Ascend(); }, "Ascend", "Ascend", 1 },
        { "CustomizationScreen", [](InsightManager& m) { m.CustomizationScreen(); }, "Customization_Screen_Open", "Customization_Screen_Open", 1 },
        { "CustomizationItemBought", [](InsightManager& m) { m.CustomizationItemBought(); }, "Customization_Items_Bought", "Customization_Items_Bought", 1 },
        { "JewelsSpent", [](InsightManager& m) { m.JewelsSpent(40); }, "Jewels_Spent", "Jewels_Spent", 40 },
        { "DailyPromoBought", [](InsightManager& m) { m.DailyPromoBought(); }, "Daily_Promo_Bought", "Daily_Promo_Bought", 1 },
        { "MMFailed", [](InsightManager& m) { m.MMFailed(); }, "Mega_Meal_Fail", "Mega_Meal_Fail", 1 },
        { "FavoritePetBestieSelected", [](InsightManager& m) { m.FavoritePetBestieSelected(); }, "Favorite_Pet_/_Bestie_Selected", "Favorite_Pet_/_Bestie_Selected", 1 },
        { "BestiePopUpOpened", [](InsightManager& m) { m.BestiePopUpOpened(); }, "Bestie_Pop_Up_Opened", "Bestie_Pop_Up_Opened", 1 },
        { "RockyUpgraded", [](InsightManager& m) { m.RockyUpgraded(); }, "Bestie_Rocky_Upgraded", "Bestie_Rocky_Upgraded", 1 },
        { "AlienShipOpened", [](InsightManager& m) { m.AlienShipOpened(); }, "Gift_Opened", "Alien_Ship_Opened", 1 },
        { "AlienShipCollected", [](InsightManager& m) { m.AlienShipCollected(); }, "Gift_Collected", "Alien_Ship_Collected", 1 },
        { "AlienShipRewardVideo", [](InsightManager& m) { m.AlienShipRewardVideo(); }, "Gift_Reward_Video_Watched", "Alien_Ship_Reward_Video_Watched", 1 },
        { "OfflineEarningsCollected", [](InsightManager& m) { m.OfflineEarningsCollected(); }, "Offline_Earnings_Collected", "Offline_Earnings_Collected", 1 },
        { "OfflineEarningsDoubled", [](InsightManager& m) { m.OfflineEarningsDoubled(); }, "Offline_Earnings_Doubled", "Offline_Earnings_Doubled", 1 },
        { "MegaMealRewardCollected", [](InsightManager& m) { m.MegaMealRewardCollected(); }, "MegaMeal_Reward_Collected", "MegaMeal_Reward_Collected", 1 },
        { "MegaMealRewardDoubled", [](InsightManager& m) { m.MegaMealRewardDoubled(); }, "MegaMeal_Reward_Doubled", "MegaMeal_Reward_Doubled", 1 },
        { "MealEaten", [](InsightManager& m) { m.MealEaten(3); }, "meal_eaten", "meal_eaten", 3 },
        { "UpgradeUsed", [](InsightManager& m) { m.UpgradeUsed(2); }, "upgrades_used", "upgrades_used", 2 },
        { "ProgressionScreen", [](InsightManager& m) { m.ProgressionScreen(); }, "Progression_Screen_Open", "Progression_Screen_Open", 1 },
    };
    return table;
}

TEST_F(AnalyticsTest, BeforeTheDependencyCheckOnlyTheFirstServiceHearsEvents)
{
    ASSERT_TRUE(analytics->CheckPending());
    for (const auto& c : EventTable()) {
        SCOPED_TRACE(c.method);
        analytics->events.clear();
        c.send(*insight);
        ASSERT_EQ(analytics->events.size(), 1u);
        EXPECT_EQ(analytics->events[0].service, "engine");
        EXPECT_EQ(analytics->events[0].name, c.first);
    }
}

TEST_F(AnalyticsTest, OnceTheCheckPassesEveryEventReachesBothServicesWithItsScore)
{
    analytics->ResolveDependencies(Status::Available);
    ASSERT_TRUE(insight->instatiated);
    for (const auto& c : EventTable()) {
        SCOPED_TRACE(c.method);
        analytics->events.clear();
        c.send(*insight);
        ASSERT_EQ(analytics->events.size(), 2u);
        EXPECT_EQ(analytics->events[0].service, "engine");
        EXPECT_EQ(analytics->events[0].name, c.first);
        EXPECT_EQ(analytics->events[1].service, "second");
        EXPECT_EQ(analytics->events[1].name, c.second);
        EXPECT_EQ(analytics->events[1].parameters, (std::map<std::string, std::int64_t> { { "score", c.score } }));
    }
}

TEST_F(AnalyticsTest, EventsWithDataCarryItToTheFirstService)
{
    insight->LevelsThisSession(12);
    insight->JewelsSpent(25);
    ASSERT_EQ(analytics->events.size(), 2u);
    EXPECT_EQ(analytics->events[0].parameters, (std::map<std::string, std::int64_t> { { "Levels", 12 } }));
    EXPECT_EQ(analytics->events[1].parameters, (std::map<std::string, std::int64_t> { { "Jewels", 25 } }));
}

TEST_F(AnalyticsTest, AMegaMealIsTheFirstServicesLevelCompleteOnly)
{
    analytics->ResolveDependencies(Status::Available);
    insight->MMEaten(4);
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "level_complete");
    EXPECT_EQ(analytics->events[0].parameters.at("level"), 4);
}

TEST_F(AnalyticsTest, AFailedCheckLeavesTheFirstServiceAloneSilently)
{
    engine::Debug::ClearCapture();
    analytics->ResolveDependencies(Status::Unavailable);
    EXPECT_FALSE(insight->instatiated);
    EXPECT_TRUE(engine::Debug::Captured().empty());
    EXPECT_EQ(push->subscriptions, 0);
    insight->Ascend();
    EXPECT_EQ(analytics->events.size(), 1u);
}

TEST_F(AnalyticsTest, PushLinesNameTheSenderButNeverTheToken)
{
    insight->SetPushNotificationListeners();
    ASSERT_EQ(push->subscriptions, 1);
    engine::Debug::ClearCapture();
    push->SendToken("tok-5ecret-0123");
    push->SendMessage("news-sender");
    EXPECT_TRUE(engine::Debug::Contains("Received Registration Token: "));
    EXPECT_TRUE(engine::Debug::Contains("Received New Message From: news-sender"));
    for (const auto& line : engine::Debug::Captured())
        EXPECT_EQ(line.text.find("5ecret"), std::string::npos) << line.text;
}

TEST(JsonLinesAnalyticsTest, OneLinePerEventAndServiceInTheDataFolder)
{
    const auto folder = std::filesystem::temp_directory_path() / ("munch-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        engine::TestScene scene;
        auto& root = scene.AddRoot("InsightManager");
        auto analytics = std::make_shared<JsonLinesAnalytics>(folder.string(), root);
        auto& insight = root.AddComponent<InsightManager>(analytics, analytics, std::make_unique<RecordingPush>());
        insight.AlienShipOpened(); // before the check: the first service only
        scene.Tick(3);             // the check passes a frame after it was asked
        ASSERT_TRUE(insight.instatiated);
        insight.JewelsSpent(7);
    }
    std::ifstream file(folder / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(R"("name":"Gift_Opened")"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(R"("service":"engine")"), std::string::npos);
    EXPECT_NE(lines[1].find(R"("parameters":{"Jewels":7})"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(R"("service":"second")"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(R"("parameters":{"score":7})"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(R"("time":)"), std::string::npos);
    std::filesystem::remove_all(folder);
}
