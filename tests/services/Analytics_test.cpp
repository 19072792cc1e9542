/*
 * Checks how one InsightManager call spreads over two analytics services and a push service, and
 * how JsonLinesAnalytics turns such events into lines of a file. The recording tests hand the
 * manager the same RecordingAnalytics object in both roles, so a single list holds what either
 * role received, in order of sending, and the service field tells them apart. The state that
 * decides most results is the dependency check: it is asked for in the first tick and stays open
 * until a test resolves it. The file tests use a real folder under the temp directory and read the
 * lines back.
 */
#include "core/save/FaultyFileSystem.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "support/TestScene.h"
#include "engine/Time.h"
#include "services/InsightManager.h"
#include "platform/JsonLinesAnalytics.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RecordingPush.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
        // The manager takes over the unique_ptr, so the raw pointer has to be fetched before the
        // move.
        auto pushService = std::make_unique<RecordingPush>();
        push = pushService.get();
        auto& root = scene.AddRoot("InsightManager");
        // Passing the same object twice is what puts both services' events into one list; with two
        // objects the order between them could not be checked.
        insight = &root.AddComponent<InsightManager>(analytics, analytics, std::move(pushService));
        scene.Tick(); // Start asks for the dependency check
    }

    engine::TestScene scene;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    // Not owned: it points into the service that was handed to the manager in SetUp.
    RecordingPush* push = nullptr;
    InsightManager* insight = nullptr;
};

// One manager call and what each service must make of it. The two names differ just for the three
// AlienShip calls, which the first service knows as Gift events. The score is the call's count
// where it has one, as 40 for JewelsSpent(40), and 1 otherwise.
struct EventCase {
    const char* method;
    // Takes the manager as an argument instead of capturing it, because the table outlives a
    // single test while each test has its own manager.
    std::function<void(InsightManager&)> send;
    const char* first;
    const char* second;
    std::int64_t score;
};

// Built on the first call and shared by reference afterwards. MMEaten has no row because it does
// not follow the pattern of one event per service; it has its own test.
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
    // The check must be asked for and still open here, or the loop would be testing a different
    // state.
    ASSERT_TRUE(analytics->CheckPending());
    for (const auto& c : EventTable()) {
        SCOPED_TRACE(c.method);
        // Emptied for each row, so that the size below counts the events of this one call.
        analytics->events.clear();
        c.send(*insight);
        ASSERT_EQ(analytics->events.size(), 1u);
        EXPECT_EQ(analytics->events[0].service, "engine");
        EXPECT_EQ(analytics->events[0].name, c.first);
    }
}

TEST_F(AnalyticsTest, OnceTheCheckPassesEveryEventReachesBothServicesWithItsScore)
{
    // No tick follows, so the answer has to take effect in the manager within this call.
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
        // Compares the whole map: a missing score fails, and so does an additional parameter. For
        // LevelsThisSession(17) it must be exactly score = 17.
        EXPECT_EQ(analytics->events[1].parameters, (std::map<std::string, std::int64_t> { { "score", c.score } }));
    }
}

// The check is still open, so each call leaves one event. The first service gets the count under a
// name of its own, Levels or Jewels, where the second would get it as score.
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
    // The check has passed, so a size of one shows that the second service was left out on purpose
    // and not because it was unready.
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "level_complete");
    EXPECT_EQ(analytics->events[0].parameters.at("level"), 4);
}

TEST_F(AnalyticsTest, AFailedCheckLeavesTheFirstServiceAloneSilently)
{
    // Cleared again so that the empty capture below speaks for the failed answer alone, not for
    // anything logged during SetUp.
    engine::Debug::ClearCapture();
    analytics->ResolveDependencies(Status::Unavailable);
    EXPECT_FALSE(insight->instatiated);
    EXPECT_TRUE(engine::Debug::Captured().empty());
    EXPECT_EQ(push->subscriptions, 0);
    insight->Ascend();
    // Events must go on after the failure: one call still leaves exactly one event.
    EXPECT_EQ(analytics->events.size(), 1u);
}

// The listeners are set directly, without resolving the check. The capture is cleared after
// subscribing, so the lines examined come from the token and the message.
TEST_F(AnalyticsTest, PushLinesNameTheSenderButNeverTheToken)
{
    insight->SetPushNotificationListeners();
    ASSERT_EQ(push->subscriptions, 1);
    engine::Debug::ClearCapture();
    push->SendToken("tok-5ecret-0123");
    push->SendMessage("news-sender");
    EXPECT_TRUE(engine::Debug::Contains("Received Registration Token: "));
    EXPECT_TRUE(engine::Debug::Contains("Received New Message From: news-sender"));
    // Searches every captured line for a middle piece of the token, so a shortened token or one
    // printed in another line is caught too.
    for (const auto& line : engine::Debug::Captured())
        EXPECT_EQ(line.text.find("5ecret"), std::string::npos) << line.text;
}

