/*
 * Loads and stores the window's size and full-screen flag as a small JSON object. Read starts from
 * the defaults and overwrites each value only once it passes its own check, so one bad entry does
 * not cost the others. Write puts out the same three keys through AtomicFile and hands its failure
 * text back to the caller.
 */
#include "app/lib/WindowSettings.h"

#include "platform/AtomicFile.h"
#include "engine/Debug.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

void Warn(const std::string& path, const std::string& what) { engine::Debug::LogWarning(path + ": " + what + "; using the default"); }

} // namespace

WindowSettings WindowSettings::Read(const std::string& folder)
{
    WindowSettings settings;
    const std::string path = PathIn(folder);
    std::ifstream file(path);
    if (!file)
        return settings; // a first run: nothing kept yet
    // With exceptions turned off, broken text gives a discarded value, tested below, instead of a
    // throw.
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Warn(path, "not a JSON object");
        return settings;
    }
    auto side = [&](const char* name, int minimum, int& into) {
        const auto found = json.find(name);
        if (found == json.end())
            return;
        // The type test comes first because get would throw on a string. Reading as long long lets
        // 5000000000 fail the range check before the narrowing to int.
        if (!found->is_number_integer() || found->get<long long>() < minimum || found->get<long long>() > MaxSide) {
            Warn(path, std::string(name) + " must be a whole number from " + std::to_string(minimum) + " to " + std::to_string(MaxSide) + ", not " + found->dump());
            return;
        }
        into = found->get<int>();
    };
    side("width", MinWidth, settings.width);
    side("height", MinHeight, settings.height);
    if (const auto found = json.find("fullscreen"); found != json.end()) {
        if (found->is_boolean())
            settings.fullscreen = found->get<bool>();
        else
            Warn(path, "fullscreen must be true or false, not " + found->dump());
    }
    return settings;
}

bool WindowSettings::Write(const std::string& folder, std::string& error, FileSystem& fileSystem) const
{
    AtomicFile file(PathIn(folder), fileSystem);
    if (file.Write(nlohmann::json { { "width", width }, { "height", height }, { "fullscreen", fullscreen } }.dump(2) + '\n'))
        return true;
    error = file.FailureText();
    return false;
}
