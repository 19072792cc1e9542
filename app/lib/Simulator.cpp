#include "app/lib/Simulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Simulator {
namespace {

// A stop asked of the run (Ctrl-C, a kill, a closed terminal): the games are stopped
// with it instead of playing on, unseen, for as long as their game time lasts.
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

struct StopSignals {
    static constexpr int Signals[] = { SIGINT, SIGTERM, SIGHUP };
    struct sigaction before[std::size(Signals)] {};
    StopSignals()
    {
        stopSignal = 0;
        struct sigaction on {};
        on.sa_handler = OnStopSignal;
        sigemptyset(&on.sa_mask);
        for (std::size_t i = 0; i < std::size(Signals); ++i) {
            ::sigaction(Signals[i], &on, &before[i]);
            // A signal ignored by whoever started us (a background job, nohup) stays ignored.
            if (before[i].sa_handler == SIG_IGN)
                ::sigaction(Signals[i], &before[i], nullptr);
        }
    }
    ~StopSignals()
    {
        for (std::size_t i = 0; i < std::size(Signals); ++i)
            ::sigaction(Signals[i], &before[i], nullptr);
    }
};

namespace fs = std::filesystem;

std::string Duration(std::optional<double> seconds)
{
    if (!seconds)
        return "not reached";
    const auto total = static_cast<long long>(*seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

std::string Seconds(std::optional<double> seconds)
{
    if (!seconds)
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", *seconds);
    return text;
}

std::string SelfPath()
{
    std::error_code error;
    auto path = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

// Starts `argv` with its standard output and errors into `log` (or thrown away); -1 when it cannot start.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& log, bool searchPath, std::string& error)
{
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const char* into = log.empty() ? "/dev/null" : log.c_str();
    posix_spawn_file_actions_addopen(&actions, 1, into, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int status = searchPath ? posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ)
                                  : posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0) {
        error = std::string(argv[0]) + ": " + std::strerror(status);
        return -1;
    }
    return pid;
}

// Waits for `pid` for at most `budget`, or until the run is asked to stop, then kills
// it. The exit status, -1 when it did not exit by itself, nullopt when it was killed.
std::optional<int> WaitWithin(pid_t pid, std::chrono::steady_clock::duration budget)
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (ended < 0 && errno != EINTR)
            return -1;
        if (stopSignal || std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string SignalName(int signal)
{
    const char* name = ::sigabbrev_np(signal);
    return (name ? "SIG" + std::string(name) + " (" : "(") + std::to_string(signal) + ")";
}

// The log's last line, without its line end.
std::string LastLine(const std::string& log)
{
    const auto end = log.find_last_not_of('\n');
    if (end == std::string::npos)
        return "";
    const auto before = log.rfind('\n', end);
    const auto start = before == std::string::npos ? 0 : before + 1;
    return log.substr(start, end + 1 - start);
}

// A headless game prints its state as one line of JSON as it ends: a log without the
// whole line was cut short (a full disk, a file size limit), and its times may miss
// the last Mega Meals.
bool HasFinalState(const std::string& log)
{
    std::istringstream lines(log);
    std::string line;
    bool found = false;
    while (std::getline(lines, line))
        found = found || (line.rfind("{\"meal\":", 0) == 0 && line.back() == '}');
    return found;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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

std::string Number(double value)
{
    std::ostringstream text;
    text << std::setprecision(17) << value;
    return text.str();
}

// Draws the medians with gnuplot: its script and data in temporary files, the file
// names passed as its arguments, so no name is ever read as a command.
int Plot(const std::vector<Row>& rows, const std::vector<HeadlessPlayer::Strategy>& strategies, const std::string& png,
    std::chrono::seconds budget, const fs::path& folder, std::ostream& errors)
{
    const auto data = folder / "plot.dat";
    const auto script = folder / "plot.gp";
    {
        std::ofstream out(data);
        for (auto strategy : strategies) {
            out << "# " << HeadlessPlayer::StrategyName(strategy) << '\n';
            bool any = false;
            for (const auto& row : rows)
                if (row.strategy == strategy && row.wish == 0 && row.median) {
                    out << row.location << ' ' << Number(*row.median / 3600) << '\n';
                    any = true;
                }
            // gnuplot refuses a block with no point in it.
            if (!any)
                out << "0 NaN\n";
            out << "\n\n";
        }
        std::ofstream gp(script);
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
    const pid_t pid = Spawn({ "gnuplot", "-c", script.string(), png, data.string() }, log, true, error);
    if (pid < 0) {
        errors << "munch-squad: no plot drawn to " << png << ": gnuplot could not be started (" << error
               << "); Debian's package is gnuplot-nox\n";
        return 0;
    }
    const auto ended = WaitWithin(pid, budget);
    if (!ended) {
        if (stopSignal)
            return 1; // the run says why it stopped
        errors << "munch-squad: gnuplot was still drawing " << png << " after " << budget.count()
               << " s and was stopped; the plot is not drawn\n";
        return 1;
    }
    if (*ended != 0) {
        // gnuplot names the faults itself; its first line says enough.
        std::istringstream lines(ReadFile(log));
        std::string first;
        while (std::getline(lines, first) && first.find_first_not_of(" \t^") == std::string::npos) { }
        errors << "munch-squad: gnuplot could not draw " << png << (first.empty() ? "" : ": " + first) << '\n';
        return 1;
    }
    return 0;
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

std::vector<Row> Summarise(const std::vector<Run>& runs, const std::vector<HeadlessPlayer::Strategy>& strategies)
{
    std::size_t farthest = 0, wishes = 0;
    for (const auto& run : runs) {
        farthest = std::max(farthest, run.megaMealSeconds.size());
        wishes = std::max(wishes, run.wishSeconds.size());
    }
    std::vector<Row> rows;
    auto add = [&](HeadlessPlayer::Strategy strategy, int location, int wish, std::size_t index,
                   std::vector<double> Run::*times) {
        const auto seeds = static_cast<int>(std::count_if(runs.begin(), runs.end(), [&](const Run& run) { return run.strategy == strategy; }));
        Row row { strategy, location, wish, 0, seeds, {}, {}, {} };
        std::vector<double> found;
        for (const auto& run : runs)
            if (run.strategy == strategy && (run.*times).size() > index)
                found.push_back((run.*times)[index]);
        std::sort(found.begin(), found.end());
        row.reached = static_cast<int>(found.size());
        if (!found.empty())
            row.min = found.front();
        if (row.reached == seeds && !found.empty())
            row.max = found.back();
        // Seeds not reached are later than any: the median is theirs when they are half or more.
        const auto n = static_cast<std::size_t>(seeds);
        if (n % 2 == 1 && found.size() > n / 2)
            row.median = found[n / 2];
        else if (n % 2 == 0 && found.size() > n / 2)
            row.median = (found[n / 2 - 1] + found[n / 2]) / 2;
        rows.push_back(row);
    };
    for (auto strategy : strategies) {
        for (std::size_t location = 1; location <= farthest + 1; ++location)
            add(strategy, static_cast<int>(location), 0, location - 1, &Run::megaMealSeconds);
        for (std::size_t wish = 1; wish <= wishes; ++wish)
            add(strategy, 0, static_cast<int>(wish), wish - 1, &Run::wishSeconds);
    }
    return rows;
}

void PrintTable(const std::vector<Row>& rows, double seconds, std::ostream& out)
{
    out << "Time to each location's Mega Meal and to each Wish, in game time (h:mm:ss) within " << Duration(seconds) << " of play\n";
    out << std::left << std::setw(10) << "strategy" << std::right << std::setw(9) << "location" << std::setw(9)
        << "reached" << std::setw(13) << "median" << "   spread (min - max)\n";
    for (const auto& row : rows) {
        std::string spread;
        if (!row.min)
            spread = "not reached";
        else
            spread = Duration(row.min) + " - " + Duration(row.max);
        out << std::left << std::setw(10) << HeadlessPlayer::StrategyName(row.strategy) << std::right << std::setw(9)
            << (row.wish ? "Wish " + std::to_string(row.wish) : std::to_string(row.location)) << std::setw(9) << (std::to_string(row.reached) + "/" + std::to_string(row.runs)) << std::setw(13)
            << Duration(row.median) << "   " << spread << '\n';
    }
}

void WriteCsv(const std::vector<Row>& rows, std::ostream& out)
{
    out << "strategy,location,wish,reached,runs,median_seconds,min_seconds,max_seconds\n";
    for (const auto& row : rows)
        out << HeadlessPlayer::StrategyName(row.strategy) << ',' << (row.wish ? "" : std::to_string(row.location)) << ','
            << (row.wish ? std::to_string(row.wish) : "") << ',' << row.reached << ',' << row.runs
            << ',' << Seconds(row.median) << ',' << Seconds(row.min) << ',' << Seconds(row.max) << '\n';
}

int Simulate(const CommandLine& options, std::ostream& out, std::ostream& errors)
{
    const std::string self = SelfPath();
    if (self.empty()) {
        errors << "munch-squad: cannot find this program to run its games\n";
        return 1;
    }
    std::error_code fault;
    std::string pattern = (fs::temp_directory_path(fault) / "munch-simulate-XXXXXX").string();
    if (fault || !::mkdtemp(pattern.data())) {
        errors << "munch-squad: cannot make a temporary folder for the games\n";
        return 1;
    }
    const fs::path folder = pattern;
    struct Cleanup {
        fs::path folder;
        ~Cleanup()
        {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } cleanup { folder };
    // SIGCHLD ignored by whoever started us is ignored here too, and then the system
    // reaps every game as it ends: no exit status to wait for, no times, a table of
    // "not reached" and a success. The games are waited for with the default action.
    struct ChildSignal {
        struct sigaction before {};
        ChildSignal()
        {
            struct sigaction plain {};
            plain.sa_handler = SIG_DFL;
            sigemptyset(&plain.sa_mask);
            ::sigaction(SIGCHLD, &plain, &before);
        }
        ~ChildSignal() { ::sigaction(SIGCHLD, &before, nullptr); }
    } childSignal;
    const StopSignals stopSignals;

    struct Game {
        Run run;
        fs::path data;
        pid_t pid = -1;
        std::chrono::steady_clock::time_point deadline;
        bool stopped = false; // killed at its deadline: left out of the table
        std::string fault;    // how it ended, when it crashed or failed: left out of the table too
    };
    std::vector<Game> games;
    for (auto strategy : options.strategies)
        for (int s = 0; s < options.seeds; ++s)
            games.push_back({ { strategy, options.seed + static_cast<std::uint64_t>(s), {}, {} }, {}, -1, {}, false, {} });
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t jobs = options.jobs > 0 ? static_cast<std::size_t>(options.jobs) : cores;
    const double timeout = options.GameTimeout();
    const auto budget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(timeout));

    char taps[32], seconds[32];
    std::snprintf(taps, sizeof taps, "%.17g", options.tapsPerSecond);
    std::snprintf(seconds, sizeof seconds, "%.17g", options.seconds);
    const std::string start = DateText(*options.start);

    int status = 0;
    bool failed = false; // a game could not start: no table
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    auto finish = [&](pid_t pid, int raw) {
        auto it = running.find(pid);
        if (it == running.end())
            return;
        auto& game = games[it->second];
        running.erase(it);
        const std::string name = "the game of seed " + std::to_string(game.run.seed) + " (" + HeadlessPlayer::StrategyName(game.run.strategy) + ")";
        const std::string log = ReadFile(game.data / "log.txt");
        // A game that ended by itself just as its deadline passed was not stopped.
        if (game.stopped && WIFEXITED(raw))
            game.stopped = false;
        if (game.stopped) {
            // Its times so far are true, but the locations after them are unknown, not
            // unreached: the game counts for none of them.
            errors << "munch-squad: " << name << " ran past its budget of " << Number(timeout)
                   << " s of real time and was stopped; it is left out of the table\n";
            status = 1;
        } else if (WIFSIGNALED(raw)) {
            game.fault = "signal " + SignalName(WTERMSIG(raw));
            errors << "munch-squad: " << name << " was killed by " << game.fault << "; it is left out of the table\n";
        } else if (WEXITSTATUS(raw) != 0) {
            const std::string code = std::to_string(WEXITSTATUS(raw));
            game.fault = "exit status " + code;
            const std::string last = LastLine(log);
            errors << "munch-squad: " << name << " exited with status " << code << (last.empty() ? "" : " (" + last + ")")
                   << "; it is left out of the table\n";
        } else if (!HasFinalState(log)) {
            game.fault = "no final state";
            errors << "munch-squad: " << name << " exited with status 0 but its log ends without its final state; it is left out of the table\n";
        } else {
            ParseLog(log, game.run);
        }
        if (!game.fault.empty())
            status = 1;
        std::error_code ignored;
        fs::remove_all(game.data, ignored);
    };
    // Reaps the games that have ended and stops those past their deadline; false once
    // there is no game left to wait for.
    auto poll = [&] {
        int raw = 0;
        const pid_t pid = ::waitpid(-1, &raw, WNOHANG);
        if (pid > 0) {
            finish(pid, raw);
            return true;
        }
        if (pid < 0 && errno != EINTR)
            return false;
        const auto now = std::chrono::steady_clock::now();
        for (const auto& [id, index] : running) {
            auto& game = games[index];
            if (!game.stopped && now >= game.deadline) {
                ::kill(id, SIGKILL);
                game.stopped = true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return true;
    };
    while (next < games.size() || !running.empty()) {
        if (const int signal = stopSignal) {
            for (const auto& [pid, index] : running) {
                ::kill(pid, SIGKILL);
                int raw = 0;
                while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) { }
            }
            errors << "munch-squad: stopped by " << SignalName(signal) << "; the games still running ("
                   << running.size() << ") were stopped and no table is printed\n";
            return 128 + signal;
        }
        if (next < games.size() && running.size() < jobs && !failed) {
            auto& game = games[next];
            game.data = folder / ("game-" + std::to_string(next));
            fs::create_directories(game.data, fault);
            std::vector<std::string> argv { self, "--headless", "--seconds", seconds, "--taps", taps, "--seed",
                std::to_string(game.run.seed), "--start", start, "--data", game.data.string(), "--strategy",
                HeadlessPlayer::StrategyName(game.run.strategy), "--verbose" }; // the plain lines carry the times
            if (options.boosts)
                argv.push_back("--boosts");
            std::string error;
            game.pid = fault ? -1 : Spawn(argv, (game.data / "log.txt").string(), false, error);
            if (game.pid < 0) {
                errors << "munch-squad: cannot start a game: " << (fault ? fault.message() : error) << '\n';
                status = 1;
                failed = true;
            } else {
                game.deadline = std::chrono::steady_clock::now() + budget;
                running[game.pid] = next;
            }
            ++next;
            continue;
        }
        if (running.empty() || !poll())
            break;
    }
    // A game that could not start leaves the run unfinished; one that crashed or was
    // stopped at its deadline only leaves its seed out, and the table says so.
    if (failed)
        return status;

    std::vector<Run> runs;
    std::string stoppedOnes, crashedOnes;
    for (const auto& game : games) {
        const std::string seed = std::string(HeadlessPlayer::StrategyName(game.run.strategy)) + " seed " + std::to_string(game.run.seed);
        if (game.stopped)
            stoppedOnes += (stoppedOnes.empty() ? "" : ", ") + seed;
        else if (!game.fault.empty())
            crashedOnes += (crashedOnes.empty() ? "" : ", ") + seed + " (" + game.fault + ")";
        else
            runs.push_back(game.run);
    }
    const auto rows = Summarise(runs, options.strategies);
    PrintTable(rows, options.seconds, out);
    if (!stoppedOnes.empty())
        out << "Left out, stopped after " << Number(timeout) << " s of real time: " << stoppedOnes << '\n';
    if (!crashedOnes.empty())
        out << "Left out, the game crashed or failed: " << crashedOnes << '\n';
    if (!options.csv.empty()) {
        std::ofstream csv(options.csv, std::ios::binary | std::ios::trunc);
        WriteCsv(rows, csv);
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
    if (!options.plot.empty() && Plot(rows, options.strategies, options.plot, plotBudget, folder, errors) != 0)
        status = 1;
    if (const int signal = stopSignal) {
        errors << "munch-squad: stopped by " << SignalName(signal) << " after the table was printed\n";
        return 128 + signal;
    }
    return status;
}

} // namespace Simulator
