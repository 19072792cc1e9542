// The data folder as real processes of the game meet it: two copies at once, a save
// linked in from elsewhere, a disk that fills up.
#include "GameProcess.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <map>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Headless(const fs::path& data, double seconds, const std::string& start)
{
    return { "--headless", "--seconds", std::to_string(seconds), "--taps", "5", "--seed", "1", "--start", start, "--data",
        data.string() };
}

// Every file in the folder with its content and the time it was last written.
std::map<std::string, std::pair<std::string, std::int64_t>> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::pair<std::string, std::int64_t>> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat status { };
        ::lstat(entry.path().c_str(), &status);
        files[entry.path().filename().string()]
            = { GameProcess::Read(entry.path()), status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec };
    }
    return files;
}

// The names whose content or time differ between two snapshots, or that only one has.
std::vector<std::string> Changed(const std::map<std::string, std::pair<std::string, std::int64_t>>& before,
    const std::map<std::string, std::pair<std::string, std::int64_t>>& after)
{
    std::vector<std::string> names;
    for (const auto& [name, file] : before)
        if (!after.contains(name) || after.at(name) != file)
            names.push_back(name);
    for (const auto& [name, file] : after)
        if (!before.contains(name))
            names.push_back(name);
    return names;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t times = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
        ++times;
    return times;
}

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "munch-folder-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        data = folder / "data";
        fs::create_directories(data);
    }
    void TearDown() override
    {
        if (mounted)
            ::umount2(data.c_str(), MNT_DETACH);
        fs::remove_all(folder);
    }

    fs::path folder;
    fs::path data;
    bool mounted = false;
};

// A second copy on a folder that a running copy plays on stops at once, headless or
// with a window, and touches nothing there; a copy that was killed leaves the
// folder free for the next.
TEST_F(DataFolder, ASecondCopyStopsWithoutTouchingTheFiles)
{
    // A month of game time: it plays until the test kills it.
    GameProcess first(folder, "first", Headless(data, 2'592'000, "2026-12-23T10:00:00"));
    for (int i = 0; i < 2000 && !fs::exists(data / "player.SaveGameFile"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(data / "player.SaveGameFile")) << GameProcess::Read(folder / "first.err");
    first.Pause(); // so that only the second copy could change a file
    const auto before = Snapshot(data);

    const std::string refused = "munch-squad: the data folder " + data.string()
        + " is in use by another running copy of the game: close that copy first, or choose another folder with --data DIR\n";
    const std::pair<const char*, std::vector<std::string>> seconds[] = {
        { "headless", Headless(data, 600, "2026-12-23T12:00:00") },
        { "window", { "--data", data.string() } },
    };
    for (const auto& [name, args] : seconds) {
        SCOPED_TRACE(name);
        const auto second = GameProcess::Run(folder, name, args);
        EXPECT_EQ(second.status, 2);
        EXPECT_EQ(second.err, refused);
        EXPECT_EQ(second.out, "");
    }
    EXPECT_EQ(Changed(before, Snapshot(data)), std::vector<std::string> {});
    EXPECT_FALSE(before.empty());

    first.Kill();
    const auto third = GameProcess::Run(folder, "third", Headless(data, 60, "2026-12-23T12:00:00"));
    EXPECT_EQ(third.status, 0) << third.err;
    const auto state = nlohmann::json::parse(third.out, nullptr, false);
    ASSERT_TRUE(state.is_object()) << third.out;
    EXPECT_GT(state["meal"].get<int>(), 1); // it went on from the first copy's save
}

// A save kept elsewhere and linked into the data folder: every save of the real game
// reaches the file linked to, and the link stays.
TEST_F(DataFolder, ALinkedSaveStaysALinkAndHoldsTheProgress)
{
    fs::create_directories(folder / "elsewhere");
    const fs::path link = data / "player.SaveGameFile";
    const fs::path kept = folder / "elsewhere" / "kept.save";
    fs::create_symlink("../elsewhere/kept.save", link);

    const auto played = GameProcess::Run(folder, "played", Headless(data, 300, "2026-12-23T10:00:00"));
    ASSERT_EQ(played.status, 0) << played.err;
    const auto again = GameProcess::Run(folder, "again", Headless(data, 0, "2026-12-23T10:10:00"));
    ASSERT_EQ(again.status, 0) << again.err;

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "../elsewhere/kept.save");
    EXPECT_TRUE(fs::is_regular_file(kept));
    EXPECT_TRUE(fs::is_regular_file(kept.string() + ".bak"));
    EXPECT_FALSE(fs::exists(data / "player.SaveGameFile.bak"));
    const auto end = nlohmann::json::parse(played.out, nullptr, false);
    const auto start = nlohmann::json::parse(again.out, nullptr, false);
    ASSERT_TRUE(end.is_object() && start.is_object()) << played.out << again.out;
    EXPECT_GT(end["meal"].get<int>(), 1);
    EXPECT_EQ(start["meal"], end["meal"]);
    EXPECT_EQ(start["petLevels"], end["petLevels"]);
}

