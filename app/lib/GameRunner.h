#pragma once

#include "app/lib/CommandLine.h"

#include <ostream>
#include <string>

namespace engine {
class Engine;
}

// Runs the game as the command line asks: in a window, or headless for a fixed
// number of 1/60 s frames with an automatic tapper. Both load and save the same
// save file, so a save made by one is played on by the other.
namespace GameRunner {

// A run whose data folder another running copy holds stops at once, touching
// nothing there, with this status.
constexpr int FolderInUseStatus = 2;
// A run whose save file holds more than the game reads stops before anything starts
// over it, writing nothing, with this status too.
constexpr int SaveRefusedStatus = 2;

// The program's exit status: 0, 1 when the window or a file could not be opened or
// the last save failed, or FolderInUseStatus or SaveRefusedStatus.
int RunWindow(const CommandLine& options, std::ostream& errors);
int RunHeadless(const CommandLine& options, std::ostream& out, std::ostream& errors);

// The running game's state as one line of JSON.
std::string StateJson();

// Where the design data lives: beside an installed game, else in the source tree.
std::string DesignFolder();
// The save and design data folders, as --help names them.
std::string FoldersText();

} // namespace GameRunner
