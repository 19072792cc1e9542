/*
 * Checks that the small files kept beside the save survive a failing disk and are written through
 * symbolic links. A table pairs each file's name with a function that writes it and returns the
 * failure text, so both tests loop over the same writers and judge them by that text and by what
 * is on disk. The failure test hands the writers a file system loaded with faults, the link test
 * the real one. Each test starts from an emptied folder named after the process, with the clock
 * fixed before anything is written.
 */
#include "app/lib/WindowSettings.h"

#include "core/save/FaultyFileSystem.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "platform/FileNotifications.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace {

using Call = FaultyFileSystem::Call;
constexpr engine::DateTime Noon { 639'000'000'000'000'000, engine::DateTime::Kind::Local };

// A file the game keeps in the data folder besides the save, and how the game
// writes it. `version` makes each write's content its own; the answer is what the
// game said of a failure, empty when there was none.
struct OwnedFile {
    const char* name;
    std::function<std::string(const std::string& folder, FileSystem& fs, int version)> write;
};

// Keeps only the captured lines flagged as warnings. With none the result is empty, which the
// tests read as a successful write.
std::string Warnings()
{
    std::string text;
    for (const auto& line : engine::Debug::Captured())
        if (line.warning)
            text += line.text + "\n";
    return text;
}

// Built on first use and then shared. Both tests loop over whatever is listed, so an entry added
// here must write JSON whose content differs from version to version.
const std::vector<OwnedFile>& OwnedFiles()
{
    static const std::vector<OwnedFile> files = {
        { "notifications.json",
            [](const std::string& folder, FileSystem& fs, int version) {
                // The capture outlives a single write, so without this a warning from an earlier
                // failed write would be returned as this one's.
                engine::Debug::ClearCapture();
                FileNotifications notifications(folder, fs);
                notifications.SendNotification({ "My bag is FULL!", "Collect your coins NOW to keep receiving them.", "",
                                                   "large_icon", { Noon.ticks + version, Noon.kind } },
                    "1", 1);
                return Warnings();
            } },
        { "window.json",
            [](const std::string& folder, FileSystem& fs, int version) {
                WindowSettings settings;
                // Versions 1, 2 and 3 give widths 501, 502 and 503, so no two writes within a test
                // leave the same content.
                settings.width = 500 + version;
                std::string error;
                return settings.Write(folder, error, fs) ? std::string() : error;
            } },
    };
    return files;
}

// A file that cannot be opened gives an empty string, which the tests' JSON check then rejects.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class OwnedFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Debug::SetEcho(false);
        engine::Clock::Fix(Noon);
        folder = std::filesystem::temp_directory_path() / ("munch-owned-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        data = (folder / "data").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::string data;
};

struct DiskFault {
    const char* name;
    std::vector<FaultyFileSystem::Fault> faults; // a suffix "<file>" stands for the file's name
    const char* step;                            // as the failure names it
};

// A full or failing disk at any step of a write leaves the file as it was, whole,
// and says which step failed; once there is room again the next write goes through.
TEST_F(OwnedFilesTest, AFailingDiskKeepsTheFileBeforeWhole)
{
    const DiskFault faults[] = {
        { "full disk", { { Call::Write, ".tmp", ENOSPC } }, "write failed for " },
        { "short write, then full", { { .call = Call::Write, .pathSuffix = ".tmp", .partial = 20 }, { Call::Write, ".tmp", ENOSPC } },
            "write failed for " },
        { "flush", { { Call::Fsync, ".tmp", EIO } }, "fsync failed for " },
        { "close", { { Call::Close, ".tmp", EDQUOT } }, "close failed for " },
        { "rename", { { Call::Rename, "<file>", EIO } }, "rename failed for " },
    };
    for (const OwnedFile& file : OwnedFiles()) {
        for (const DiskFault& fault : faults) {
            SCOPED_TRACE(std::string(file.name) + ", " + fault.name);
            const auto path = folder / "data" / file.name;
            FaultyFileSystem fs;
            ASSERT_EQ(file.write(data, fs, 1), "");
            const std::string before = ReadText(path);

            // Taken by value because the placeholder is filled in for this file, while the table
            // is used again for the next one.
            for (auto f : fault.faults) {
                if (f.pathSuffix == "<file>")
                    f.pathSuffix = file.name;
                fs.Add(f);
            }
            const std::string said = file.write(data, fs, 2);
            // Shows that each planned fault was reached. The short write row expects 2, so a
            // writer that stopped after the partial write would fail here.
            EXPECT_EQ(fs.faultsHit, static_cast<int>(fault.faults.size()));
            EXPECT_NE(said.find(fault.step), std::string::npos) << said;
            EXPECT_EQ(ReadText(path), before);
            EXPECT_FALSE(nlohmann::json::parse(before, nullptr, false).is_discarded()) << before;
            EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

            fs.Clear();
            ASSERT_EQ(file.write(data, fs, 3), "");
            const std::string after = ReadText(path);
            EXPECT_NE(after, before);
            EXPECT_FALSE(nlohmann::json::parse(after, nullptr, false).is_discarded()) << after;
            // The next fault then starts with no file, as the first one did.
            std::filesystem::remove(path);
        }
    }
}

// An owned file kept elsewhere and linked into the data folder is written through
// the link, which stays.
TEST_F(OwnedFilesTest, ALinkedFileIsWrittenThroughItsLink)
{
    std::filesystem::create_directories(folder / "elsewhere");
    for (const OwnedFile& file : OwnedFiles()) {
        SCOPED_TRACE(file.name);
        const auto link = folder / "data" / file.name;
        const auto target = folder / "elsewhere" / file.name;
        // A relative link resolves from its own directory, data, hence the "..". The target does
        // not exist yet, so the first write has to follow a dangling link and create the file
        // behind it.
        std::filesystem::create_symlink(std::filesystem::path("..") / "elsewhere" / file.name, link);
        ASSERT_EQ(file.write(data, FileSystem::Posix(), 1), "");
        const std::string first = ReadText(target);
        ASSERT_EQ(file.write(data, FileSystem::Posix(), 2), "");
        // Renaming a finished file onto the link's own path would replace the link with a plain
        // file; this catches that.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_NE(ReadText(target), first);
        EXPECT_FALSE(nlohmann::json::parse(ReadText(target), nullptr, false).is_discarded());
        EXPECT_FALSE(std::filesystem::exists(target.string() + ".tmp"));
    }
    EXPECT_EQ(WindowSettings::Read(data).width, 502);
}

} // namespace
