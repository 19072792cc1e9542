#pragma once

#include "platform/FileSystem.h"

#include <string>

// The window's size and whether it was full screen, kept between runs in
// window.json in the data folder. A value that is not there or out of range is
// ignored with a warning line, and the default is used for it.
struct WindowSettings {
    static constexpr int MinWidth = 135, MinHeight = 240, MaxSide = 8192;

    int width = 540;
    int height = 960;
    bool fullscreen = false;

    static WindowSettings Read(const std::string& folder);
    // False with `error` set when the file cannot be written; the game has ended by
    // then. The file is replaced whole, as the save is: a full disk keeps the one before.
    bool Write(const std::string& folder, std::string& error, FileSystem& fileSystem = FileSystem::Posix()) const;
    static std::string PathIn(const std::string& folder) { return folder + "/window.json"; }
};
