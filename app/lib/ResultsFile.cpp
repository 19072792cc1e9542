/*
 * Turns simulated games into lines of JSON and back. Write builds a line per game with LineOf and
 * hands the whole text to an atomic file; Read passes each line through ReadLine, which checks the
 * values and gives back either an empty string or the reason for refusal. LineOf and ReadLine must
 * agree on the field names and on the words of EndName, and a reader accepts only its own Version,
 * so a change to the line's form has to touch all of them.
 */
#include "app/lib/ResultsFile.h"

#include "platform/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace ResultsFile {
namespace {

using nlohmann::json;

// The lines' own version: a reader refuses a line of another.
constexpr int Version = 1;
// More Mega Meals or Wishes than a month of play could hold: a damaged line.
constexpr std::size_t MaxTimes = 100000;
// 4 MiB, tested before the line is handed to the JSON parser.
constexpr std::size_t MaxLine = 4 << 20;

// Being stopped comes before a fault. ReadLine refuses a fault on a line that did not end as
// "failed", so a stopped game has to carry an empty fault to be read back.
const char* EndName(const Simulator::Game& game)
{
    return game.stopped ? "stopped" : game.fault.empty() ? "played"
                                                         : "failed";
}

json LineOf(const Simulator::Game& game, const CommandLine& options, const std::vector<std::string>& sweep)
{
    json line;
    line["results"] = Version;
    line["options"] = sweep;
    line["shard"] = options.shards ? std::to_string(options.shard) + "/" + std::to_string(options.shards) : "";
    line["seed"] = game.run.seed;
    line["strategy"] = HeadlessPlayer::StrategyName(game.run.strategy);
    line["ended"] = EndName(game);
    line["fault"] = game.fault;
    line["megaMeals"] = game.run.megaMealSeconds;
    line["wishes"] = game.run.wishSeconds;
    return line;
}

// A list of game times: finite, from 0 on and in order.
bool ReadTimes(const json& value, std::vector<double>& out)
{
    if (!value.is_array() || value.size() > MaxTimes)
        return false;
    // Starting from 0 lets one comparison refuse both negative and disordered times: 10, 25.5,
    // 25.5 passes, as equal times are allowed, while 10, 9 does not.
    double last = 0;
    for (const auto& item : value) {
        if (!item.is_number())
            return false;
        const double seconds = item.get<double>();
        if (!std::isfinite(seconds) || seconds < last)
            return false;
        out.push_back(last = seconds);
    }
    return true;
}

// One line's values, or what is wrong with them.
std::string ReadLine(const std::string& text, Line& out)
{
    const json line = json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object())
        return "not a line of results (a JSON object)";
    // The version is checked before the other fields, so a line of another version is refused for
    // that and not for a field it may lack.
    if (!line.contains("results") || !line["results"].is_number_integer())
        return "not a line of results (no \"results\" version)";
    if (line["results"].get<long long>() != Version)
        return "results of version " + line["results"].dump() + ", which this build does not read (it reads " + std::to_string(Version) + ")";
    // A missing field is answered with a null, which fails the type tests below, so absent and
    // mistyped fields share a message. The null is static because a reference to it is returned,
    // and the contains test is needed because [] on a const object must not be given an absent
    // key.
    const auto field = [&](const char* name) -> const json& {
        static const json none;
        return line.contains(name) ? line[name] : none;
    };
    const json& options = field("options");
    if (!options.is_array() || options.empty())
        return "\"options\" is not a list of options";
    for (const auto& option : options) {
        if (!option.is_string())
            return "\"options\" is not a list of options";
        out.options.push_back(option.get<std::string>());
    }
    if (!field("shard").is_string())
        return "\"shard\" is not a slice such as 2/4";
    out.shard = field("shard").get<std::string>();
    // The extra character catches trailing text: "2/4" fills two values and passes, "2/4x" fills
    // three and is refused. The range test turns away "0/4" and "5/4".
    unsigned k = 0, n = 0;
    char extra = 0;
    if (!out.shard.empty() && (std::sscanf(out.shard.c_str(), "%u/%u%c", &k, &n, &extra) != 2 || k < 1 || k > n))
        return "\"shard\" is not a slice such as 2/4";
    // The parser keeps whole numbers from 0 up as unsigned, so -1 and 1.5 are refused while a seed
    // of the full 64 bits comes back exactly.
    if (!field("seed").is_number_unsigned())
        return "\"seed\" is not a whole number";
    out.game.run.seed = field("seed").get<std::uint64_t>();
    const auto strategy = field("strategy").is_string() ? HeadlessPlayer::StrategyNamed(field("strategy").get<std::string>()) : std::nullopt;
    if (!strategy)
        return "\"strategy\" is not one of cheapest, best-bps, bite or pets";
    out.game.run.strategy = *strategy;
    const std::string ended = field("ended").is_string() ? field("ended").get<std::string>() : "";
    if (!field("fault").is_string())
        return "\"fault\" is not a text";
    out.game.fault = field("fault").get<std::string>();
    out.game.stopped = ended == "stopped";
    if (ended != "played" && ended != "stopped" && ended != "failed")
        return "\"ended\" is not played, stopped or failed";
    // Both sides equal is the contradiction: "failed" with an empty fault, or "played" or
    // "stopped" with one.
    if ((ended == "failed") == out.game.fault.empty())
        return "a game that failed says how, and only one that failed";
    if (!ReadTimes(field("megaMeals"), out.game.run.megaMealSeconds))
        return "\"megaMeals\" is not a list of game times in order";
    if (!ReadTimes(field("wishes"), out.game.run.wishSeconds))
        return "\"wishes\" is not a list of game times in order";
    return "";
}

} // namespace

bool Write(const std::string& path, const std::vector<Simulator::Game>& games, const CommandLine& options, std::string& error)
{
    const auto sweep = Simulator::SweepOptions(options);
    std::string text;
    for (const auto& game : games)
        text += LineOf(game, options, sweep).dump() + '\n';
    // Whole or not at all: a file half written could pass for a short shard.
    AtomicFile file(path);
    if (!file.Write(text)) {
        error = file.FailureText();
        return false;
    }
    return true;
}

// Lines are appended without clearing the vector, so a caller can gather several files into one.
// On failure the lines before the bad one stay in it.
bool Read(const std::string& path, std::vector<Line>& lines, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        Line line;
        const std::string why = text.size() > MaxLine ? "longer than any line of results" : ReadLine(text, line);
        if (!why.empty()) {
            error = path + " line " + std::to_string(number) + ": " + why;
            return false;
        }
        lines.push_back(std::move(line));
    }
    // Running out of lines also ends the loop, but sets other flags; bad alone tells a read error
    // from the end of the file.
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

} // namespace ResultsFile
