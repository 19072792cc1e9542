/*
 * Checks that window settings survive a write and a read, and that a bad file costs only the
 * values that are wrong. Each test works in a temporary folder of its own, and warnings are read
 * from the captured debug log.
 */
#include "app/lib/WindowSettings.h"

#include "engine/Debug.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class WindowSettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Debug::SetEcho(false);
        // The process id keeps test programs running at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("munch-window-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        // Keep needs the folder to exist, since an ofstream creates the file but no directories.
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The temporary stream closes at the end of the statement, so the text is on file before Read
    // opens it.
    void Keep(const std::string& text) { std::ofstream(WindowSettings::PathIn(folder.string())) << text; }

    std::filesystem::path folder;
};

TEST_F(WindowSettingsFile, WhatIsWrittenIsReadBack)
{
    const WindowSettings none = WindowSettings::Read(folder.string());
    EXPECT_EQ(none.width, 540);
    EXPECT_EQ(none.height, 960);
    EXPECT_FALSE(none.fullscreen);

    // All three values differ from the defaults above, so defaults cannot pass for a successful
    // read.
    WindowSettings settings;
    settings.width = 720;
    settings.height = 1400;
    settings.fullscreen = true;
    std::string error;
    ASSERT_TRUE(settings.Write(folder.string(), error)) << error;
    const WindowSettings read = WindowSettings::Read(folder.string());
    EXPECT_EQ(read.width, 720);
    EXPECT_EQ(read.height, 1400);
    EXPECT_TRUE(read.fullscreen);
}

TEST_F(WindowSettingsFile, BadValuesAreIgnoredWithAWarning)
{
    struct Case {
        const char* text;
        int width, height;
        bool fullscreen;
        const char* warning; // empty: none
    };
    // Each key is judged alone: width 100 falls back to 540 while height 900 is kept.
    const Case cases[] = {
        { R"({"width": 100, "height": 900})", 540, 900, false, "width must be a whole number from 135 to 8192, not 100" },
        { R"({"width": 700, "height": 90000})", 700, 960, false, "height must be a whole number from 240 to 8192, not 90000" },
        { R"({"width": 700.5, "height": -4})", 540, 960, false, "width must be a whole number" },
        { R"({"width": "big", "fullscreen": "yes"})", 540, 960, false, "fullscreen must be true or false, not \"yes\"" },
        { "not json", 540, 960, false, "not a JSON object" },
        { "[1, 2]", 540, 960, false, "not a JSON object" },
        { R"({"fullscreen": true})", 540, 960, true, "" },
    };
    for (const Case& c : cases) {
        Keep(c.text);
        // Without this, a warning from an earlier case could satisfy the search below.
        engine::Debug::ClearCapture();
        const WindowSettings read = WindowSettings::Read(folder.string());
        EXPECT_EQ(read.width, c.width) << c.text;
        EXPECT_EQ(read.height, c.height) << c.text;
        EXPECT_EQ(read.fullscreen, c.fullscreen) << c.text;
        std::string log;
        for (const auto& line : engine::Debug::Captured())
            log += (line.warning ? "warning: " : "") + line.text + "\n";
        if (*c.warning)
            EXPECT_NE(log.find(c.warning), std::string::npos) << c.text << " logged: " << log;
        else
            EXPECT_EQ(log.find("window.json"), std::string::npos) << log;
    }
}

} // namespace
