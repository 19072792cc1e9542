#include "app/lib/CommandLine.h"

#include "app/lib/CommandLineOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The longest a headless start-up may take, and the closing frame, in game time.
constexpr double StartUpSeconds = 11;
// A simulated game's budget of real time: a minute, and a second for every 20 of game
// time. A headless game plays hundreds of times faster than real time even on a busy
// machine, so one that needs longer is stuck, not slow.
constexpr double TimeoutBaseSeconds = 60, GameSecondsPerTimeoutSecond = 20;
// Caps both a given --timeout and the budget GameTimeout derives. The --timeout message and Usage
// spell out 86400 by hand, so a new value must be changed there too.
constexpr double MaxTimeoutSeconds = 24 * 3600.0;

// Reads decimal digits and nothing else: for an unsigned type from_chars takes no minus sign, so
// "-1" fails instead of wrapping round. 18446744073709551616, one past the largest value, fails
// through `ec`.
bool ParseUnsigned(const std::string& text, std::uint64_t& out)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Days from 0001-01-01 to the given date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int y, int m, int d)
{
    // Days before each month in a common year, indexed by month - 1, so m must already be known to
    // be 1 to 12.
    static const int before[] = { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334 };
    const int years = y - 1;
    // Counts the whole years before y with their leap days, then the days within y. For
    // 2026-01-05, years is 2025: 739125 + 506 - 20 + 5 + 0 + 4 = 739620.
    std::int64_t days = years * 365LL + years / 4 - years / 100 + years / 400 + before[m - 1] + (d - 1);
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The leap day of y itself counts from March on. 29 February needs no correction, since its
    // day number already includes it.
    if (leap && m > 2)
        days += 1;
    return days;
}

// The caller must have checked m, which indexes the table. February has 29 days in 2000 but 28 in
// 1900, as centuries are leap years only when 400 divides them.
int DaysInMonth(int y, int m)
{
    static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// Exactly YYYY-MM-DDTHH:MM:SS, or with .mmm after it: no signs, spaces or short fields,
// which the field reader below would let through.
bool HasDateShape(const std::string& text)
{
    // In the pattern 'd' stands for a digit, and any other character must match itself. The first
    // 19 characters are the form without milliseconds, the full 23 the form with them.
    static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd.ddd";
    if (text.size() != 19 && text.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // Indexing shape by i stays in range because the length test has left only 19 or 23
        // characters.
        if (shape[i] == 'd' ? !digit : text[i] != shape[i])
            return false;
    }
    return true;
}

} // namespace

std::optional<engine::DateTime> ParseLocalDateTime(const std::string& text)
{
    if (!HasDateShape(text))
        return std::nullopt;
    int y, mo, d, h, mi, s;
    int consumed = 0;
    // %n stores how many characters were read and does not count as a field, so success is 6, not
    // 7. After the shape check, consumed is 19.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6)
        return std::nullopt;
    int millis = 0;
    std::string rest = text.substr(static_cast<std::size_t>(consumed));
    if (!rest.empty()) {
        std::uint64_t ms = 0;
        // The three digits are the milliseconds as they stand: ".250" gives 250 and ".007" gives
        // 7.
        if (rest.size() != 4 || rest[0] != '.' || !ParseUnsigned(rest.substr(1), ms))
            return std::nullopt;
        millis = static_cast<int>(ms);
    }
    // The shape lets through dates such as 2026-02-30 or year 0000, which are refused here. The
    // month must be tested before the day, because DaysInMonth uses it as an index and || stops at
    // the first failure. A leap second, :60, is refused too.
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    // Ticks count from 0001-01-01T00:00:00. For 08:30:00 the time of day is (8 * 60 + 30) * 60 =
    // 30600 seconds; 60LL keeps that sum in 64 bits.
    std::int64_t ticks = DaysFromCivil(y, mo, d) * engine::DateTime::TicksPerDay
        + ((h * 60LL + mi) * 60 + s) * engine::DateTime::TicksPerSecond + millis * engine::DateTime::TicksPerMillisecond;
    return engine::DateTime { ticks, engine::DateTime::Kind::Local };
}

std::string CommandLine::Usage()
{
    using namespace CommandLineOptions;
    // Each kind of run with the options it takes, then every option once.
    const std::pair<unsigned, const char*> runs[] = { { Window, "" }, { Headless, "--headless" }, { Simulation, "--simulate" },
        { Merge, "--merge FILE..." }, { Replay, "--replay FILE" } };
    std::string text;
    constexpr std::size_t Width = 100;
    for (const auto& [mode, name] : runs) {
        std::string line = std::string(text.empty() ? "usage: " : "       ") + "munch-squad" + (*name ? " " : "") + name;
        for (const auto& option : All()) {
            if (!(option.modes & mode))
                continue;
            std::string item = std::string(" [") + option.name + (option.value ? std::string(" ") + option.value : "") + "]";
            if (line.size() + item.size() > Width) {
                text += line + '\n';
                line = std::string(18, ' ');
            }
            line += item;
        }
        text += line + '\n';
    }
    for (const auto& option : All()) {
        std::string head = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
        head.resize(std::max<std::size_t>(head.size() + 1, 20), ' ');
        const std::string help = WithRange(option, option.help);
        std::size_t from = 0;
        while (from <= help.size()) {
            const auto end = std::min(help.find('\n', from), help.size());
            text += head + help.substr(from, end - from) + '\n';
            head.assign(20, ' ');
            from = end + 1;
        }
    }
    return text;
}

