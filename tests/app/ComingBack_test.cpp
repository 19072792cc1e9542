#include "app/lib/GameRunner.h"

#include "core/save/SaveFile.h"
#include "engine/Debug.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

// Two headless runs days apart on one save, as a player who comes back: what the
// start-up offers depends on the dates the runs are given.
class ComingBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Debug::SetEcho(false);
        folder = std::filesystem::temp_directory_path() / ("munch-back-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    nlohmann::json Run(double seconds, const std::string& start)
    {
        CommandLine options;
        std::string error;
        EXPECT_TRUE(CommandLine::Parse({ "--headless", "--seconds", std::to_string(seconds), "--taps", "10", "--seed", "5",
                                           "--start", start, "--data", folder.string() },
            options, error))
            << error;
        std::ostringstream out, errors;
        EXPECT_EQ(GameRunner::RunHeadless(options, out, errors), 0) << errors.str();
        return nlohmann::json::parse(out.str());
    }
    PlayerData Saved()
    {
        auto loaded = SaveFile((folder / "player.SaveGameFile").string()).Load();
        EXPECT_NE(loaded.source, SaveFile::Source::None);
        return loaded.record;
    }
    void Save(const PlayerData& record) { ASSERT_TRUE(SaveFile((folder / "player.SaveGameFile").string()).Write(record)); }
    static engine::DateTime Date(const std::string& text) { return *ParseLocalDateTime(text); }

    std::filesystem::path folder;
};

TEST_F(ComingBack, AWeekLaterTheConsentAndRatingPromptsReturnAndThePetsHaveEaten)
{
    Run(20, "2026-12-01T10:00:00");
    auto record = Saved();
    EXPECT_EQ(record.personalizeAdCycle, 3) << "the first start asked, and the player agreed";
    EXPECT_EQ(record.retention, 1);
    EXPECT_FALSE(record.rateUsSkipped);

    // As if the player had said no, and had a pet eating while away.
    record.personalizeAdCycle = 1;
    record.personalizeAdLastTimeShown = Date("2026-12-01T10:00:00");
    record.petsLevels[0] = 10;
    const auto away = record;
    Save(away);
    const auto back = Run(10, "2026-12-09T10:00:00");
    record = Saved();
    EXPECT_EQ(record.personalizeAdCycle, 3) << "asked again after more than six days";
    EXPECT_EQ(record.retention, 2);
    EXPECT_TRUE(record.rateUsSkipped) << "asked to rate, three days or more after the first start";
    // Stamped as the prompt opened, a moment into the run.
    EXPECT_GE(record.lastTimeRateUs.ticks, Date("2026-12-09T10:00:00").ticks);
    EXPECT_LT(record.lastTimeRateUs.ticks, Date("2026-12-09T10:00:10").ticks);

    // The same start without the time away: fewer Koins, because no offline earnings.
    auto stayed = away;
    stayed.lastTime = Date("2026-12-09T10:00:00");
    Save(stayed);
    const auto present = Run(10, "2026-12-09T10:00:00");
    const auto koins = [](const nlohmann::json& state) {
        return state["koins"]["mantissa"].get<double>() * std::pow(1000.0, state["koins"]["exponent"].get<int>());
    };
    EXPECT_GT(koins(back), koins(present));
}

} // namespace

namespace {

TEST_F(ComingBack, AHeadlessPlayerMakesTheWishAndPlaysOnInTheNewRun)
{
    Run(1, "2026-12-01T10:00:00");
    auto record = Saved();
    record.mealNumb = 399;
    record.zoneNumber = 8;
    record.farthesLocation = 8;
    record.tapLevel = 400; // strong enough for the Mega Meal in a few taps
    record.lastStorrySeen = 8;
    Save(record);
    Run(35, "2026-12-01T11:00:00");
    record = Saved();
    EXPECT_EQ(record.ascentionNumb, 1);
    EXPECT_FLOAT_EQ(record.ascensionBonus, 1.2f);
    EXPECT_TRUE(record.trainedPets[0]);
    EXPECT_EQ(record.ascendAfterMM, 9);
    EXPECT_FALSE(record.ascendReward) << "the new run has paid the Wish reward";
    EXPECT_GT(record.mealNumb, 1) << "and plays on";
    // The new run began at the first location; the headless player's purchases may
    // already have carried it past the first Mega Meal.
    EXPECT_LE(record.zoneNumber, 2);
}

} // namespace
