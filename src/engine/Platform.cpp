#include "engine/Platform.h"

#include "engine/Debug.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace engine {
namespace {

bool recording = false;
int vibrations = 0;
std::optional<bool> forcedNetwork;
std::vector<std::string>& Recorded()
{
    static std::vector<std::string> urls;
    return urls;
}

bool IsWebAddress(std::string_view url)
{
    return url.starts_with("https://") || url.starts_with("http://");
}

} // namespace

void Platform::OpenUrl(std::string_view url)
{
    Debug::Log(std::string("OpenUrl ") + std::string(url));
    if (recording) {
        Recorded().emplace_back(url);
        return;
    }
    if (!IsWebAddress(url))
        return; // a store page or anything else has no opener on the desktop

    // No shell: the address is handed to xdg-open as one argument.
    std::string address(url);
    std::string program = "xdg-open";
    char* argv[] = { program.data(), address.data(), nullptr };
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        Debug::LogWarning(std::string("OpenUrl could not start xdg-open: ") + std::strerror(error));
        return;
    }
    // xdg-open hands the address to the browser and returns at once.
    int status = 0;
    waitpid(pid, &status, 0);
}

void Platform::Vibrate()
{
    ++vibrations;
    if (!recording)
        Debug::Log("Vibrate");
}

bool Platform::NetworkReachable()
{
    if (forcedNetwork)
        return *forcedNetwork;
    // A default route (destination 00000000) on any interface means a way out.
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line); // the header
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string interface, destination;
        if (fields >> interface >> destination && destination == "00000000")
            return true;
    }
    return false;
}

void Platform::SetRecording(bool on) { recording = on; }
int Platform::Vibrations() { return vibrations; }
void Platform::SetNetworkReachable(std::optional<bool> reachable) { forcedNetwork = reachable; }
const std::vector<std::string>& Platform::OpenedUrls() { return Recorded(); }
void Platform::ClearRecorded()
{
    Recorded().clear();
    vibrations = 0;
}

} // namespace engine