// The debug log on a device that refuses every write, as a full disk does: the game
// plays on and says so once, in its own words.
TEST_F(DataFolder, ALogThatCannotBeWrittenIsToldInOneLine)
{
    fs::create_symlink("/dev/full", data / "munch-squad.log");
    const auto played = GameProcess::Run(folder, "played", Headless(data, 60, "2026-12-23T10:00:00"));
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(Count(played.err, "LOG ERROR"), 0u) << played.err;
    EXPECT_EQ(Count(played.err,
                  "warning: Debug log: cannot write " + (data / "munch-squad.log").string()
                      + " (No space left on device); the log is no longer kept in the file\n"),
        1u)
        << played.err;
}

// A disk that fills up between two runs (a small tmpfs, where this machine lets the
// test mount one): the files the game owns keep their last good content, every
// analytics line stays whole, the log says once that it stopped, and once there is
// room the next run starts with nothing set aside.
TEST_F(DataFolder, AFullDiskKeepsEveryFileWhole)
{
    if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=512k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    mounted = true;
    const auto first = GameProcess::Run(folder, "first", Headless(data, 600, "2026-12-23T10:00:00"));
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string reminder = GameProcess::Read(data / "notifications.json");
    ASSERT_NE(reminder.find("My bag is FULL!"), std::string::npos) << reminder; // the pets were eating at the end

    {
        const int fd = ::open((data / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) { }
        ::close(fd);
    }
    const auto full = GameProcess::Run(folder, "full", Headless(data, 600, "2026-12-23T11:00:00"));
    EXPECT_EQ(full.status, 1) << full.err; // its saves failed, and it says so
    EXPECT_EQ(GameProcess::Read(data / "notifications.json"), reminder);
    EXPECT_NE(full.err.find("warning: Notifications not written: "), std::string::npos) << full.err;
    EXPECT_EQ(Count(full.err, "LOG ERROR"), 0u) << full.err;
    EXPECT_EQ(Count(full.err, "warning: Debug log: cannot write " + (data / "munch-squad.log").string() + " (No space left on device)"), 1u)
        << full.err;
    std::ifstream analytics(data / "analytics.jsonl");
    for (std::string line; std::getline(analytics, line);)
        EXPECT_TRUE(nlohmann::json::parse(line, nullptr, false).is_object()) << line;
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();

    fs::remove(data / "filler");
    const auto roomAgain = GameProcess::Run(folder, "room", Headless(data, 60, "2026-12-23T12:00:00"));
    EXPECT_EQ(roomAgain.status, 0) << roomAgain.err;
    EXPECT_EQ(roomAgain.err.find("damaged"), std::string::npos) << roomAgain.err;
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    EXPECT_NE(GameProcess::Read(data / "notifications.json").find("My bag is FULL!"), std::string::npos);
}

} // namespace
