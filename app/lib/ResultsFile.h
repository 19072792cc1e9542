#pragma once

#include "app/lib/CommandLine.h"
#include "app/lib/Simulator.h"

#include <string>
#include <vector>

// A sweep's games, one line each, as a shard of it writes them and --merge reads them
// back: each line names the sweep's options, so a file stands on its own, and files
// of the same sweep can be merged in any order or joined into one.
namespace ResultsFile {

// One game's line.
struct Line {
    std::vector<std::string> options; // the sweep's, as Simulator::SweepOptions says them
    std::string shard;                // "K/N", or empty for a whole sweep
    Simulator::Game game;
};

// Writes a line for each of `games`; false with the reason.
bool Write(const std::string& path, const std::vector<Simulator::Game>& games, const CommandLine& options, std::string& error);

// Reads every line of `path`, checking each value; false with "PATH line N: why".
bool Read(const std::string& path, std::vector<Line>& lines, std::string& error);

} // namespace ResultsFile
