/*
 * Keeps the player's counts in a small JSON file and brings them back. Read starts from all zeros
 * and fills in one field after another, so a bad field costs only itself, while a file that does
 * not parse costs them all. Write puts out the same keys in the shapes Read accepts, so the two
 * must change together.
 */
#include "ui/Statistics.h"

#include "engine/Debug.h"
#include "platform/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace {

// Far more than a lifetime of play: a count past it is damage, not play.
constexpr std::int64_t MostCount = 1'000'000'000'000LL;
constexpr double MostSeconds = 1e10;
// Whole numbers up to this size are exact in a float, so an exponent that passes the check is
// stored unchanged.
constexpr float MostExponent = 1'000'000.0f;

// Only logs: the 0 comes from the caller leaving the field at its default.
void Repaired(const std::string& path, const std::string& what)
{
    engine::Debug::LogWarning(path + ": " + what + "; counting it from 0");
}

} // namespace

Statistics Statistics::Read(const std::string& folder)
{
    Statistics stats;
    const std::string path = PathIn(folder);
    std::ifstream file(path);
    if (!file)
        return stats; // nothing counted yet
    // With exceptions turned off, a syntax error or an empty file gives a discarded value, caught
    // just below.
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Repaired(path, "not a JSON object");
        return stats;
    }
    auto count = [&](const char* name, std::int64_t& into) {
        const auto found = json.find(name);
        if (found == json.end())
            return;
        // The type is tested first, because get would cut 3.7 down to 3 and throw on a string.
        if (!found->is_number_integer() || found->get<long long>() < 0 || found->get<long long>() > MostCount) {
            Repaired(path, std::string(name) + " must be a whole number from 0 to " + std::to_string(MostCount) + ", not " + found->dump());
            return;
        }
        into = found->get<std::int64_t>();
    };
    count("taps", stats.taps);
    count("mealsEaten", stats.mealsEaten);
    count("megaMealsEaten", stats.megaMealsEaten);
    count("megaMealsFailed", stats.megaMealsFailed);
    if (const auto found = json.find("secondsPlayed"); found != json.end()) {
        if (found->is_number() && found->get<double>() >= 0 && found->get<double>() <= MostSeconds)
            stats.secondsPlayed = found->get<double>();
        else
            Repaired(path, "secondsPlayed must be a number of seconds from 0 to 1e10, not " + found->dump());
    }
    // A big number as [mantissa, exponent]: a mantissa from 0 to 10000, a whole exponent from 0.
    auto big = [&](const char* name, Big& into) {
        const auto found = json.find(name);
        if (found == json.end())
            return;
        // The order matters: the size is known before the elements are indexed, and their types
        // before get converts them.
        const bool sound = found->is_array() && found->size() == 2 && (*found)[0].is_number() && (*found)[1].is_number_integer()
            && (*found)[0].get<double>() >= 0 && (*found)[0].get<double>() <= 10000 && (*found)[1].get<long long>() >= 0
            && (*found)[1].get<long long>() <= static_cast<long long>(MostExponent);
        if (!sound) {
            Repaired(path, std::string(name) + " must be [mantissa from 0 to 10000, whole exponent from 0], not " + found->dump());
            return;
        }
        into = { (*found)[0].get<float>(), static_cast<float>((*found)[1].get<long long>()) };
    };
    big("koinsEarned", stats.koinsEarned);
    big("bestBitePower", stats.bestBitePower);
    return stats;
}

bool Statistics::Write(const std::string& folder, std::string& error, FileSystem& fileSystem) const
{
    // Seconds are cut to tenths, so 12.37 is written as 12.3, while the value in memory keeps its
    // fraction. Exponents go out as integers because Read refuses 3.0 where it wants 3.
    const nlohmann::json json {
        { "taps", taps },
        { "mealsEaten", mealsEaten },
        { "megaMealsEaten", megaMealsEaten },
        { "megaMealsFailed", megaMealsFailed },
        { "secondsPlayed", std::floor(secondsPlayed * 10) / 10 },
        { "koinsEarned", { koinsEarned[0], static_cast<long long>(koinsEarned[1]) } },
        { "bestBitePower", { bestBitePower[0], static_cast<long long>(bestBitePower[1]) } },
    };
    AtomicFile file(PathIn(folder), fileSystem);
    if (file.Write(json.dump(2) + '\n'))
        return true;
    error = file.FailureText();
    return false;
}
