/*
 * Holds the command line's options as one table, each row pairing a name and the kinds of run it
 * fits with a function that reads its value into a CommandLine. CommandLine::Parse looks a word up
 * with Named and calls the row's reader; it checks the modes only after the last word, since the
 * option that chooses the run may come last. Usage prints the same rows, with WithRange writing a
 * row's own limits into its texts. A reader refuses a value by returning false, and Parse then
 * words the message and drops the half-filled result.
 */
#include "app/lib/CommandLineOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace CommandLineOptions {
namespace {

constexpr double MaxSeconds = 30 * 24 * 3600.0; // a month of play
// A tap takes two frames (down, then up), so 30 a second is what 60 frames allow.
constexpr double MaxTapsPerSecond = 30;
// The ceiling for a --timeout given by hand. CommandLine.cpp caps the default budget with a
// constant of its own, so a change here does not reach that one.
constexpr double MaxTimeoutSeconds = 24 * 3600.0;
constexpr int MinScreenSide = 100, MaxScreenSide = 4096;

// The whole text must be the number: "12s" stops from_chars before the end and is refused.
// from_chars also reads "inf" and "nan", which isfinite turns away; a NaN would otherwise pass the
// range test in ReadNumber, as it compares false with both limits.
bool ParseNumber(const std::string& text, double& out)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// For an unsigned type from_chars takes no sign, so "-1" is refused instead of wrapping round to a
// huge number. One past 18446744073709551615 fails with an out-of-range error.
bool ParseUnsigned(const std::string& text, std::uint64_t& out)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Both ends of the range are allowed, and `into` keeps its old value when the text is refused.
bool ReadNumber(const Option& option, const std::string& text, double& into)
{
    double value = 0;
    if (!ParseNumber(text, value) || value < option.min || value > option.max)
        return false;
    into = value;
    return true;
}

bool ReadWhole(const Option& option, const std::string& text, int& into)
{
    std::uint64_t value = 0;
    // The range is tested on the wide value, before the cast to int, so a number such as
    // 4294967297 is refused and cannot shrink to 1. This needs each row that reads a whole number
    // to have a maximum that fits an int.
    if (!ParseUnsigned(text, value) || static_cast<double>(value) < option.min || static_cast<double>(value) > option.max)
        return false;
    into = static_cast<int>(value);
    return true;
}

// "1080x2400": a screen's width and height in pixels, each within the option's range.
bool ReadScreenSize(const Option& option, const std::string& text, CommandLine& out)
{
    // Splits at the first 'x'. In "1080x2400x2" the height part is "2400x2", which ReadWhole
    // refuses; "x2400" leaves an empty width, refused too.
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    int width = 0, height = 0;
    if (!ReadWhole(option, text.substr(0, x), width) || !ReadWhole(option, text.substr(x + 1), height))
        return false;
    // Stored only once both sides have passed, so a bad height leaves the width unset as well.
    out.screenWidth = width;
    out.screenHeight = height;
    return true;
}

// "2/4": the second of four slices, each count within the option's range.
bool ReadShard(const Option& option, const std::string& text, CommandLine& out)
{
    const auto slash = text.find('/');
    if (slash == std::string::npos)
        return false;
    int k = 0, n = 0;
    // The row's minimum of 1 and this last test give 1 <= k <= n: "4/4" is taken, "5/4" and "0/4"
    // are not. Zero thus stays free to mean that no shard was asked for.
    if (!ReadWhole(option, text.substr(0, slash), k) || !ReadWhole(option, text.substr(slash + 1), n) || k > n)
        return false;
    out.shard = k;
    out.shards = n;
    return true;
}

// "cheapest,bite": each strategy once, in the order given.
bool ReadStrategies(const Option&, const std::string& text, CommandLine& out)
{
    // Drops the default strategy the CommandLine starts with; without this, "bite" would give
    // cheapest and bite.
    out.strategies.clear();
    std::size_t from = 0;
    while (true) {
        // For "bite,pets" the first comma is at 4, so the name is the 4 characters from 0 and the
        // next search starts at 5. No comma is found there, and "pets" runs to the end of the
        // text.
        const auto comma = text.find(',', from);
        const auto name = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        auto strategy = HeadlessPlayer::StrategyNamed(name);
        if (!strategy)
            return false;
        // A name given twice is kept once, at its first place, so "bite,pets,bite" makes two
        // strategies and a sweep does not play the same games again.
        if (std::find(out.strategies.begin(), out.strategies.end(), *strategy) == out.strategies.end())
            out.strategies.push_back(*strategy);
        if (comma == std::string::npos)
            return true;
        from = comma + 1;
    }
}

std::string Whole(double value)
{
    // std::to_string of a double would print 30 as "30.000000". The cast drops any fraction, so a
    // limit that is not whole would show wrongly in the help and in messages.
    return std::to_string(static_cast<long long>(value));
}

constexpr unsigned Played = Headless | Simulation;
constexpr unsigned Games = Window | Headless | Simulation;
// The options that choose what runs, taken with any other.
constexpr unsigned Chooser = 0;

// The order of the rows is their order in the help. Readers often return the assignment itself:
// `out.help = true` is true, and `!(out.json = false)` is true as well, so a switch is accepted
// whatever it sets. A minimum and maximum of 0 stand in rows whose reader ignores the range. A row
// with a placeholder makes Parse take the next word as its value, and one with a null placeholder
// takes none.
const Option Table[] = {
    { "--help", nullptr, Chooser, 0, 0, nullptr, "this text",
        [](const Option&, const std::string&, CommandLine& out) { return out.help = true; } },
    { "--headless", nullptr, Chooser, 0, 0, nullptr, "play without a window, at 60 fixed frames a second",
        [](const Option&, const std::string&, CommandLine& out) { return out.headless = true; } },
    { "--simulate", nullptr, Chooser, 0, 0, nullptr,
        "play N seeds of each strategy headless, in parallel, and print the time\n"
        "to each location's Mega Meal (default 3600 s of play, start 2026-01-05T10:00:00)",
        [](const Option&, const std::string&, CommandLine& out) { return out.simulate = true; } },
    { "--seconds", "N", Played, 0, MaxSeconds, "a number of seconds from {range}",
        "seconds of game time to play (default 120)",
        [](const Option& o, const std::string& v, CommandLine& out) { return (out.secondsGiven = true) && ReadNumber(o, v, out.seconds); } },
    { "--taps", "K", Played, 0, MaxTapsPerSecond, "a number of taps a second from {range}",
        "automatic taps on the meal per second, {range} (default 10)",
        [](const Option& o, const std::string& v, CommandLine& out) { return ReadNumber(o, v, out.tapsPerSecond); } },
    { "--seed", "S", Games, 0, 0, "a whole number from 0 to 18446744073709551615", "the random seed (default 1)",
        [](const Option&, const std::string& v, CommandLine& out) { return (out.seedGiven = ParseUnsigned(v, out.seed)); } },
    { "--start", "DATE", Games, 0, 0, "a local date and time such as 2026-12-23T08:30:00",
        "the local date and time the run starts at, YYYY-MM-DDTHH:MM:SS (default now)",
        [](const Option&, const std::string& v, CommandLine& out) { return (out.start = ParseLocalDateTime(v)).has_value(); } },
    { "--record", "FILE", Window | Headless, 0, 0, nullptr,
        "write the game played (its start, every input, its end) for --replay",
        [](const Option&, const std::string& v, CommandLine& out) { return !(out.record = v).empty(); } },
    { "--replay", "FILE", Chooser, 0, 0, nullptr,
        "play a recorded game again headless and check it ends in the same state and\n"
        "the same save bytes; with --screenshot, the last frame or the one --at says",
        [](const Option&, const std::string& v, CommandLine& out) { return !(out.replay = v).empty(); } },
    { "--at", "SECONDS", Replay, 0, MaxSeconds, "a number of seconds from {range}",
        "the moment of the replay --screenshot shows, in seconds from its start",
        [](const Option& o, const std::string& v, CommandLine& out) {
            // ReadNumber fills a plain double and `at` is an optional, hence the local. On a
            // refused value `at` is set to 0 all the same, which does not matter because Parse
            // then gives up its result.
            double seconds = 0;
            const bool read = ReadNumber(o, v, seconds);
            out.at = seconds;
            return read;
        } },
    { "--data", "DIR", Window | Headless | Replay, 0, 0, nullptr, "the folder of the save file (default the player's data folder)",
        [](const Option&, const std::string& v, CommandLine& out) { return !(out.dataFolder = v).empty(); } },
    { "--screenshot", "FILE", Headless | Replay, 0, 0, nullptr, "write the last frame as a PNG",
        [](const Option&, const std::string& v, CommandLine& out) { return !(out.screenshot = v).empty(); } },
    { "--size", "WxH", Headless, MinScreenSide, MaxScreenSide,
        "a width and height in pixels such as 1080x2400, each from {range}",
        "the screen's size in pixels, {range} each (default 1080x1920)", ReadScreenSize },
    { "--no-json", nullptr, Headless | Replay, 0, 0, nullptr, "do not print the final state",
        [](const Option&, const std::string&, CommandLine& out) { return !(out.json = false); } },
    { "--boosts", nullptr, Played, 0, 0, nullptr, "start boosts: with a video when one is offered, else with Jewels",
        [](const Option&, const std::string&, CommandLine& out) { return out.boosts = true; } },
    { "--strategy", "S", Played, 0, 0, "cheapest, best-bps, bite or pets (a list with commas to simulate)",
        "what the player buys: cheapest, best-bps, bite or pets (default cheapest);\n"
        "a simulation takes a list with commas (default every strategy)",
        ReadStrategies },
    { "--seeds", "N", Simulation, 1, 1000, "a whole number from {range}", "seeds per strategy, {range} (default 10)",
        [](const Option& o, const std::string& v, CommandLine& out) { return ReadWhole(o, v, out.seeds); } },
    { "--jobs", "N", Simulation, 1, 256, "a whole number from {range}", "games at once, {range} (default one per core)",
        [](const Option& o, const std::string& v, CommandLine& out) { return ReadWhole(o, v, out.jobs); } },
    { "--timeout", "N", Simulation, 1, MaxTimeoutSeconds, "a number of seconds from {range}",
        "real seconds a game may take, {range}, before it is stopped and left\n"
        "out of the table (default 60 plus one for every 20 s of game time);\n"
        "gnuplot may take as long, 60 at most",
        [](const Option& o, const std::string& v, CommandLine& out) { return ReadNumber(o, v, out.timeout); } },
    { "--shard", "K/N", Simulation, 1, 1000, "a slice such as 2/4, with K and N from {range} and K at most N",
        "play only the K-th of N equal slices of the seeds and strategies, N {range}",
        ReadShard },
    { "--results", "FILE", Simulation, 0, 0, nullptr, "write a line per game to FILE instead of the table, for --merge",
        [](const Option&, const std::string& v, CommandLine& out) { return !(out.results = v).empty(); } },
    { "--merge", "FILE...", Chooser, 0, 0, nullptr,
        "print the table, CSV and plot of the --results files of a sweep's shards,\n"
        "as the sweep run whole would; files of other options are refused",
        [](const Option&, const std::string& v, CommandLine& out) {
            // Only the first file comes through here, as the option's value. Setting `merge` is
            // what lets Parse add the words after it that are no option and do not begin with "-".
            out.mergeFiles.push_back(v);
            return out.merge = true;
        } },
    { "--csv", "FILE", Simulation | Merge, 0, 0, nullptr, "write the table as CSV",
        [](const Option&, const std::string& v, CommandLine& out) { return !(out.csv = v).empty(); } },
    { "--plot", "FILE", Simulation | Merge, 0, 0, nullptr, "draw the table as a PNG with gnuplot, when it is installed",
        [](const Option&, const std::string& v, CommandLine& out) { return !(out.plot = v).empty(); } },
    { "--debug", nullptr, Games, 0, 0, nullptr, "the developer panel: a DEBUG button on the screen, and F12 in the window",
        [](const Option&, const std::string&, CommandLine& out) { return out.debug = true; } },
    { "--desktop-notifications", nullptr, Headless, 0, 0, nullptr,
        "hand the reminder to the desktop's timers and notification server, as the window does\n"
        "(a headless run otherwise keeps it in notifications.json only)",
        [](const Option&, const std::string&, CommandLine& out) { return out.desktopNotifications = true; } },
    { "--verbose", nullptr, Every, 0, 0, nullptr, "every line of the debug log on standard error, not only warnings",
        [](const Option&, const std::string&, CommandLine& out) { return out.verbose = true; } },
};

} // namespace

// The table lasts as long as the program, so callers may keep pointers to its rows, as Parse does
// for the options it was given.
std::span<const Option> All()
{
    return Table;
}

const Option* Named(const std::string& name)
{
    // The conditional makes a string of its own, and binding it to the reference keeps it alive
    // until the function returns.
    const std::string& full = name == "-h" ? std::string("--help") : name;
    // Names must match in full, so "--seed" does not find "--seeds" and shortened names are
    // unknown. Parse takes the null returned for those as a file to merge or as an error.
    for (const auto& option : Table)
        if (full == option.name)
            return &option;
    return nullptr;
}

std::string RangeText(const Option& option)
{
    return Whole(option.min) + " to " + Whole(option.max);
}

std::string WithRange(const Option& option, const char* text)
{
    // Rows may leave `what` null, and building a string from a null pointer is not allowed, so
    // null becomes empty text.
    std::string result = text ? text : "";
    const auto at = result.find("{range}");
    // The 7 is the length of "{range}". Only the first mark is replaced, so a text can hold one;
    // for --taps "{range} (default 10)" becomes "0 to 30 (default 10)".
    if (at != std::string::npos)
        result.replace(at, 7, RangeText(option));
    return result;
}

} // namespace CommandLineOptions
