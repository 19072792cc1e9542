#include "app/lib/GameRunner.h"

#include "core/numbers/BigNumber.h"
#include "core/save/SaveFile.h"
#include "engine/Debug.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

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

    nlohmann::json Run(double seconds, const std::string& start, bool boosts = false)
    {
        CommandLine options;
        std::string error;
        std::vector<std::string> args = { "--headless", "--seconds", std::to_string(seconds), "--taps", "10", "--seed", "5",
            "--start", start, "--data", folder.string() };
        if (boosts)
            args.push_back("--boosts");
        EXPECT_TRUE(CommandLine::Parse(args, options, error)) << error;
        std::ostringstream out, errors;
        EXPECT_EQ(GameRunner::RunHeadless(options, out, errors), 0) << errors.str();
        return nlohmann::json::parse(out.str());
    }
    PlayerData Saved()
    {
        auto loaded = SaveFile((folder / "player.SaveGameFile").string()).Load();
        EXPECT_NE(loaded->source, SaveFile::Source::None);
        return loaded->record;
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

namespace {

// A player who quits while boosts run and comes back: every boost still due runs on,
// and the pets, the bite and the Koins are where the player left them, in the game
// and in the file, whichever boosts are running.
TEST_F(ComingBack, BoostsRunningAtQuitRunOnAndLeaveEveryLevelWhereItWas)
{
    struct Case {
        const char* name;
        double plainSeconds;   // a run without boosts first, to buy pets
        double boostedSeconds; // then a run that starts the boosts, from 10:00:00
        const char* back;      // when the player starts again
        std::vector<bool> runningAtQuit, runningBack;
    };
    const Case cases[] = {
        { "all three", 100, 30, "2026-12-23T10:00:40", { true, true, true }, { true, true, true } },
        { "BPS and gold", 0, 100, "2026-12-23T10:01:41", { false, true, true }, { false, true, true } },
        { "BPS ran out while away", 0, 100, "2026-12-23T10:08:00", { false, true, true }, { false, false, true } },
    };
    const auto value = [](const nlohmann::json& big) {
        return big["mantissa"].get<double>() * std::pow(1000.0, big["exponent"].get<int>());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        if (c.plainSeconds > 0)
            Run(c.plainSeconds, "2026-12-23T09:00:00");
        const auto quit = Run(c.boostedSeconds, "2026-12-23T10:00:00", true);
        const PlayerData left = Saved();
        ASSERT_EQ(left.boostsActivated, c.runningAtQuit);
        ASSERT_GT(left.petsLevels[0], 0) << "no pet to lose: the case proves nothing";

        const auto back = Run(0, c.back);
        const PlayerData kept = Saved();
        EXPECT_EQ(kept.boostsActivated, c.runningBack);
        EXPECT_EQ(back["boostsRunning"].get<std::vector<bool>>(), c.runningBack);
        EXPECT_EQ(kept.petsLevels, left.petsLevels);
        EXPECT_EQ(back["petLevels"].get<std::vector<int>>(), left.petsLevels);
        EXPECT_EQ(kept.tapLevel, left.tapLevel);
        EXPECT_TRUE(IsAtLeast(kept.coins, kept.coinsDecimals, left.coins, left.coinsDecimals))
            << "Koins went down across the restart: " << left.coins << "e" << left.coinsDecimals << " to " << kept.coins
            << "e" << kept.coinsDecimals;
        // The pets eat as fast as when the player left, doubled or not as the BPS boost
        // still runs (each pet's share is rounded, so half is not exactly half).
        const double bps = value(back["bps"]), bpsAtQuit = value(quit["bps"]);
        ASSERT_GT(bpsAtQuit, 0);
        if (c.runningBack[1])
            EXPECT_EQ(bps, bpsAtQuit);
        else
            EXPECT_NEAR(bps, bpsAtQuit / 2, bpsAtQuit * 0.01);
    }
}

} // namespace
