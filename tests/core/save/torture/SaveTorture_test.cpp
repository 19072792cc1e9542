// Kills a child that saves in a loop at random moments, hundreds of times, and
// loads the folder after each kill: the load must give the last confirmed
// iteration or the one after it, as a whole record, and never fall back.
#include "TortureRecord.h"

#include "core/save/SaveManager.h"
#include "engine/Debug.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef MS_TORTURE_CHILD
#error "MS_TORTURE_CHILD names the child program"
#endif

namespace {

constexpr int MaxKills = 1000;
constexpr int MinKills = 200;
constexpr auto TimeBudget = std::chrono::seconds(45);

struct Child {
    pid_t pid = -1;
    int confirmations = -1; // read end of the pipe
};

Child Spawn(const std::string& folder)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 3); // dup2 clears close-on-exec on the copy
        const char* program = MS_TORTURE_CHILD;
        execl(program, program, folder.c_str(), "3", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    return { pid, fds[0] };
}

// Every confirmation the child wrote; its last one is the newest save known durable.
int DrainConfirmations(int fd, int last)
{
    int value;
    std::size_t have = 0;
    char* bytes = reinterpret_cast<char*>(&value);
    for (;;) {
        ssize_t n = read(fd, bytes + have, sizeof value - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return last;
        have += static_cast<std::size_t>(n);
        if (have == sizeof value) {
            last = value;
            have = 0;
        }
    }
}

// Blocks until the child has confirmed `count` saves (or is gone, or two seconds passed).
bool WaitForConfirmations(int fd, int count, int& last)
{
    for (int seen = 0; seen < count; ++seen) {
        pollfd ready { fd, POLLIN, 0 };
        // Only a child that stopped saving waits this long: a busy machine's fsync can
        // take seconds.
        if (poll(&ready, 1, 30'000) != 1)
            return false;
        int value;
        if (read(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) // a pipe write this small is atomic
            return false;
        last = value;
    }
    return true;
}

class SaveTorture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ms-torture-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        engine::Debug::SetEcho(false);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string folder;
};

TEST_F(SaveTorture, KilledMidSaveTheLoadGivesTheOldOrTheNewRecord)
{
    unsigned seed = std::random_device {}();
    if (const char* fixed = std::getenv("MS_TORTURE_SEED"))
        seed = static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
    SCOPED_TRACE("MS_TORTURE_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    // Half the kills come at any moment from the start (often while the child
    // loads); the other half once the child has saved a new iteration, so they
    // land in the save loop however slow the build is.
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    std::bernoulli_distribution waitForSaves(0.5);

    {
        SaveManager seedSave(folder);
        seedSave.LoadGame();
        TortureRecord::Encode(seedSave.State(), 0);
        seedSave.SaveGame(true);
        ASSERT_TRUE(seedSave.LastSave().has_value());
    }

    int confirmed = 0;
    int kills = 0, newerThanConfirmed = 0, roundsInLoop = 0;
    const auto start = std::chrono::steady_clock::now();
    while (kills < MaxKills && (kills < MinKills || std::chrono::steady_clock::now() - start < TimeBudget)) {
        Child child = Spawn(folder);
        ASSERT_GT(child.pid, 0);
        if (waitForSaves(random)) {
            // The first confirmation is the load writing back what it read; the second a new iteration.
            ASSERT_TRUE(WaitForConfirmations(child.confirmations, 2, confirmed)) << "the child does not save";
            ++roundsInLoop;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child.pid, SIGKILL);
        int status = 0;
        waitpid(child.pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself (status " << status << ") after kill " << kills;
        confirmed = DrainConfirmations(child.confirmations, confirmed);
        close(child.confirmations);
        ++kills;

        engine::Debug::ClearCapture();
        SaveManager loader(folder);
        loader.LoadGame();
        ASSERT_FALSE(loader.runFirstTime) << "a new player after kill " << kills;
        int k = -1;
        std::string why;
        ASSERT_TRUE(TortureRecord::Check(loader.State(), k, why)) << why << " after kill " << kills;
        ASSERT_TRUE(k == confirmed || k == confirmed + 1)
            << "loaded iteration " << k << ", last confirmed " << confirmed << ", after kill " << kills;
        for (const auto& line : engine::Debug::Captured())
            ASSERT_FALSE(line.warning) << line.text << " after kill " << kills;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            ASSERT_TRUE(name == "player.SaveGameFile" || name == "player.SaveGameFile.bak")
                << "left in the folder: " << name << " after kill " << kills;
        }
        newerThanConfirmed += k > confirmed;
        confirmed = k; // the loader wrote it back: it is durable now
    }
    EXPECT_GE(kills, MinKills);
    // Each round that waited for a new iteration moved the record on at least once.
    EXPECT_GE(confirmed, roundsInLoop);
    std::printf("%d kills, %d saves confirmed, %d loads found a save newer than the last confirmation\n", kills,
        confirmed, newerThanConfirmed);
}

} // namespace
