#include "app/lib/GameRunner.h"

#include "core/save/PlayerDataFormat.h"
#include "core/save/SaveFile.h"
#include "engine/Debug.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Debug::SetEcho(false);
        folder = std::filesystem::temp_directory_path() / ("munch-headless-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    nlohmann::json Run(double seconds, const std::string& start, const std::string& screenshot = {}, int status = 0,
        bool boosts = false, const std::vector<std::string>& extra = {})
    {
        CommandLine options;
        std::string error;
        std::vector<std::string> args = { "--headless", "--seconds", std::to_string(seconds), "--taps", "10", "--seed", "3",
            "--start", start, "--data", folder.string() };
        if (!screenshot.empty()) {
            args.push_back("--screenshot");
            args.push_back(screenshot);
        }
        if (boosts)
            args.push_back("--boosts");
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_TRUE(CommandLine::Parse(args, options, error)) << error;
        std::ostringstream out, errors;
        EXPECT_EQ(GameRunner::RunHeadless(options, out, errors), status) << errors.str();
        lastErrors = errors.str();
        return nlohmann::json::parse(out.str());
    }

    std::filesystem::path folder;
    std::string lastErrors;
};

TEST_F(HeadlessRun, PlaysPrintsItsStateAndWritesAScreenshot)
{
    const auto png = folder / "shot.png";
    auto state = Run(120, "2026-12-23T10:00:00", png.string());
    EXPECT_GT(state["meal"].get<int>(), 10);
    EXPECT_GE(state["location"].get<int>(), 1);
    // The headless player spends its Koins on bite levels and pets as it goes.
    EXPECT_GT(state["biteLevel"].get<int>(), 0);
    EXPECT_GT(state["bitePower"]["mantissa"].get<float>(), 1);
    EXPECT_GT(state["bps"]["mantissa"].get<float>(), 0);
    EXPECT_EQ(state["petLevels"].size(), 25u);
    EXPECT_TRUE(std::filesystem::exists(png));
    std::ifstream file(png, std::ios::binary);
    char magic[4] {};
    file.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    // The game's own lines are kept in the log file of the data folder.
    std::ifstream log(folder / engine::Debug::LogFileName);
    std::stringstream lines;
    lines << log.rdbuf();
    EXPECT_NE(lines.str().find("info: Graphics: Headless\n"), std::string::npos) << lines.str();
}

// A screenshot is the whole screen asked for: the design's canvas grown to its proportions.
TEST_F(HeadlessRun, PlaysOnTheScreenSizeAskedFor)
{
    struct Case {
        const char* size;
        unsigned width, height;
    };
    for (const Case& c : { Case { "1080x2400", 1080, 2400 }, Case { "1536x2048", 1440, 1920 }, Case { "1000x1000", 1920, 1920 } }) {
        const auto png = folder / "shot.png";
        auto state = Run(5, "2026-12-23T10:00:00", png.string(), 0, false, { "--size", c.size });
        EXPECT_TRUE(state["playing"].get<bool>()) << c.size;
        std::ifstream file(png, std::ios::binary);
        unsigned char header[24] {};
        file.read(reinterpret_cast<char*>(header), sizeof header);
        const auto word = [&](int at) { return unsigned(header[at]) << 24 | unsigned(header[at + 1]) << 16 | unsigned(header[at + 2]) << 8 | header[at + 3]; };
        EXPECT_EQ(word(16), c.width) << c.size;
        EXPECT_EQ(word(20), c.height) << c.size;
        std::filesystem::remove_all(folder);
    }
}

TEST_F(HeadlessRun, ASaveIsPlayedOnByTheNextRun)
{
    auto first = Run(30, "2026-12-23T10:00:00");
    // The file also holds the Koins of the coins still on their way when the run ended.
    const auto saved = SaveFile((folder / "player.SaveGameFile").string()).Load()->record;
    auto second = Run(0, "2026-12-23T11:00:00");
    EXPECT_EQ(second["meal"], first["meal"]);
    EXPECT_EQ(second["koins"]["mantissa"].get<float>(), saved.coins);
    EXPECT_EQ(second["koins"]["exponent"].get<int>(), saved.coinsDecimals);
    EXPECT_GE(saved.coins, first["koins"]["mantissa"].get<float>());
    auto third = Run(30, "2026-12-23T12:00:00");
    EXPECT_GT(third["meal"].get<int>(), first["meal"].get<int>());
}

