#pragma once

#include "core/numbers/ScientificText.h"
#include "platform/FileSystem.h"

#include <string>

// The choices of the settings that the save record has no field for: how amounts
// read, the music and sound volumes and reduced motion. Kept in options.json in the
// data folder and replaced whole as the save is; each value is checked when read, and
// one out of range goes back to its default with a warning naming the file and field.
struct GameOptions {
    static constexpr int MaxVolume = 100;

    Notation notation = Notation::Suffixes;
    int musicVolume = MaxVolume; // 0 to 100, under the music switch
    int soundVolume = MaxVolume; // 0 to 100, under the sound switch
    bool reducedMotion = false;  // no shaking, fewer particles, no flashing frame

    // The file is left as it is: a value put right is written with the next change.
    static GameOptions Read(const std::string& folder);
    // False with `error` set when the file could not be replaced; the one before stays.
    bool Write(const std::string& folder, std::string& error, FileSystem& fileSystem = FileSystem::Posix()) const;
    static std::string PathIn(const std::string& folder) { return folder + "/options.json"; }
    static const char* NotationName(Notation notation);
};
