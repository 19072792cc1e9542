/*
 * Turns the program's arguments into a checked CommandLine and computes how much real time a
 * simulated game gets. Parse walks the arguments once, handing each value to a small reader for
 * numbers, screen sizes, dates or strategy names, and fills a local result. Rules that join
 * several options wait until the walk is over, so the order of the options does not matter to
 * them. The readers report failure by their return value and Parse words the message, which stops
 * at the first problem found.
 */
#include "app/lib/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

// Comes to 2592000 seconds, the figure the --seconds message prints from this constant.
constexpr double MaxSeconds = 30 * 24 * 3600.0; // a month of play
// A tap takes two frames (down, then up), so 30 a second is what 60 frames allow.
constexpr double MaxTapsPerSecond = 30;
// The longest a headless start-up may take, and the closing frame, in game time.
constexpr double StartUpSeconds = 11;
// A simulated game's budget of real time: a minute, and a second for every 20 of game
// time. A headless game plays hundreds of times faster than real time even on a busy
// machine, so one that needs longer is stuck, not slow.
constexpr double TimeoutBaseSeconds = 60, GameSecondsPerTimeoutSecond = 20;
// Caps both a given --timeout and the budget GameTimeout derives. The --timeout message and Usage
// spell out 86400 by hand, so a new value must be changed there too.
constexpr double MaxTimeoutSeconds = 24 * 3600.0;

// Accepts text only if the whole of it is one finite number. from_chars ignores the locale and
// skips no leading spaces, the end check refuses leftovers such as "10s", and isfinite refuses
// "inf" and "nan", which from_chars reads happily. `out` may already be written when this returns
// false, so callers must drop it then.
bool ParseNumber(const std::string& text, double& out)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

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