TEST(JsonLinesAnalyticsTest, OneLinePerEventAndServiceInTheDataFolder)
{
    // The process id keeps runs at the same time apart; the removal below clears leftovers, which
    // would upset the line count.
    const auto folder = std::filesystem::temp_directory_path() / ("munch-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // The inner block that follows ends the scene and the writer before the file is read.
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
    // One line from AlienShipOpened, sent before the check passed, and two from JewelsSpent(7):
    // the first service's with Jewels = 7, then the second's with score = 7.
    ASSERT_EQ(lines.size(), 3u);
    // The searches run on the raw text, so they also hold the writer to compact JSON without
    // spaces around the colons.
    EXPECT_NE(lines[0].find(R"("name":"Gift_Opened")"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(R"("service":"engine")"), std::string::npos);
    EXPECT_NE(lines[1].find(R"("parameters":{"Jewels":7})"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(R"("service":"second")"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(R"("parameters":{"score":7})"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(R"("time":)"), std::string::npos);
    std::filesystem::remove_all(folder);
}

namespace {

// Every line of an analytics file, each parsed; a line that is not a whole JSON
// object fails the test.
std::vector<nlohmann::json> AnalyticsLines(const std::filesystem::path& file)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, bad text gives a discarded value, which is not an object. The check
        // below then reports it and reading goes on. A file that does not open gives an empty
        // list, so callers check the size.
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(parsed.is_object()) << file << ": " << line;
        lines.push_back(std::move(parsed));
    }
    return lines;
}

// Gives each test an empty folder and an empty message capture. Removing the folder in TearDown
// also covers a test that stops at a failed ASSERT.
class AnalyticsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Debug::SetEcho(false);
        engine::Debug::ClearCapture();
        folder = std::filesystem::temp_directory_path() / ("munch-analytics-file-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    engine::TestScene scene;
};

} // namespace

// Past its size the file becomes the one previous file and a new one starts, in
// this run and in the next one; no event is lost or split at the change.
TEST_F(AnalyticsFile, IsKeptToASizeWithOnePreviousFile)
{
    // Small enough that the 240 events below overflow it more than once, so that a previous file
    // has to be replaced as well as created.
    constexpr std::size_t MaxBytes = 2000;
    auto& root = scene.AddRoot("InsightManager");
    // Counts on across both runs, which gives each event its own number from 0 to 239 and makes a
    // gap or a repeat visible.
    int sent = 0;
    for (int run = 0; run < 2; ++run) {
        // The second pass builds a new writer on the same folder, which has to take the size of
        // the file already there into account.
        JsonLinesAnalytics analytics(folder.string(), root, MaxBytes);
        for (int i = 0; i < 120; ++i)
            analytics.CustomEvent("Jewels_Spent", { { "Jewels", sent++ } });
    }
    const auto current = folder / JsonLinesAnalytics::FileName;
    const auto previous = folder / JsonLinesAnalytics::PreviousFileName;
    EXPECT_LE(std::filesystem::file_size(current), MaxBytes);
    EXPECT_LE(std::filesystem::file_size(previous), MaxBytes);
    // The previous file holds the older events, so it is read first to keep the numbers rising.
    std::vector<nlohmann::json> lines = AnalyticsLines(previous);
    for (auto& line : AnalyticsLines(current))
        lines.push_back(std::move(line));
    ASSERT_GT(lines.size(), 10u);
    // The kept lines must be the newest ones without a gap: if 50 were left, first would be 240 -
    // 50 = 190 and the lines would have to run from 190 to 239.
    const int first = sent - static_cast<int>(lines.size());
    EXPECT_GT(first, 0); // the oldest events are gone
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]["parameters"]["Jewels"], first + static_cast<int>(i)) << lines[i];
    // Counts the folder's entries: the current and the previous file, and no third one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
    EXPECT_TRUE(engine::Debug::Captured().empty());
}

// A full disk that takes part of a line: the part comes out again, the game says
// so once, and once there is room the next lines follow the whole ones.
TEST_F(AnalyticsFile, ALineTheDiskTakesOnlyPartOfIsCutOff)
{
    using Call = FaultyFileSystem::Call;
    FaultyFileSystem fs;
    auto& root = scene.AddRoot("InsightManager");
    // The size limit is the usual one, passed just to reach the file system argument after it;
    // four short lines stay far below it.
    JsonLinesAnalytics analytics(folder.string(), root, JsonLinesAnalytics::MaxFileBytes, fs);
    analytics.CustomEvent("Jewels_Spent", { { "Jewels", 1 } });
    // The two faults together make a torn line: one write takes 10 bytes, and the second fault,
    // not limited to one use, fails further writes until Clear.
    fs.Add({ .call = Call::Write, .pathSuffix = JsonLinesAnalytics::FileName, .partial = 10 });
    fs.Add({ .call = Call::Write, .pathSuffix = JsonLinesAnalytics::FileName, .error = ENOSPC, .once = false });
    analytics.CustomEvent("Jewels_Spent", { { "Jewels", 2 } });
    analytics.CustomEvent("Jewels_Spent", { { "Jewels", 3 } });
    fs.Clear();
    analytics.CustomEvent("Jewels_Spent", { { "Jewels", 4 } });

    // Had the 10 bytes of event 2 stayed, event 4 would have been joined to them and the line
    // would not parse.
    const auto lines = AnalyticsLines(folder / JsonLinesAnalytics::FileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["parameters"]["Jewels"], 1);
    EXPECT_EQ(lines[1]["parameters"]["Jewels"], 4);
    // Events 2 and 3 were both lost, yet there is one message.
    ASSERT_EQ(engine::Debug::Captured().size(), 1u);
    EXPECT_EQ(engine::Debug::Captured()[0].text,
        "Analytics cannot write " + (folder / JsonLinesAnalytics::FileName).string()
            + " (No space left on device); events are not kept meanwhile");
}