TEST_F(HeadlessRun, AskedForBoostsThePlayerStartsThemWithVideosAndJewels)
{
    auto plain = Run(30, "2026-12-23T10:00:00");
    EXPECT_EQ(plain["boostsRunning"][0], false);
    EXPECT_EQ(plain["boostsRunning"][1], false);
    // The gold boost is the lesson's gift once meal 20 has been eaten.
    EXPECT_EQ(plain["boostsRunning"][2], plain["meal"].get<int>() > 20);
    std::filesystem::remove_all(folder);
    // The first three videos start all three; the helpers' 35 s are over after a minute.
    auto boosted = Run(30, "2026-12-23T10:00:00", {}, 0, true);
    EXPECT_EQ(boosted["boostsRunning"], nlohmann::json::parse("[true,true,true]"));
    auto later = Run(60, "2026-12-23T10:01:00", {}, 0, true);
    EXPECT_EQ(later["boostsRunning"], nlohmann::json::parse("[false,true,true]"));
    EXPECT_GE(later["jewels"].get<int>(), boosted["jewels"].get<int>()) << "the videos cost nothing";
}

// The state line tells what the game holds at the end of a run, as the file the run
// saved at its quit has it: the boosts' seconds left, prices and rest; the gift in
// the air; the rewards on their way, which the counters do not show yet; and the
// meal's health as the bar reads it. Each run ends at a moment that shows one of
// these (the same seed and start play the same game).
TEST_F(HeadlessRun, TheStateLineHoldsWhatTheSaveHoldsAndWhatIsOnItsWay)
{
    struct Case {
        const char* moment;
        double seconds;
        std::function<bool(const nlohmann::json&)> shows;
    };
    const Case cases[] = {
        { "a Mega Meal just eaten, its reward flying to the counters", 195,
            [](const nlohmann::json& s) { return s["health"]["mantissa"] == 0 && s["jewelsOnTheirWay"].get<int>() > 0; } },
        { "coins on the table", 198, [](const nlohmann::json& s) { return s["koinsOnTheirWay"]["mantissa"].get<float>() > 0; } },
        { "a gift in the air", 242, [](const nlohmann::json& s) { return s["alienInPlay"] == true; } },
    };
    const auto value = [](const nlohmann::json& big) {
        return big["mantissa"].get<double>() * std::pow(1000.0, big["exponent"].get<int>());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        std::filesystem::remove_all(folder);
        const auto state = Run(c.seconds, "2026-12-23T10:00:00", {}, 0, true);
        ASSERT_TRUE(c.shows(state)) << state.dump();
        const auto saved = SaveFile((folder / "player.SaveGameFile").string()).Load()->record;

        for (std::size_t n = 0; n < 3; ++n) {
            SCOPED_TRACE(n);
            const bool running = state["boostsRunning"][n].get<bool>();
            EXPECT_EQ(state["boostSecondsLeft"][n].get<int>(), running ? saved.boostSecondsLeft[n] : 0);
            EXPECT_EQ(state["boostCosts"][n].get<int>(), saved.boostCosts[n]);
            const auto& start = state["boostsCooldownsStarts"][n];
            const auto began = saved.boostsCooldownsStarts[n];
            if (began == engine::DateTime::MinValue()) {
                EXPECT_TRUE(start.is_null());
                EXPECT_EQ(state["boostCooldownSecondsLeft"][n].get<int>(), 0);
            } else {
                ASSERT_TRUE(start.is_string());
                EXPECT_EQ(ParseLocalDateTime(start.get<std::string>())->ticks,
                    began.ticks - began.ticks % engine::DateTime::TicksPerSecond);
                // Fifteen minutes of rest from the end, counted at the quit.
                const auto rested = saved.boostOnExit.SecondsSince(began);
                EXPECT_EQ(state["boostCooldownSecondsLeft"][n].get<std::int64_t>(), rested >= 900 ? 0 : 900 - rested);
            }
        }
        if (state["alienInPlay"].get<bool>()) {
            EXPECT_GE(state["alienRewardNumb"].get<int>(), 1);
            EXPECT_LE(state["alienRewardNumb"].get<int>(), 4);
            EXPECT_GT(state["alienTimer"].get<float>(), 0);
            EXPECT_LE(state["alienTimer"].get<float>(), 19);
        } else {
            EXPECT_TRUE(state["alienRewardNumb"].is_null());
            EXPECT_TRUE(state["alienTimer"].is_null());
        }
        EXPECT_GE(state["health"]["mantissa"].get<float>(), 0);
        EXPECT_LE(value(state["health"]), value(state["maxHealth"]));

        // The save holds what the counters show and what is still on its way.
        EXPECT_EQ(saved.jewls, state["jewels"].get<int>() + state["jewelsOnTheirWay"].get<int>());
        const double counted = value(state["koins"]) + value(state["koinsOnTheirWay"]);
        EXPECT_NEAR(saved.coins * std::pow(1000.0, saved.coinsDecimals), counted, counted * 1e-6);
    }
}

