/*
 * Puts the results of a sweep's shards back together and prints the report of the whole sweep. The
 * lines of the named files are read into one list and must carry identical options. Those options
 * are parsed into a sweep, whose grid supplies one slot for each expected game. Results then go
 * into the slots by strategy and seed, so the report keeps the grid's order whatever order the
 * files came in. A refused file, an unknown game, a repeated game or an empty slot ends the run
 * with status 1 before the report starts.
 */
#include "app/lib/Merge.h"

#include "app/lib/ResultsFile.h"
#include "app/lib/SimulationReport.h"
#include "app/lib/Simulator.h"
#include "app/lib/TemporaryFolder.h"

#include <map>

namespace Merge {
namespace {

// "--seconds 600, not 3600; --boosts, not without": what one file's options change from another's.
std::string Differences(const std::vector<std::string>& these, const std::vector<std::string>& those)
{
    // A word counts as the value of the option before it unless it starts with "--". So "--seconds
    // 600 --boosts" becomes --seconds with "600" and --boosts with an empty value, and a name
    // given twice keeps its last value.
    auto named = [](const std::vector<std::string>& options) {
        std::map<std::string, std::string> values;
        for (std::size_t i = 0; i < options.size(); ++i) {
            const std::string& name = options[i];
            const bool valued = i + 1 < options.size() && options[i + 1].rfind("--", 0) != 0;
            values[name] = valued ? options[++i] : "";
        }
        return values;
    };
    const auto a = named(these), b = named(those);
    std::string text;
    auto add = [&](const std::string& name, const std::string& is, const std::string& was) {
        text += (text.empty() ? "" : "; ") + name + (is.empty() ? "" : " " + is) + ", not " + (was.empty() ? "without it" : was);
    };
    for (const auto& [name, value] : a)
        if (!b.count(name))
            add(name, value, "");
        else if (b.at(name) != value)
            add(name, value, b.at(name));
    // The loop above cannot see options that only the reference has, so they are added here as
    // "without --boosts".
    for (const auto& [name, value] : b)
        if (!a.count(name))
            text += (text.empty() ? "" : "; ") + std::string("without ") + name;
    return text;
}

std::string GameName(const Simulator::Run& run)
{
    return std::string(HeadlessPlayer::StrategyName(run.strategy)) + " seed " + std::to_string(run.seed);
}

} // namespace

int Run(const CommandLine& options, std::ostream& out, std::ostream& errors)
{
    // These two lists run in parallel: from[i] is the file that lines[i] was read from, which the
    // messages below rely on.
    std::vector<ResultsFile::Line> lines;
    std::vector<std::string> from; // each line's file
    for (const auto& path : options.mergeFiles) {
        std::string error;
        const std::size_t before = lines.size();
        if (!ResultsFile::Read(path, lines, error)) {
            errors << "munch-squad: " << error << '\n';
            return 1;
        }
        if (lines.size() == before) {
            errors << "munch-squad: " << path << " holds no games\n";
            return 1;
        }
        // resize fills only the new entries with this path. Three lines from a file A and then two
        // from B give A, A, A, B, B.
        from.resize(lines.size(), path);
    }
    // The sweep, as the first file's options say it, checked as the command line would check them.
    const auto& reference = lines.front().options;
    std::vector<std::string> args { "--simulate" };
    args.insert(args.end(), reference.begin(), reference.end());
    CommandLine sweep;
    std::string error;
    if (!CommandLine::Parse(args, sweep, error)) {
        errors << "munch-squad: " << from.front() << " line 1: its options are refused: " << error << '\n';
        return 1;
    }
    // The lists are compared word by word, order included. Past this loop, the first line's
    // options stand for each line read.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].options != reference) {
            errors << "munch-squad: " << from[i] << " was made with other options than " << from.front() << " ("
                   << Differences(lines[i].options, reference) << "); files of one sweep only can be merged\n";
            return 1;
        }
    // Where the output goes is this run's choice, so it comes from the merge's own command line.
    sweep.csv = options.csv;
    sweep.plot = options.plot;

    std::vector<Simulator::Game> games = Simulator::Grid(sweep);
    std::map<std::pair<HeadlessPlayer::Strategy, std::uint64_t>, std::size_t> index;
    for (std::size_t i = 0; i < games.size(); ++i)
        index[{ games[i].run.strategy, games[i].run.seed }] = i;
    // An empty string marks a slot that has no result yet; otherwise it names the file that filled
    // it.
    std::vector<std::string> filledBy(games.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& game = lines[i].game;
        const auto at = index.find({ game.run.strategy, game.run.seed });
        if (at == index.end()) {
            errors << "munch-squad: " << from[i] << ": " << GameName(game.run) << " is not a game of its sweep\n";
            return 1;
        }
        if (!filledBy[at->second].empty()) {
            const std::string where = filledBy[at->second] == from[i] ? "twice in " + from[i] : "in " + filledBy[at->second] + " and in " + from[i];
            errors << "munch-squad: " << GameName(game.run) << " is " << where << "; each game is merged once\n";
            return 1;
        }
        filledBy[at->second] = from[i];
        games[at->second] = game;
    }
    std::string missing;
    std::size_t count = 0;
    // The count goes up only for an empty slot, and it goes on past five while the names stop
    // there. With seven games missing, five are named and "and 2 more" follows.
    for (std::size_t i = 0; i < games.size(); ++i)
        if (filledBy[i].empty() && ++count <= 5)
            missing += (missing.empty() ? "" : ", ") + GameName(games[i].run);
    if (count > 0) {
        errors << "munch-squad: the files hold " << games.size() - count << " of the sweep's " << games.size()
               << " games; missing: " << missing << (count > 5 ? ", and " + std::to_string(count - 5) + " more" : "")
               << " (a shard's file not given?)\n";
        return 1;
    }
    TemporaryFolder folder;
    if (!folder.Make("munch-merge", error)) {
        errors << "munch-squad: " << error << '\n';
        return 1;
    }
    return SimulationReport::Print(games, sweep, folder.Path(), out, errors);
}

} // namespace Merge
