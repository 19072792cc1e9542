/*
 * Loads the player's options from a JSON file and writes them back. Reading starts from the
 * defaults and checks each entry by itself, so one bad value is logged and keeps its default while
 * the others still load. A missing entry keeps its default silently. Writing puts out the full set
 * through AtomicFile.
 */
#include "ui/GameOptions.h"

#include "engine/Debug.h"
#include "platform/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>

namespace {

// Indexed by the Notation value in both directions, so the order here must match the enum's.
constexpr std::array<const char*, 3> NotationNames = { "suffixes", "scientific", "engineering" };

void Repaired(const std::string& path, const std::string& what)
{
    engine::Debug::LogWarning(path + ": " + what + "; using the default");
}

} // namespace

const char* GameOptions::NotationName(Notation notation) { return NotationNames[static_cast<std::size_t>(notation)]; }

GameOptions GameOptions::Read(const std::string& folder)
{
    GameOptions options;
    const std::string path = PathIn(folder);
    std::ifstream file(path);
    if (!file)
        return options; // nothing chosen yet
    // With exceptions turned off by the last argument, malformed text comes back as a discarded
    // value, which the next check catches.
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Repaired(path, "not a JSON object");
        return options;
    }
    if (const auto found = json.find("notation"); found != json.end()) {
        bool known = false;
        // The is_string test guards the loop because get<std::string> throws on any other JSON
        // type; a number here falls through to the warning.
        for (std::size_t n = 0; n < NotationNames.size() && found->is_string(); ++n)
            if (found->get<std::string>() == NotationNames[n]) {
                options.notation = static_cast<Notation>(n);
                known = true;
            }
        if (!known)
            Repaired(path, "notation must be \"suffixes\", \"scientific\" or \"engineering\", not " + found->dump());
    }
    auto volume = [&](const char* name, int& into) {
        const auto found = json.find(name);
        if (found == json.end())
            return;
        // The range is checked as long long before narrowing to int: 4294967346 would otherwise
        // typically wrap to 50 and pass. A fraction such as 50.0 is refused too.
        if (!found->is_number_integer() || found->get<long long>() < 0 || found->get<long long>() > MaxVolume) {
            Repaired(path, std::string(name) + " must be a whole number from 0 to 100, not " + found->dump());
            return;
        }
        into = found->get<int>();
    };
    volume("musicVolume", options.musicVolume);
    volume("soundVolume", options.soundVolume);
    if (const auto found = json.find("reducedMotion"); found != json.end()) {
        if (found->is_boolean())
            options.reducedMotion = found->get<bool>();
        else
            Repaired(path, "reducedMotion must be true or false, not " + found->dump());
    }
    return options;
}

// Returns false with the reason in error when the file can't be written; on success error is left
// untouched.
bool GameOptions::Write(const std::string& folder, std::string& error, FileSystem& fileSystem) const
{
    const nlohmann::json json {
        { "notation", NotationName(notation) },
        { "musicVolume", musicVolume },
        { "soundVolume", soundVolume },
        { "reducedMotion", reducedMotion },
    };
    AtomicFile file(PathIn(folder), fileSystem);
    if (file.Write(json.dump(2) + '\n'))
        return true;
    error = file.FailureText();
    return false;
}