// Rocky's level and what each member wears, as the save has them.
TEST_F(HeadlessRun, TheStateLineShowsRockysLevelAndEveryMembersItems)
{
    Run(1, "2026-12-23T10:00:00");
    SaveFile file((folder / "player.SaveGameFile").string());
    auto record = file.Load()->record;
    record.bestiesLevels = { 4, 1 };
    record.charactersCustoms[3].itemsInUse = { 5, 0, 13, 0 };
    record.charactersCustoms[0].itemsInUse = { 0, 14, 0, 0 };
    ASSERT_TRUE(file.Write(record));
    const auto state = Run(0, "2026-12-23T11:00:00");
    EXPECT_EQ(state["bestiesLevels"], nlohmann::json::parse("[4,1]"));
    EXPECT_EQ(state["charactersCustoms"],
        nlohmann::json::parse(R"([{"itemsInUse":[0,14,0,0]},{"itemsInUse":[0,0,0,0]},{"itemsInUse":[0,0,0,0]},)"
                              R"({"itemsInUse":[5,0,13,0]},{"itemsInUse":[0,0,0,0]}])"));
}

TEST_F(HeadlessRun, TheSameSeedAndStartPlayTheSameGame)
{
    auto a = Run(40, "2026-12-23T10:00:00");
    std::filesystem::remove_all(folder);
    auto b = Run(40, "2026-12-23T10:00:00");
    EXPECT_EQ(a, b);
}

// A run on a save that has come far reports only the Mega Meals it eats itself, not
// the locations the save had already passed.
TEST_F(HeadlessRun, ProgressLinesReportOnlyWhatTheRunItselfAte)
{
    Run(1, "2026-12-23T10:00:00");
    SaveFile file((folder / "player.SaveGameFile").string());
    auto record = file.Load()->record;
    record.mealNumb = 99; // the last meal before the Picnic Meadow's Mega Meal
    record.zoneNumber = 2;
    record.farthesLocation = 2;
    record.tapLevel = 400; // bites that eat it well within the run
    ASSERT_TRUE(file.Write(record));
    std::filesystem::remove(folder / engine::Debug::LogFileName);

    auto state = Run(30, "2026-12-23T11:00:00");
    ASSERT_GE(state["farthestLocation"].get<int>(), 3) << "the run never ate the Mega Meal";
    std::ifstream log(folder / engine::Debug::LogFileName);
    std::stringstream text;
    text << log.rdbuf();
    std::vector<int> reported;
    for (std::string line; std::getline(text, line);)
        if (const auto at = line.find("Headless: Mega Meal of location "); at != std::string::npos)
            reported.push_back(std::stoi(line.substr(at + 32)));
    std::vector<int> eaten;
    for (int location = 2; location < state["farthestLocation"].get<int>(); ++location)
        eaten.push_back(location);
    EXPECT_EQ(reported, eaten) << text.str();
}

