/*
 * Gives save tests a private temporary folder, a clock that stands still and an empty log capture,
 * with helpers that touch files without going through the save code. SetUp has to run before
 * `folder` or the clock is used, so a derived fixture calls it first; TearDown undoes the clock
 * and removes the folder.
 */
#pragma once

#include "engine/Clock.h"
#include "engine/Debug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A fresh folder per test, a fixed clock and a quiet log.
class SaveTestFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X in place, so the pattern must be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "ms-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        engine::Debug::SetEcho(false);
        // The capture outlives a test; old lines would spoil checks that expect no warnings.
        engine::Debug::ClearCapture();
        // 2024-03-05 06:07:08.009 local
        engine::Clock::Fix({ 638'452'156'280'090'000, engine::DateTime::Kind::Local });
    }
    void TearDown() override
    {
        engine::Clock::SetSource({});
        std::filesystem::remove_all(folder);
    }

    static void WriteRaw(const std::string& file, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<std::uint8_t> ReadRaw(const std::string& file)
    {
        // A missing file yields an empty vector, not an error.
        std::ifstream in(file, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
    static bool Exists(const std::string& file) { return std::filesystem::exists(file); }

    // Names in the folder that start with `prefix`.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (name.rfind(prefix, 0) == 0)
                names.push_back(name);
        }
        // Directory iteration has no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::vector<std::string> Warnings()
    {
        std::vector<std::string> lines;
        for (const auto& line : engine::Debug::Captured())
            if (line.warning)
                lines.push_back(line.text);
        return lines;
    }

    std::string folder;
};
