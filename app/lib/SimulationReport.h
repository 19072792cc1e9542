#pragma once

#include "app/lib/CommandLine.h"
#include "app/lib/Simulator.h"

#include <filesystem>
#include <ostream>
#include <vector>

// What a simulation's games tell: the table, the games it leaves out, the CSV and the plot.
namespace SimulationReport {

// The rows of the table: for each strategy, every location any game reached and the
// next one, so the first location nobody reached shows as not reached; then each
// Wish any game made. A strategy's figures are over its runs in `runs`.
std::vector<Simulator::Row> Summarise(const std::vector<Simulator::Run>& runs, const std::vector<HeadlessPlayer::Strategy>& strategies);

void PrintTable(const std::vector<Simulator::Row>& rows, double seconds, std::ostream& out);
void WriteCsv(const std::vector<Simulator::Row>& rows, std::ostream& out);

// Prints the table of the games that played to their end, names those left out, and
// writes the CSV and the plot the options ask for (the plot's files in `folder`). The
// exit status: 0, or 1 when a game is left out or a file failed.
int Print(const std::vector<Simulator::Game>& games, const CommandLine& options, const std::filesystem::path& folder,
    std::ostream& out, std::ostream& errors);

} // namespace SimulationReport