// A run that could not save has lost its progress: it says so and fails, and a
// later run that can save succeeds again.
TEST_F(HeadlessRun, ARunWhoseLastSaveFailedExitsWithStatus1)
{
    auto first = Run(5, "2026-12-23T10:00:00");
    // A folder where the save's temporary file goes: every write fails, even for root.
    std::filesystem::create_directory(folder / "player.SaveGameFile.tmp");
    auto failed = Run(20, "2026-12-23T11:00:00", {}, 1);
    EXPECT_NE(lastErrors.find("munch-squad: the last save to " + folder.string() + "//player.SaveGameFile failed (Is a directory)"),
        std::string::npos)
        << lastErrors;
    std::filesystem::remove(folder / "player.SaveGameFile.tmp");
    auto after = Run(0, "2026-12-23T12:00:00");
    EXPECT_EQ(after["meal"], first["meal"]); // the failed run's meals never reached the file
}

// A start just before the last date a save can hold still leaves a save that the
// next run reads: the player is not lost.
TEST_F(HeadlessRun, ARunEndingAtTheLastDateLeavesAReadableSave)
{
    auto first = Run(30, "9999-12-31T23:58:00");
    auto second = Run(0, "9999-12-31T23:59:00");
    EXPECT_EQ(second["meal"], first["meal"]);
    EXPECT_GT(first["meal"].get<int>(), 1);
}

// A save file larger than the game reads, but sound as far as it reads (a record
// with an owned list of millions of entries), may be the player's progress: the run
// stops with status 2 and a line naming the file, before anything is written, and the
// file stays as it was. A file as large that is damage from its first bytes is set
// aside as any damaged save is, and a new player starts.
TEST_F(HeadlessRun, ASaveLargerThanTheGameReadsStopsTheRunAndStaysAsItWas)
{
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> file;
        int status;
    };
    const Case cases[] = {
        { "a record with a list of five million entries",
            [] {
                PlayerData record;
                record.mealNumb = 137;
                record.zoneNumber = 3;
                record.categories.assign(4, Category { { 0 } });
                record.categories[1].itemsOwned.assign(5'000'000, 0);
                return PlayerDataFormat::Serialize(record);
            },
            2 },
        { "twenty million zero bytes", [] { return std::vector<std::uint8_t>(20'000'000, 0); }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const auto save = folder / "player.SaveGameFile";
        const std::vector<std::uint8_t> bytes = c.file();
        ASSERT_GT(bytes.size(), SaveFile::MaxFileSize);
        std::ofstream(save, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

        CommandLine options;
        std::string error;
        ASSERT_TRUE(CommandLine::Parse({ "--headless", "--seconds", "5", "--seed", "3", "--start", "2026-12-23T10:00:00", "--data", folder.string() },
            options, error))
            << error;
        std::ostringstream out, errors;
        EXPECT_EQ(GameRunner::RunHeadless(options, out, errors), c.status) << errors.str();
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().rfind("player.SaveGameFile", 0) == 0)
                names.push_back(entry.path().filename().string());
        if (c.status == 2) {
            EXPECT_NE(errors.str().find("munch-squad: cannot start: the save file " + folder.string() + "//player.SaveGameFile holds more than this game reads"),
                std::string::npos)
                << errors.str();
            EXPECT_TRUE(out.str().empty()) << "no game was played";
            EXPECT_EQ(names, std::vector<std::string> { "player.SaveGameFile" }) << "nothing moved, nothing written beside it";
            std::ifstream in(save, std::ios::binary);
            EXPECT_TRUE(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}) == bytes) << "the file is as it was";
        } else {
            EXPECT_EQ(nlohmann::json::parse(out.str())["location"].get<int>(), 1) << "a new player plays";
            EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("player.SaveGameFile.damaged-", 0) == 0; }), 1)
                << "the damaged file is kept aside";
            EXPECT_LT(std::filesystem::file_size(save), SaveFile::MaxFileSize);
        }
    }
}

} // namespace
