/*
 * Boils simulated games down to rows of figures and shows them as a table, a CSV file and a
 * gnuplot chart. Print is where the parts meet: it sets aside stopped and failed games, has
 * Summarise make rows from the rest, and gives the same rows to the three outputs. A row with wish
 * 0 is about a location, any other about a Wish, and the outputs tell them apart by that. A figure
 * that does not exist stays an empty optional, shown as "not reached" in the table, an empty field
 * in the CSV and no point in the chart.
 */
#include "app/lib/SimulationReport.h"

#include "app/lib/ChildProcess.h"
#include "app/lib/GameLog.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace SimulationReport {
namespace {

namespace fs = std::filesystem;

// Rounds to the nearest second before splitting, so that the parts agree: 3725.6 becomes 3726 and
// prints as 1:02:06. Hours are not wrapped into days.
std::string Duration(std::optional<double> seconds)
{
    if (!seconds)
        return "not reached";
    const auto total = static_cast<long long>(*seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

// An absent figure becomes an empty CSV field, which cannot be mistaken for a time of 0.
std::string Seconds(std::optional<double> seconds)
{
    if (!seconds)
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", *seconds);
    return text;
}

// Draws the medians with gnuplot: its script and data in temporary files, the file
// names passed as its arguments, so no name is ever read as a command.
int Plot(const std::vector<Simulator::Row>& rows, const std::vector<HeadlessPlayer::Strategy>& strategies, const std::string& png,
    std::chrono::seconds budget, const fs::path& folder, std::ostream& errors)
{
    const auto data = folder / "plot.dat";
    const auto script = folder / "plot.gp";
    {
        // The inner block closes both files before gnuplot starts, as closing writes out what is
        // still buffered.
        std::ofstream out(data);
        for (auto strategy : strategies) {
            out << "# " << HeadlessPlayer::StrategyName(strategy) << '\n';
            bool any = false;
            for (const auto& row : rows)
                if (row.strategy == strategy && row.wish == 0 && row.median) {
                    // Hours, to match the chart's axis: a median of 5400 s is written as 1.5. Wish
                    // rows and locations without a median are passed over.
                    out << row.location << ' ' << GameLog::Number(*row.median / 3600) << '\n';
                    any = true;
                }
            // gnuplot refuses a block with no point in it.
            if (!any)
                out << "0 NaN\n";
            // Two blank lines end a data set for gnuplot. The "index" numbers in the plot command
            // count these sets, so both loops must go through the strategies in the same order.
            out << "\n\n";
        }
        std::ofstream gp(script);
        // ARG1 and ARG2 are what follows the script's name on the command line below: the picture,
        // then the data. With noenhanced, characters such as an underscore in a title are drawn as
        // they are.
        gp << "set terminal png size 1000,640 noenhanced\n"
              "set output ARG1\n"
              "set title \"Time to each location's Mega Meal (median over the seeds)\"\n"
              "set xlabel 'location'\nset ylabel 'hours of play'\nset logscale y\nset key left top\nset grid\n"
              "plot ";
        for (std::size_t i = 0; i < strategies.size(); ++i)
            gp << (i ? ", " : "") << "ARG2 index " << i << " using 1:2 with linespoints title '"
               << HeadlessPlayer::StrategyName(strategies[i]) << "'";
        gp << '\n';
        if (!out || !gp) {
            errors << "munch-squad: the plot's data could not be written to " << folder.string() << '\n';
            return 1;
        }
    }
    std::string error;
    const auto log = (folder / "gnuplot.log").string();
    const pid_t pid = ChildProcess::Spawn({ "gnuplot", "-c", script.string(), png, data.string() }, log, true, error);
    // A gnuplot that cannot be started is reported but returns 0, so a machine without it can
    // still finish a simulation successfully.
    if (pid < 0) {
        errors << "munch-squad: no plot drawn to " << png << ": gnuplot could not be started (" << error
               << "); Debian's package is gnuplot-nox\n";
        return 0;
    }
    const auto ended = ChildProcess::WaitWithin(pid, budget);
    // No exit status means that the wait ended first, either because the budget ran out or because
    // the run itself was asked to stop; only the former is gnuplot's doing and is reported here.
    if (!ended) {
        if (ChildProcess::StopAsked())
            return 1; // the run says why it stopped
        errors << "munch-squad: gnuplot was still drawing " << png << " after " << budget.count()
               << " s and was stopped; the plot is not drawn\n";
        return 1;
    }
    if (*ended != 0) {
        // gnuplot names the faults itself; its first line says enough.
        std::istringstream lines(GameLog::Read(log));
        std::string first;
        // Passes over blank lines and those holding just the caret with which gnuplot points at
        // the faulty place.
        while (std::getline(lines, first) && first.find_first_not_of(" \t^") == std::string::npos) { }
        errors << "munch-squad: gnuplot could not draw " << png << (first.empty() ? "" : ": " + first) << '\n';
        return 1;
    }
    return 0;
}

} // namespace

std::vector<Simulator::Row> Summarise(const std::vector<Simulator::Run>& runs, const std::vector<HeadlessPlayer::Strategy>& strategies)
{
    std::size_t farthest = 0, wishes = 0;
    // The farthest counts are taken over all strategies together, so each strategy gets the same
    // set of rows and they can be compared line by line.
    for (const auto& run : runs) {
        farthest = std::max(farthest, run.megaMealSeconds.size());
        wishes = std::max(wishes, run.wishSeconds.size());
    }
    std::vector<Simulator::Row> rows;
    // Makes one row. The pointer to member picks the list to read, so Mega Meals and Wishes share
    // the same arithmetic; index is the place in that list, one less than the number shown.
    auto add = [&](HeadlessPlayer::Strategy strategy, int location, int wish, std::size_t index,
                   std::vector<double> Simulator::Run::*times) {
        // Counts the runs given, not the seeds asked for, so games left out earlier do not weigh
        // on the median.
        const auto seeds = static_cast<int>(std::count_if(runs.begin(), runs.end(), [&](const Simulator::Run& run) { return run.strategy == strategy; }));
        Simulator::Row row { strategy, location, wish, 0, seeds, {}, {}, {} };
        std::vector<double> found;
        for (const auto& run : runs)
            if (run.strategy == strategy && (run.*times).size() > index)
                found.push_back((run.*times)[index]);
        std::sort(found.begin(), found.end());
        row.reached = static_cast<int>(found.size());
        if (!found.empty())
            row.min = found.front();
        // The maximum exists only when every seed got there; otherwise the slowest is still
        // unknown and the spread ends in "not reached".
        if (row.reached == seeds && !found.empty())
            row.max = found.back();
        // Seeds not reached are later than any: the median is theirs when they are half or more.
        const auto n = static_cast<std::size_t>(seeds);
        // With 5 seeds and 3 times of 100, 200 and 300, the middle one is 300. With 4 seeds, 3
        // times give the mean of the second and third, while 2 give no median. With no seeds
        // nothing is found, so neither branch indexes the empty list.
        if (n % 2 == 1 && found.size() > n / 2)
            row.median = found[n / 2];
        else if (n % 2 == 0 && found.size() > n / 2)
            row.median = (found[n / 2 - 1] + found[n / 2]) / 2;
        rows.push_back(row);
    };
    for (auto strategy : strategies) {
        // With no runs at all this still gives location 1, shown as reached by 0/0.
        for (std::size_t location = 1; location <= farthest + 1; ++location)
            add(strategy, static_cast<int>(location), 0, location - 1, &Simulator::Run::megaMealSeconds);
        for (std::size_t wish = 1; wish <= wishes; ++wish)
            add(strategy, 0, static_cast<int>(wish), wish - 1, &Simulator::Run::wishSeconds);
    }
    return rows;
}

void PrintTable(const std::vector<Simulator::Row>& rows, double seconds, std::ostream& out)
{
    out << "Time to each location's Mega Meal and to each Wish, in game time (h:mm:ss) within " << Duration(seconds) << " of play\n";
    out << std::left << std::setw(10) << "strategy" << std::right << std::setw(9) << "location" << std::setw(9)
        << "reached" << std::setw(13) << "median"
        << "   spread (min - max)\n";
    for (const auto& row : rows) {
        std::string spread;
        // Without a minimum nobody got there, so the words are written once instead of at both
        // ends of the spread.
        if (!row.min)
            spread = "not reached";
        else
            spread = Duration(row.min) + " - " + Duration(row.max);
        out << std::left << std::setw(10) << HeadlessPlayer::StrategyName(row.strategy) << std::right << std::setw(9)
            << (row.wish ? "Wish " + std::to_string(row.wish) : std::to_string(row.location)) << std::setw(9) << (std::to_string(row.reached) + "/" + std::to_string(row.runs)) << std::setw(13)
            << Duration(row.median) << "   " << spread << '\n';
    }
}

// Either the location or the wish field is filled, not both: the row of Wish 2 has ",,2," after
// its strategy.
void WriteCsv(const std::vector<Simulator::Row>& rows, std::ostream& out)
{
    out << "strategy,location,wish,reached,runs,median_seconds,min_seconds,max_seconds\n";
    for (const auto& row : rows)
        out << HeadlessPlayer::StrategyName(row.strategy) << ',' << (row.wish ? "" : std::to_string(row.location)) << ','
            << (row.wish ? std::to_string(row.wish) : "") << ',' << row.reached << ',' << row.runs
            << ',' << Seconds(row.median) << ',' << Seconds(row.min) << ',' << Seconds(row.max) << '\n';
}

int Print(const std::vector<Simulator::Game>& games, const CommandLine& options, const fs::path& folder,
    std::ostream& out, std::ostream& errors)
{
    int status = 0;
    std::vector<Simulator::Run> runs;
    std::string stoppedOnes, crashedOnes;
    for (const auto& game : games) {
        const std::string seed = std::string(HeadlessPlayer::StrategyName(game.run.strategy)) + " seed " + std::to_string(game.run.seed);
        // Tested before the fault, so a game lands in one list only, and just those in neither
        // list count towards the figures.
        if (game.stopped)
            stoppedOnes += (stoppedOnes.empty() ? "" : ", ") + seed;
        else if (!game.fault.empty())
            crashedOnes += (crashedOnes.empty() ? "" : ", ") + seed + " (" + game.fault + ")";
        else
            runs.push_back(game.run);
    }
    // A game left out fails the run's status even though the table is still printed from the
    // others.
    if (!stoppedOnes.empty() || !crashedOnes.empty())
        status = 1;
    const auto rows = Summarise(runs, options.strategies);
    PrintTable(rows, options.seconds, out);
    if (!stoppedOnes.empty())
        out << "Left out, stopped after " << GameLog::Number(options.GameTimeout()) << " s of real time: " << stoppedOnes << '\n';
    if (!crashedOnes.empty())
        out << "Left out, the game crashed or failed: " << crashedOnes << '\n';
    if (!options.csv.empty()) {
        std::ofstream csv(options.csv, std::ios::binary | std::ios::trunc);
        WriteCsv(rows, csv);
        // Flushed so that a write error shows in the stream before it is tested.
        csv.flush();
        if (!csv) {
            errors << "munch-squad: cannot write " << options.csv << '\n';
            status = 1;
        }
    }
    // Drawing four lines takes gnuplot well under a second; one that hangs must not
    // hold the run, whose table is printed already. It gets a minute, or the games'
    // own --timeout when that is shorter.
    const std::chrono::seconds plotBudget(static_cast<long>(options.timeout > 0 ? std::min(60.0, std::ceil(options.timeout)) : 60));
    // Drawn last, when the table and the CSV are done. The budget is rounded up because the cast
    // drops fractions: a --timeout of 0.5 gives gnuplot 1 s rather than none.
    if (!options.plot.empty() && Plot(rows, options.strategies, options.plot, plotBudget, folder, errors) != 0)
        status = 1;
    return status;
}

} // namespace SimulationReport
