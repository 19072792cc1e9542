#pragma once

#include "app/lib/HeadlessPlayer.h"
#include "engine/Backend.h"
#include "engine/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A played game as a replay needs it: how it started (the clock, the seed, the data
// folder's save, the screen) and every input with the frame it arrived in, then how
// it ended (its state and its save), a line each. Frames are 1/60 s of game time.
struct Recording {
    // What a frame brought besides the player's touches and keys.
    struct Event {
        enum class Kind : std::uint8_t { Input,
            Screen,
            DeveloperKey };
        std::int64_t frame = 0;
        Kind kind = Kind::Input;
        engine::InputEvent input;  // Input
        int width = 0, height = 0; // Screen: the window's new size in pixels
    };
    // Who played: a person in the window, or the automatic player of a headless run.
    struct Bot {
        double tapsPerSecond = 10;
        HeadlessPlayer::Strategy strategy = HeadlessPlayer::Strategy::Cheapest;
        bool boosts = false;
    };

    std::string design; // the design data's digest: a build with other data plays another game
    engine::DateTime start;
    std::uint64_t seed = 0;
    int width = 1080, height = 1920; // the screen at the start
    bool networkReachable = false;
    bool debug = false;
    std::optional<Bot> bot;
    std::optional<std::string> save, backup; // the data folder's save files at the start, as bytes
    std::vector<Event> events;               // in frame order
    std::int64_t frames = 0;                 // the frames played, the closing one included
    std::string state;                       // the final state, as the headless run prints it
    std::string finalSave;                   // the save file's digest as the game ended

    // The save file in its data folder, after the folder's name.
    static constexpr const char* SaveFileName = "/player.SaveGameFile";

    bool Write(const std::string& path, std::string& error) const;
    // Reads and checks every value; false with "PATH line N: why", or why the
    // recording is not for this build.
    static bool Read(const std::string& path, Recording& out, std::string& error);

    // The design data's digest, as this build reads it.
    static std::string DesignDigest(const std::string& folder);
    // A file's bytes; nullopt for a file that cannot be read.
    static std::optional<std::string> FileBytes(const std::string& path);
    // A file's bytes as a digest; "none" for a file that is not there.
    static std::string Digest(const std::optional<std::string>& bytes);
};