double CommandLine::GameTimeout() const
{
    // A timeout of 0 means none was given, which cannot clash with a real one because Parse
    // demands at least 1. By default 3600 s of play gets 60 + 3600 / 20 = 240 s; the cap takes
    // over from 1726800 s of play.
    return timeout > 0 ? timeout : std::min(MaxTimeoutSeconds, TimeoutBaseSeconds + seconds / GameSecondsPerTimeoutSecond);
}

bool CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error)
{
    using namespace CommandLineOptions;
    CommandLine result;
    std::vector<const Option*> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Option* option = Named(args[i]);
        // --merge takes every file that follows it.
        if (!option && result.merge && args[i].rfind("-", 0) != 0) {
            result.mergeFiles.push_back(args[i]);
            continue;
        }
        if (!option) {
            error = "unknown option '" + args[i] + "' (see --help)";
            return false;
        }
        std::string value;
        if (option->value) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = std::string(option->name) + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (!option->read(*option, value, result)) {
            error = std::string(option->name) + " must be " + WithRange(*option, option->what) + ", not '" + value + "'";
            return false;
        }
        given.push_back(option);
    }
    const bool replay = !result.replay.empty();
    if (result.simulate + result.headless + result.merge + replay > 1) {
        error = "--simulate, --headless, --merge and --replay cannot be asked for together";
        return false;
    }
    const unsigned mode = result.simulate ? Simulation : result.headless ? Headless
        : result.merge                                                   ? Merge
        : replay                                                         ? Replay
                                                                         : Window;
    for (const Option* option : given) {
        if (option->modes == 0 || (option->modes & mode))
            continue;
        if (mode == Replay) {
            error = std::string(option->name) + " is not for --replay, which plays the game as it was recorded";
        } else if (option->modes == Replay) {
            error = std::string(option->name) + " is for replays: add --replay FILE";
        } else if (mode == Merge) {
            error = std::string(option->name) + " is not for --merge, which takes the sweep's options from its files";
        } else if (!(option->modes & Simulation)) {
            // The options of a single game, given to a simulation, all in one line.
            std::string names;
            for (const auto& other : All())
                if ((other.modes & Headless) && !(other.modes & Simulation))
                    names += std::string(names.empty() ? "" : ", ") + other.name;
            const auto last = names.rfind(", ");
            error = mode == Simulation ? "a simulation keeps its games in temporary folders: " + names.replace(last, 2, " and ") + " are for headless runs"
                                       : std::string(option->name) + " is for headless runs: add --headless";
        } else if (!(option->modes & Headless)) {
            error = std::string(option->name) + " is for simulations: add --simulate";
        } else {
            error = std::string(option->name) + " is for headless runs: add --headless";
        }
        return false;
    }
    if (result.at && result.screenshot.empty()) {
        error = "--at is the moment of the replay's --screenshot: add --screenshot";
        return false;
    }
    if (result.strategies.size() > 1 && !result.simulate) {
        error = "--strategy takes one strategy for a headless run; a list is for --simulate";
        return false;
    }
    if (result.simulate) {
        // A sweep compares what the player buys: every strategy, unless told which.
        if (std::find(given.begin(), given.end(), Named("--strategy")) == given.end())
            result.strategies = HeadlessPlayer::Strategies();
        if (!result.secondsGiven)
            result.seconds = 3600;
        const auto games = static_cast<int>(result.strategies.size()) * result.seeds;
        if (result.shards > games) {
            error = "--shard " + std::to_string(result.shard) + "/" + std::to_string(result.shards) + " has more slices than the sweep has games ("
                + std::to_string(games) + ")";
            return false;
        }
        if (!result.results.empty() && !(result.csv.empty() && result.plot.empty())) {
            error = "--results writes the games instead of the table: --csv and --plot are for the table, or for --merge";
            return false;
        }
        // A simulation is the same on every machine and every day.
        if (!result.start)
            result.start = ParseLocalDateTime("2026-01-05T10:00:00");
    }
    // Every save stores the date of its moment; one past the last date the save
    // format holds could not be read back, and the next start would lose the player.
    // A headless run's clock moves with its frames, the start-up's included.
    if (result.start) {
        const double played = result.headless || result.simulate ? result.seconds + StartUpSeconds : 0;
        const double left = static_cast<double>(engine::DateTime::MaxTicks - result.start->ticks) / engine::DateTime::TicksPerSecond;
        if (played > left) {
            error = "--start is too late: the run would end after 9999-12-31T23:59:59, the last date a save can hold";
            return false;
        }
    }
    out = std::move(result);
    return true;
}
