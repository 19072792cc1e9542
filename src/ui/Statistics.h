#pragma once

#include "platform/FileSystem.h"

#include <array>
#include <cstdint>
#include <string>

// What the player has done in all, across Wishes: kept in statistics.json in the data
// folder, replaced whole as the save is. Each value is checked when read; one that is
// negative, not a number or out of range starts again from 0 with a warning naming
// the file and the field.
struct Statistics {
    using Big = std::array<float, 2>; // a big number: mantissa, thousands exponent

    std::int64_t taps = 0;
    std::int64_t mealsEaten = 0;
    std::int64_t megaMealsEaten = 0;
    std::int64_t megaMealsFailed = 0;
    double secondsPlayed = 0;
    Big koinsEarned { 0, 0 };
    Big bestBitePower { 0, 0 };

    static Statistics Read(const std::string& folder);
    bool Write(const std::string& folder, std::string& error, FileSystem& fileSystem = FileSystem::Posix()) const;
    static std::string PathIn(const std::string& folder) { return folder + "/statistics.json"; }
};
