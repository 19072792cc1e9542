#pragma once

#include "app/lib/HeadlessPlayer.h"
#include "engine/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the program was asked to do.
struct CommandLine {
    bool headless = false;
    bool help = false;
    double seconds = 120;      // game time to play, headless
    double tapsPerSecond = 10; // the automatic tapper, headless
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::optional<engine::DateTime> start; // the local date and time the run starts at
    std::string dataFolder;                // empty: the player's own data folder
    std::string screenshot;                // a PNG written at the end, headless
    bool json = true;                      // print the final state, headless
    bool boosts = false;                   // the automatic player starts boosts, headless
    int screenWidth = 0, screenHeight = 0; // the screen's pixels, headless; 0: 1080 x 1920
    bool debug = false;                    // the developer panel can be opened
    bool desktopNotifications = false;     // a headless run hands its reminder to the desktop, as the window does
    bool secondsGiven = false;
    // The automatic player's shopping; a simulation plays each of them.
    std::vector<HeadlessPlayer::Strategy> strategies { HeadlessPlayer::Strategy::Cheapest };
    // The balance simulator: many headless games, one per seed and strategy.
    bool simulate = false;
    int seeds = 10;            // seeds seed, seed + 1, ...
    int jobs = 0;              // games at once; 0: one per core
    double timeout = 0;        // real seconds a game may take before it is stopped; 0: from the game time
    std::string csv;           // the table as CSV
    std::string plot;          // the table as a PNG plot, drawn by gnuplot
    int shard = 0, shards = 0; // --shard K/N: only the K-th of N slices of the games; 0: all
    std::string results;       // a line per game instead of the table, for --merge
    // --merge: the table of the results files of a sweep's shards.
    bool merge = false;
    std::vector<std::string> mergeFiles;
    std::string record;       // --record: the game played, for --replay
    std::string replay;       // --replay: a recorded game to play again, headless
    std::optional<double> at; // --at: the replay's screenshot this many seconds in
    bool verbose = false;     // every log line on standard error, not only warnings

    // Fills `out`, or returns false with a one-line message in `error`.
    static bool Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
    static std::string Usage();
    // The real time a simulated game may take: --timeout, or a budget from its game time.
    double GameTimeout() const;
};

// "2026-12-23T08:30:00" or with ".250" milliseconds, as a local date and time.
std::optional<engine::DateTime> ParseLocalDateTime(const std::string& text);
