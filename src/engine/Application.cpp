/*
 * Keeps process-wide state in one static struct: the data folder, worked out at the first request
 * and then cached, and the pause and quit flags. Setting an override drops the cache, so the next
 * request resolves and creates the folder again. Quit only raises a flag for the caller of
 * quitRequested to act on.
 */
#include "engine/Application.h"

#include "engine/Debug.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

struct State {
    std::string overridePath;
    std::string resolved;
    bool paused = false;
    bool quit = false;
};

State& S()
{
    static State state;
    return state;
}

std::string DefaultDataPath()
{
    // Set but empty counts as unset; otherwise an empty XDG_DATA_HOME would give /munch-squad at
    // the root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/munch-squad";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/munch-squad";
    return "munch-squad"; // no home: the working folder is all there is
}

} // namespace

std::string Application::DefaultPersistentDataPath() { return DefaultDataPath(); }

const std::string& Application::persistentDataPath()
{
    auto& s = S();
    if (s.resolved.empty()) {
        s.resolved = s.overridePath.empty() ? DefaultDataPath() : s.overridePath;
        std::error_code error;
        std::filesystem::create_directories(s.resolved, error);
        // Failure is only logged: the path is still returned and stays cached, so creation is not
        // retried until SetPersistentDataPath clears it.
        if (error)
            Debug::LogWarning("persistentDataPath: cannot create " + s.resolved + ": " + error.message());
    }
    return s.resolved;
}

void Application::SetPersistentDataPath(std::string path)
{
    S().overridePath = std::move(path);
    S().resolved.clear();
}

const std::string& Application::identifier()
{
    static const std::string id = "com.munchsquad.game";
    return id;
}

bool Application::isPaused() { return S().paused; }
void Application::Quit() { S().quit = true; }
void Application::SetPaused(bool paused) { S().paused = paused; }
bool Application::quitRequested() { return S().quit; }

void Application::Reset()
{
    S().paused = false;
    S().quit = false;
}

} // namespace engine
