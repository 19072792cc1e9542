#pragma once

#include "app/lib/CommandLine.h"

#include <ostream>

// --merge: the table, CSV and plot of a sweep from the results files of its shards,
// the same as the sweep run whole would print.
namespace Merge {

// The program's exit status: 0; 1 when a game is left out, a file cannot be written,
// or the files are not the whole of one sweep (damaged, of other options, a game
// missing or twice), which is named and prints no table.
int Run(const CommandLine& options, std::ostream& out, std::ostream& errors);

} // namespace Merge
