// Kills the game itself, headless and starting its boosts, at random moments, and
// starts it again after every kill, as a player whose game crashed would. After each
// start the player holds all they held before it (nothing is spent at a start, and
// the boosts still due run on); after each kill the save reads, and no level or item
// is below where that run began, unless a Wish took the levels.
//
// MS_GAME_KILLS sets how many games are killed (a long measurement: 3000),
// MS_TORTURE_SEED the seed of the moments, MS_GAME_PROGRAM another build of the game.
#include "core/numbers/BigNumber.h"
#include "core/save/SaveFile.h"
#include "engine/DateText.h"
#include "engine/Debug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef MS_GAME
#error "MS_GAME names the game program"
#endif

namespace {

constexpr int DefaultKills = 150;
constexpr std::int64_t Second = engine::DateTime::TicksPerSecond;
// The longest a headless start-up may take in game time (600 frames).
constexpr std::int64_t StartUpSeconds = 10;
// The video of a boost rests 15 minutes after it ends.
constexpr std::int64_t RestSeconds = 15 * 60;

const char* const BoostNames[] = { "helpers", "BPS", "gold" };

// Starts the game headless on `folder`; its standard error goes to `errors`.
pid_t Spawn(const std::string& folder, int seconds, engine::DateTime start, unsigned seed, const std::string& errors)
{
    const std::string secondsText = std::to_string(seconds), seedText = std::to_string(seed);
    const std::string startText = engine::DateText(start);
    pid_t pid = fork();
    if (pid == 0) {
        const int out = open("/dev/null", O_WRONLY);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0)
            _exit(126);
        dup2(out, 1);
        dup2(err, 2);
        // Another build of the game may be tried with the same test.
        const char* other = std::getenv("MS_GAME_PROGRAM");
        const char* program = other && *other ? other : MS_GAME;
        execl(program, program, "--headless", "--boosts", "--taps", "8", "--seconds", secondsText.c_str(), "--seed",
            seedText.c_str(), "--start", startText.c_str(), "--data", folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

std::string Read(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Owns(const PlayerData& later, const PlayerData& earlier, std::string& why)
{
    for (std::size_t c = 0; c < earlier.categories.size(); ++c) {
        const auto& now = later.categories.at(c).itemsOwned;
        for (int item : earlier.categories[c].itemsOwned)
            if (std::find(now.begin(), now.end(), item) == now.end()) {
                why = "item " + std::to_string(item) + " of category " + std::to_string(c) + " is no longer owned";
                return false;
            }
    }
    return true;
}

class GameKill : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ms-game-kill-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        work = pattern;
        folder = work + "/data";
        errors = work + "/stderr";
        std::filesystem::create_directories(folder);
        engine::Debug::SetEcho(false);
    }
    void TearDown() override { std::filesystem::remove_all(work); }

    // The save as the next start finds it: the save itself, never the backup or nothing.
    std::optional<PlayerData> Saved()
    {
        auto loaded = SaveFile(folder + "/player.SaveGameFile").Load();
        if (loaded->source != SaveFile::Source::Save)
            return std::nullopt;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().find("damaged") != std::string::npos)
                return std::nullopt;
        return loaded->record;
    }

    // A game started, played to its end and closed: it must end well and say nothing.
    std::optional<PlayerData> PlayToTheEnd(int seconds, engine::DateTime start, unsigned seed)
    {
        const pid_t pid = Spawn(folder, seconds, start, seed, errors);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ": " << Read(errors);
        EXPECT_EQ(Read(errors), "");
        return Saved();
    }

    std::string work, folder, errors;
};

TEST_F(GameKill, KilledWithBoostsRunningTheNextStartKeepsEveryLevelKoinAndItem)
{
    unsigned seed = std::random_device {}();
    if (const char* fixed = std::getenv("MS_TORTURE_SEED"))
        seed = static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
    int kills = DefaultKills;
    if (const char* count = std::getenv("MS_GAME_KILLS"))
        kills = std::max(1, std::atoi(count));
    SCOPED_TRACE("MS_TORTURE_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    // Mostly the player comes back within seconds, while the boosts still run; now and
    // then after their videos have rested, so that the next game starts all three anew.
    std::bernoulli_distribution rested(1.0 / 6);
    std::uniform_int_distribution<int> awaySeconds(1, 20);
    std::uniform_int_distribution<int> killAfterMillis(5, 350), killSoonAfterMillis(5, 100);

    // A player with pets, bites and boosts behind them, from a game played to its end.
    engine::DateTime clock { 639'000'000'000'000'000, engine::DateTime::Kind::Local };
    auto before = PlayToTheEnd(120, clock, seed);
    ASSERT_TRUE(before) << "the first game left no save";
    ASSERT_GT(before->petsLevels[0], 0);

    int restoredWith[3] = {}, killedWith[3] = {}, wishes = 0, done = 0;
    const auto began = std::chrono::steady_clock::now();
    for (int round = 1; round <= kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        const bool afterRest = rested(random);
        clock = { std::max(clock.ticks, before->boostOnExit.ticks)
                + (afterRest ? RestSeconds + 60 : awaySeconds(random)) * Second,
            clock.kind };

        // A start, closed at once: what the player had is all there.
        const auto started = PlayToTheEnd(0, clock, seed + static_cast<unsigned>(round));
        ASSERT_TRUE(started) << "the start left no readable save";
        EXPECT_EQ(started->petsLevels, before->petsLevels);
        EXPECT_EQ(started->tapLevel, before->tapLevel);
        EXPECT_EQ(started->trainedPets, before->trainedPets);
        EXPECT_EQ(started->bestiesLevels, before->bestiesLevels);
        EXPECT_EQ(started->ascentionNumb, before->ascentionNumb);
        EXPECT_EQ(started->charactersCustoms, before->charactersCustoms);
        EXPECT_TRUE(IsAtLeast(started->coins, started->coinsDecimals, before->coins, before->coinsDecimals))
            << before->coins << "e" << before->coinsDecimals << " Koins became " << started->coins << "e"
            << started->coinsDecimals;
        EXPECT_GE(started->jewls, before->jewls);
        std::string why;
        EXPECT_TRUE(Owns(*started, *before, why)) << why;
        const std::int64_t away = (clock.ticks - before->boostOnExit.ticks) / Second;
        for (std::size_t n = 0; n < 3; ++n) {
            SCOPED_TRACE(BoostNames[n]);
            const int left = before->boostsActivated[n] ? before->boostSecondsLeft[n] - static_cast<int>(away) : 0;
            if (left > StartUpSeconds) {
                EXPECT_TRUE(started->boostsActivated[n]) << left << " s were left";
            }
            if (started->boostsActivated[n]) {
                EXPECT_LE(started->boostSecondsLeft[n], left) << "a boost gained time across the restart";
                ++restoredWith[n];
            }
        }
        if (::testing::Test::HasFailure())
            break;

        // A game played from there and killed while it plays.
        clock = { started->boostOnExit.ticks + Second, clock.kind };
        const pid_t pid = Spawn(folder, 3600, clock, seed + static_cast<unsigned>(round), errors);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(afterRest ? killSoonAfterMillis(random) : killAfterMillis(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the game ended by itself (status " << status << "): " << Read(errors);
        const auto killed = Saved();
        ASSERT_TRUE(killed) << "the kill left no readable save";
        if (killed->ascentionNumb == started->ascentionNumb) {
            EXPECT_GE(killed->tapLevel, started->tapLevel);
            for (std::size_t i = 0; i < started->petsLevels.size(); ++i)
                EXPECT_GE(killed->petsLevels[i], started->petsLevels[i]) << "pet " << i;
        } else {
            EXPECT_GT(killed->ascentionNumb, started->ascentionNumb);
            ++wishes;
        }
        for (std::size_t i = 0; i < started->trainedPets.size(); ++i)
            EXPECT_TRUE(killed->trainedPets[i] || !started->trainedPets[i]) << "pet " << i << " lost its training";
        for (std::size_t b = 0; b < started->bestiesLevels.size(); ++b)
            EXPECT_GE(killed->bestiesLevels[b], started->bestiesLevels[b]);
        EXPECT_TRUE(Owns(*killed, *started, why)) << why;
        for (std::size_t n = 0; n < 3; ++n)
            killedWith[n] += killed->boostsActivated[n];
        if (::testing::Test::HasFailure())
            break;
        before = killed;
        done = round;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("%d kills in %.0f s; saved with the boost running at the kill: helpers %d, BPS %d, gold %d; "
                "running on after the next start: helpers %d, BPS %d, gold %d; Wishes made %d\n",
        done, seconds, killedWith[0], killedWith[1], killedWith[2], restoredWith[0], restoredWith[1], restoredWith[2],
        wishes);
    // Each boost was running at some start, or the test proved nothing for it.
    for (std::size_t n = 0; n < 3; ++n)
        EXPECT_GT(restoredWith[n], 0) << "no start found the " << BoostNames[n] << " boost running";
}

} // namespace
