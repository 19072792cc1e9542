#include "app/lib/Simulator.h"

#include "app/lib/ChildProcess.h"
#include "app/lib/GameLog.h"
#include "app/lib/GamePool.h"
#include "app/lib/ResultsFile.h"
#include "app/lib/SimulationReport.h"
#include "app/lib/TemporaryFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace Simulator {
namespace {

namespace fs = std::filesystem;

std::string SelfPath()
{
    std::error_code error;
    auto path = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string DateText(const engine::DateTime& date)
{
    // Each game is told the start in the form --start reads back: days since
    // 0001-01-01 to a civil date (days since 0000-03-01 for the usual era sums).
    const std::int64_t days = date.ticks / engine::DateTime::TicksPerDay;
    const std::int64_t secondOfDay = date.ticks % engine::DateTime::TicksPerDay / engine::DateTime::TicksPerSecond;
    const std::int64_t z = days - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2)
        y += 1;
    const std::int64_t millis = date.ticks % engine::DateTime::TicksPerSecond / engine::DateTime::TicksPerMillisecond;
    char text[96];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%03lld", static_cast<long long>(y),
        static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(secondOfDay / 3600),
        static_cast<long long>(secondOfDay / 60 % 60), static_cast<long long>(secondOfDay % 60), static_cast<long long>(millis));
    return text;
}

} // namespace

void ParseLog(const std::string& log, Run& run)
{
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        int number = 0;
        double seconds = 0;
        // The line as the log writes it, after its level ("info: ").
        const auto at = line.find("Headless: ");
        if (at == std::string::npos)
            continue;
        const char* text = line.c_str() + at;
        if (std::sscanf(text, "Headless: Mega Meal of location %d eaten after %lf s", &number, &seconds) == 2
            && number == static_cast<int>(run.megaMealSeconds.size()) + 1)
            run.megaMealSeconds.push_back(seconds);
        else if (std::sscanf(text, "Headless: Wish %d made after %lf s", &number, &seconds) == 2
            && number == static_cast<int>(run.wishSeconds.size()) + 1)
            run.wishSeconds.push_back(seconds);
    }
}

std::vector<std::string> GameOptions(const CommandLine& options)
{
    char taps[32], seconds[32];
    std::snprintf(taps, sizeof taps, "%.17g", options.tapsPerSecond);
    std::snprintf(seconds, sizeof seconds, "%.17g", options.seconds);
    std::vector<std::string> argv { "--seconds", seconds, "--taps", taps, "--start", DateText(*options.start) };
    if (options.boosts)
        argv.push_back("--boosts");
    return argv;
}

std::vector<Game> Grid(const CommandLine& options)
{
    std::vector<Game> games;
    for (auto strategy : options.strategies)
        for (int s = 0; s < options.seeds; ++s)
            games.push_back({ { strategy, options.seed + static_cast<std::uint64_t>(s), {}, {} }, false, {} });
    return games;
}

std::vector<Game> Shard(std::vector<Game> games, const CommandLine& options)
{
    if (options.shards == 0)
        return games;
    // Every N-th game from the K-th: each slice gets its share of every strategy, as
    // the strategies play at different speeds.
    std::vector<Game> slice;
    for (std::size_t i = static_cast<std::size_t>(options.shard - 1); i < games.size(); i += static_cast<std::size_t>(options.shards))
        slice.push_back(std::move(games[i]));
    return slice;
}

std::vector<std::string> SweepOptions(const CommandLine& options)
{
    std::vector<std::string> argv = GameOptions(options);
    std::string strategies;
    for (auto strategy : options.strategies)
        strategies += (strategies.empty() ? "" : ",") + std::string(HeadlessPlayer::StrategyName(strategy));
    for (const std::string& arg : { std::string("--seed"), std::to_string(options.seed), std::string("--seeds"),
             std::to_string(options.seeds), std::string("--strategy"), strategies })
        argv.push_back(arg);
    if (options.timeout > 0) {
        argv.push_back("--timeout");
        argv.push_back(GameLog::Number(options.timeout));
    }
    return argv;
}

int Simulate(const CommandLine& options, std::ostream& out, std::ostream& errors)
{
    const std::string self = SelfPath();
    if (self.empty()) {
        errors << "munch-squad: cannot find this program to run its games\n";
        return 1;
    }
    TemporaryFolder folder;
    std::string error;
    // Every game saves after each meal, each save made durable on the disk: a hundred
    // waits for the disk in an hour of play, which games side by side share. The
    // folders are thrown away with the run, so they are kept in memory where they can be.
    if (!folder.Make("munch-simulate", error, true)) {
        errors << "munch-squad: " << error << " for the games\n";
        return 1;
    }
    const ChildProcess::Watch watch;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t jobs = options.jobs > 0 ? static_cast<std::size_t>(options.jobs) : cores;
    GamePool pool(self, folder.Path(), jobs, options.GameTimeout(), GameOptions(options));
    std::vector<Game> games = Shard(Grid(options), options);
    switch (pool.Play(games, errors)) {
    case GamePool::End::Stopped:
        return 128 + ChildProcess::StopAsked();
    // A game that could not start leaves the run unfinished; one that crashed or was
    // stopped at its deadline only leaves its seed out, and the table says so.
    case GamePool::End::CouldNotStart:
        return 1;
    case GamePool::End::Played:
        break;
    }
    // A shard's results hold its games as they ended, the faults too: a run that wrote
    // them all did its work (an engine that retries failed runs need not play it again),
    // and the merge names the games it leaves out.
    int status = 0;
    if (!options.results.empty()) {
        if (!ResultsFile::Write(options.results, games, options, error)) {
            errors << "munch-squad: " << error << '\n';
            status = 1;
        }
    } else {
        status = SimulationReport::Print(games, options, folder.Path(), out, errors);
    }
    if (const int signal = ChildProcess::StopAsked()) {
        errors << "munch-squad: stopped by " << ChildProcess::SignalName(signal) << " after the "
               << (options.results.empty() ? "table was printed\n" : "results were written\n");
        return 128 + signal;
    }
    return status;
}

} // namespace Simulator