// "1080x2400": a screen's width and height in pixels, each from MinScreenSide to MaxScreenSide.
constexpr int MinScreenSide = 100, MaxScreenSide = 4096;
bool ParseScreenSize(const std::string& text, int& width, int& height)
{
    // Splitting at the first 'x' is enough: in "1080x24x00" the second part is "24x00", which
    // ParseUnsigned refuses, and a missing side is empty text, refused as well.
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    std::uint64_t w = 0, h = 0;
    if (!ParseUnsigned(text.substr(0, x), w) || !ParseUnsigned(text.substr(x + 1), h))
        return false;
    // The range is checked on the 64-bit values, before the casts to int, so a huge number cannot
    // shrink into a valid side.
    if (w < MinScreenSide || w > MaxScreenSide || h < MinScreenSide || h > MaxScreenSide)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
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

const char* CommandLine::Usage()
{
    // Adjacent literals join into one string. The ranges and defaults in it are written by hand,
    // so they must follow the constants above and the defaults in CommandLine.
    return "usage: munch-squad [--data DIR] [--debug] [--verbose]\n"
           "       munch-squad --headless [--seconds N] [--taps K] [--seed S] [--start YYYY-MM-DDTHH:MM:SS]\n"
           "                   [--data DIR] [--screenshot FILE.png] [--no-json] [--boosts] [--size WxH] [--verbose]\n"
           "  --headless        play without a window, at 60 fixed frames a second\n"
           "  --seconds N       seconds of game time to play (default 120)\n"
           "  --taps K          automatic taps on the meal per second, 0 to 30 (default 10)\n"
           "  --seed S          the random seed (default 1)\n"
           "  --start DATE      the local date and time the run starts at (default now)\n"
           "  --data DIR        the folder of the save file (default the player's data folder)\n"
           "  --screenshot FILE write the last frame as a PNG\n"
           "  --no-json         do not print the final state\n"
           "  --boosts          start boosts: with a video when one is offered, else with Jewels\n"
           "  --size WxH        the screen's size in pixels, 100 to 4096 each (default 1080x1920)\n"
           "  --debug           the developer panel: a DEBUG button on the screen, and F12 in the window\n"
           "  --verbose         every line of the debug log on standard error, not only warnings\n"
           "  --strategy S      what the player buys: cheapest, best-bps, bite or pets (default cheapest)\n"
           "       munch-squad --simulate [--seconds N] [--taps K] [--seed S] [--seeds N] [--start DATE]\n"
           "                   [--strategy S,S,...] [--boosts] [--jobs N] [--timeout N] [--csv FILE]\n"
           "                   [--plot FILE.png]\n"
           "  --simulate        play N seeds of each strategy headless, in parallel, and print the time\n"
           "                    to each location's Mega Meal (default 3600 s of play, start 2026-01-05T10:00:00)\n"
           "  --seeds N         seeds per strategy, 1 to 1000 (default 10)\n"
           "  --jobs N          games at once, 1 to 256 (default one per core)\n"
           "  --timeout N       real seconds a game may take, 1 to 86400, before it is stopped and left\n"
           "                    out of the table (default 60 plus one for every 20 s of game time);\n"
           "                    gnuplot may take as long, 60 at most\n"
           "  --csv FILE        write the table as CSV\n"
           "  --plot FILE       draw the table as a PNG with gnuplot, when it is installed\n";
}

double CommandLine::GameTimeout() const
{
    // A timeout of 0 means none was given, which cannot clash with a real one because Parse
    // demands at least 1. By default 3600 s of play gets 60 + 3600 / 20 = 240 s; the cap takes
    // over from 1726800 s of play.
    return timeout > 0 ? timeout : std::min(MaxTimeoutSeconds, TimeoutBaseSeconds + seconds / GameSecondsPerTimeoutSecond);
}

// `args` must not include the program's name, since a word that is no option is refused. When a
// single-valued option is repeated, the last one wins.
bool CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error)
{
    // Everything is collected here and moved to `out` at the very end, so a failed parse leaves
    // the caller's object as it was.
    CommandLine result;
    // Set by options that a window run has no use for. headlessOption keeps the last such option
    // for the error message, and simulateOnly does the same for simulation options, where empty
    // means none was seen.
    bool headlessOnly = false;
    std::string headlessOption;
    std::string simulateOnly;
    bool strategyList = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option;
        // `arg` still refers to the option's name. Empty values are refused because an empty
        // dataFolder, screenshot, csv or plot means "not given".
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            result.help = true;
        } else if (arg == "--headless") {
            result.headless = true;
        } else if (arg == "--seconds") {
            if (!value(v))
                return false;
            // Lets a simulation tell a typed --seconds 120 from the default 120, which it
            // replaces.
            result.secondsGiven = true;
            if (!ParseNumber(v, result.seconds) || result.seconds < 0 || result.seconds > MaxSeconds) {
                error = "--seconds must be a number of seconds from 0 to " + std::to_string(static_cast<long>(MaxSeconds)) + ", not '" + v + "'";
                return false;
            }
            headlessOnly = true;
            headlessOption = arg;
        } else if (arg == "--taps") {
            if (!value(v))
                return false;
            if (!ParseNumber(v, result.tapsPerSecond) || result.tapsPerSecond < 0 || result.tapsPerSecond > MaxTapsPerSecond) {
                error = "--taps must be a number of taps a second from 0 to 30, not '" + v + "'";
                return false;
            }
            headlessOnly = true;
            headlessOption = arg;
        } else if (arg == "--seed") {
            if (!value(v))
                return false;
            if (!ParseUnsigned(v, result.seed)) {
                error = "--seed must be a whole number from 0 to 18446744073709551615, not '" + v + "'";
                return false;
            }
            // A window run without --seed seeds itself from the system clock, while a headless run
            // uses the default 1.
            result.seedGiven = true;
        } else if (arg == "--start") {
            if (!value(v))
                return false;
            result.start = ParseLocalDateTime(v);
            if (!result.start) {
                error = "--start must be a local date and time such as 2026-12-23T08:30:00, not '" + v + "'";
                return false;
            }
        } else if (arg == "--data") {
            if (!value(result.dataFolder))
                return false;
        } else if (arg == "--screenshot") {
            if (!value(result.screenshot))
                return false;
            headlessOnly = true;
            headlessOption = arg;
        } else if (arg == "--no-json") {
            result.json = false;
        } else if (arg == "--size") {
            if (!value(v))
                return false;
            if (!ParseScreenSize(v, result.screenWidth, result.screenHeight)) {
                error = "--size must be a width and height in pixels such as 1080x2400, each from 100 to 4096, not '" + v + "'";
                return false;
            }
            headlessOnly = true;
            headlessOption = arg;
        } else if (arg == "--debug") {
            result.debug = true;
        } else if (arg == "--simulate") {
            result.simulate = true;
        } else if (arg == "--strategy") {
            if (!value(v))
                return false;
            // Drops the default, or an earlier --strategy, so the list holds just what this option
            // names. The loop either adds a name or fails, so the list ends up non-empty, as
            // RunHeadless needs when it takes front().
            result.strategies.clear();
            std::size_t from = 0;
            while (true) {
                const auto comma = v.find(',', from);
                // For "bite,pets" the first pass takes "bite" and moves from to 5, and the second
                // finds no comma and takes the rest. A trailing comma leaves an empty name, which
                // matches no strategy and is refused.
                const auto name = v.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
                auto strategy = HeadlessPlayer::StrategyNamed(name);
                if (!strategy) {
                    error = "--strategy must be cheapest, best-bps, bite or pets (a list with commas to simulate), not '" + v + "'";
                    return false;
                }
                // A repeated name is kept once, so "bite,bite" counts as a single strategy and is
                // fine for a headless run.
                if (std::find(result.strategies.begin(), result.strategies.end(), *strategy) == result.strategies.end())
                    result.strategies.push_back(*strategy);
                if (comma == std::string::npos)
                    break;
                from = comma + 1;
            }
            strategyList = result.strategies.size() > 1;
            headlessOnly = true;
            headlessOption = arg;
        } else if (arg == "--seeds" || arg == "--jobs") {
            if (!value(v))
                return false;
            std::uint64_t n = 0;
            const std::uint64_t most = arg == "--seeds" ? 1000 : 256;
            // Zero is refused for --jobs because a stored 0 means one game per core. The upper
            // bound also makes the cast to int below exact.
            if (!ParseUnsigned(v, n) || n < 1 || n > most) {
                error = arg + " must be a whole number from 1 to " + std::to_string(most) + ", not '" + v + "'";
                return false;
            }
            (arg == "--seeds" ? result.seeds : result.jobs) = static_cast<int>(n);
            simulateOnly = arg;
        } else if (arg == "--timeout") {
            if (!value(v))
                return false;
            if (!ParseNumber(v, result.timeout) || result.timeout < 1 || result.timeout > MaxTimeoutSeconds) {
                error = "--timeout must be a number of seconds from 1 to 86400, not '" + v + "'";
                return false;
            }
            simulateOnly = arg;
        } else if (arg == "--csv" || arg == "--plot") {
            if (!value(arg == "--csv" ? result.csv : result.plot))
                return false;
            simulateOnly = arg;
        } else if (arg == "--boosts") {
            result.boosts = true;
            headlessOnly = true;
            headlessOption = arg;
        } else if (arg == "--verbose") {
            result.verbose = true;
        } else {
            error = "unknown option '" + arg + "' (see --help)";
            return false;
        }
    }
    if (result.simulate && result.headless) {
        error = "--simulate and --headless cannot be asked for together";
        return false;
    }
    if (!simulateOnly.empty() && !result.simulate) {
        error = simulateOnly + " is for simulations: add --simulate";
        return false;
    }
    if (result.simulate) {
        // These options are recognised by their values differing from the defaults, which works
        // because value() refuses empty text and a given width is at least 100.
        if (!result.dataFolder.empty() || !result.screenshot.empty() || !result.json || result.screenWidth != 0) {
            error = "a simulation keeps its games in temporary folders: --data, --screenshot, --size and --no-json are for headless runs";
            return false;
        }
        if (!result.secondsGiven)
            result.seconds = 3600;
        // A simulation is the same on every machine and every day.
        if (!result.start)
            result.start = ParseLocalDateTime("2026-01-05T10:00:00");
        // Options such as --seconds, --taps and --boosts also apply to simulated games, so the
        // demand for --headless below must not fire.
        headlessOnly = false;
    }
    // Comes before the general headless check, so a list given without --headless gets the message
    // about lists.
    if (strategyList && !result.simulate) {
        error = "--strategy takes one strategy for a headless run; a list is for --simulate";
        return false;
    }
    if (headlessOnly && !result.headless) {
        error = headlessOption + " is for headless runs: add --headless";
        return false;
    }
    // Every save stores the date of its moment; one past the last date the save
    // format holds could not be read back, and the next start would lose the player.
    // A headless run's clock moves with its frames, the start-up's included.
    if (result.start) {
        // The 11 extra seconds cover the 600 start-up frames RunHeadless allows, 10 s at 60 a
        // second, and its closing frame; raising that limit means raising StartUpSeconds. The
        // default 120 s therefore needs 131 s before the last date. A window run counts as 0.
        const double played = result.headless || result.simulate ? result.seconds + StartUpSeconds : 0;
        // The subtraction is done in whole ticks first, because tick counts this large would lose
        // precision as doubles.
        const double left = static_cast<double>(engine::DateTime::MaxTicks - result.start->ticks) / engine::DateTime::TicksPerSecond;
        if (played > left) {
            error = "--start is too late: the run would end after 9999-12-31T23:59:59, the last date a save can hold";
            return false;
        }
    }
    out = std::move(result);
    return true;
}
