/*
 * Checks the debug log through its three outputs: standard error, a log file of limited size, and
 * the captured lines that Debug::Contains searches. The log's switches, file and capture are
 * shared by the whole process, so the fixture clears the capture before a test, then closes the
 * file and turns both switches off after it. The tests set the switches, log a few lines and
 * compare what reached standard error or the file with what the capture holds. Where a file's text
 * is read back, the log is closed first.
 */
#include "engine/Debug.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using engine::Debug;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DebugLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run side by side out of each other's folder.
        // Tests in one process share the name, so anything left there is removed before the folder
        // is made.
        folder = std::filesystem::temp_directory_path() / ("munch-log-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Debug::ClearCapture();
    }
    void TearDown() override
    {
        // The file is closed before its folder goes, and no later test can log into it.
        Debug::CloseLogFile();
        Debug::SetVerbose(false);
        Debug::SetEcho(false);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(DebugLog, StandardErrorShowsWarningsUnlessVerbose)
{
    struct Case {
        bool verbose;
        bool plainShown;
    };
    for (auto c : { Case { false, false }, Case { true, true } }) {
        Debug::SetEcho(true);
        Debug::SetVerbose(c.verbose);
        ::testing::internal::CaptureStderr();
        // Only this plain line depends on verbose; the warning after it must show in both passes.
        Debug::Log("N2 is higher");
        Debug::LogWarning("PetDPS is null");
        const std::string shown = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(shown.find("warning: PetDPS is null\n"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("N2 is higher") != std::string::npos, c.plainShown) << shown;
    }
    // Tests read every line back, whatever standard error showed.
    EXPECT_TRUE(Debug::Contains("N2 is higher"));
    EXPECT_TRUE(Debug::Contains("PetDPS is null"));
}

TEST_F(DebugLog, FileHoldsEveryLineAndKeepsOneOlderFile)
{
    Debug::SetEcho(false);
    const auto log = folder / Debug::LogFileName;
    std::string error;
    constexpr std::size_t MaxBytes = 16 * 1024;
    ASSERT_TRUE(Debug::OpenLogFile(log.string(), error, MaxBytes)) << error;
    Debug::Log("Graphics: Headless");
    Debug::LogWarning("SetStartValues saveManager is null");
    Debug::CloseLogFile();
    std::string text = ReadFile(log);
    EXPECT_NE(text.find("info: Graphics: Headless\n"), std::string::npos) << text;
    EXPECT_NE(text.find("warning: SetStartValues saveManager is null\n"), std::string::npos) << text;

    // Reopened, the file goes on; past its size it becomes the older file, and the
    // one before that is gone.
    ASSERT_TRUE(Debug::OpenLogFile(log.string(), error, MaxBytes)) << error;
    const std::string filler(100, 'x');
    for (int i = 0; i < 1000; ++i)
        Debug::Log("line " + std::to_string(i) + " " + filler);
    Debug::Log("the last line");
    Debug::CloseLogFile();
    const auto older = folder / "munch-squad.1.log";
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_FALSE(std::filesystem::exists(folder / "munch-squad.2.log"));
    EXPECT_LE(std::filesystem::file_size(log), MaxBytes);
    EXPECT_LE(std::filesystem::file_size(older), MaxBytes);
    EXPECT_NE(ReadFile(log).find("the last line"), std::string::npos);
    EXPECT_NE(ReadFile(older).find("line "), std::string::npos);
    // Counting the entries also catches a leftover under a name the checks above do not ask for.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 2u);
}

TEST_F(DebugLog, AFileThatCannotBeOpenedIsRefusedWithItsReason)
{
    std::filesystem::create_directories(folder / Debug::LogFileName); // a folder in the file's place
    std::string error;
    EXPECT_FALSE(Debug::OpenLogFile((folder / Debug::LogFileName).string(), error));
    EXPECT_FALSE(error.empty());
    Debug::Log("still logged"); // and the log goes on without a file
    EXPECT_TRUE(Debug::Contains("still logged"));
}

// /dev/full takes a file's open and refuses every write with ENOSPC, as a full disk
// does. The failure is told once, in one readable line that names the file and why,
// and the lines after it still reach standard error and the tests.
TEST_F(DebugLog, AFullDiskIsToldOnceInOneReadableLine)
{
    for (const bool warningFirst : { true, false }) {
        SCOPED_TRACE(warningFirst ? "a warning writes the file out" : "closing writes the file out");
        // Without this the second pass could find the first pass's failure message in the capture.
        Debug::ClearCapture();
        Debug::SetEcho(true);
        std::string error;
        ASSERT_TRUE(Debug::OpenLogFile("/dev/full", error)) << error;
        ::testing::internal::CaptureStderr();
        Debug::Log("Graphics: Headless"); // kept in the file's buffer
        if (warningFirst) {
            // The first of these forces the write that fails; the last, number 2, must still reach
            // standard error.
            for (int i = 0; i < 3; ++i)
                Debug::LogWarning("Save not written " + std::to_string(i));
        }
        // In the pass without warnings nothing has forced a write yet, so the failure has to come
        // out of closing.
        Debug::CloseLogFile();
        Debug::LogWarning("after the file");
        const std::string shown = ::testing::internal::GetCapturedStderr();

        const std::string told = "Debug log: cannot write /dev/full (No space left on device); the log is no longer kept in the file";
        EXPECT_EQ(shown.find("LOG ERROR"), std::string::npos) << shown;
        std::size_t times = 0;
        // Each search resumes just behind the last hit, so a message counts once and a repeat
        // would bring the count to 2.
        for (std::size_t at = 0; (at = shown.find(told, at)) != std::string::npos; at += told.size())
            ++times;
        EXPECT_EQ(times, 1u) << shown;
        EXPECT_NE(shown.find("warning: " + told + "\n"), std::string::npos) << shown;
        EXPECT_NE(shown.find("warning: after the file\n"), std::string::npos) << shown;
        if (warningFirst) {
            EXPECT_NE(shown.find("warning: Save not written 2\n"), std::string::npos) << shown;
        }
        EXPECT_TRUE(Debug::Contains(told));
    }
}

} // namespace
