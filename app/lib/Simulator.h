#pragma once

#include "app/lib/CommandLine.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The balance simulator: plays many headless games at once and tells how long each
// strategy takes to each location's Mega Meal. The game keeps its state in one
// place per process (the current scene, the save, the clock, the random numbers),
// so each game is a process of its own: this program, run headless.
namespace Simulator {

// One game: the game time at which each location's Mega Meal was eaten, in order.
struct Run {
    HeadlessPlayer::Strategy strategy;
    std::uint64_t seed = 0;
    std::vector<double> megaMealSeconds;
    std::vector<double> wishSeconds; // the game time of each Wish made
};

// One game as it ended.
struct Game {
    Run run;
    bool stopped = false; // killed at its deadline: left out of the table
    std::string fault;    // how it ended, when it crashed or failed: left out of the table too
};

// One strategy's figures for one location, over its seeds.
struct Row {
    HeadlessPlayer::Strategy strategy;
    int location = 0;
    int wish = 0;    // a Wish's row: its number; 0, a location's
    int reached = 0; // seeds that ate the location's Mega Meal in time
    int runs = 0;    // the strategy's games in the table
    // Over all the seeds, one not reached counting as later than any: nullopt, not reached.
    std::optional<double> median, min, max;
};

// Reads the Mega Meal and Wish times from a headless run's log into `run`.
void ParseLog(const std::string& log, Run& run);

// What every game is told, before its seed, strategy and data folder.
std::vector<std::string> GameOptions(const CommandLine& options);
// The options that make a sweep what it is, as the command line says them: its games'
// and its grid's, not how many play at once nor where the table goes.
std::vector<std::string> SweepOptions(const CommandLine& options);
// Every seed of every strategy, in the table's order.
std::vector<Game> Grid(const CommandLine& options);
// The games of the slice --shard asks for, or all of them.
std::vector<Game> Shard(std::vector<Game> games, const CommandLine& options);

// The program's exit status: 0, or 1 when a game could not start, a file failed, or a
// game crashed, failed or was stopped at its deadline (--timeout); the table still
// prints without that game, and names it. With --results, 0 once every game's line is
// written, however the games ended.
int Simulate(const CommandLine& options, std::ostream& out, std::ostream& errors);

} // namespace Simulator
