#include "engine/MachineServices.h"

#include "engine/Debug.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace engine {

bool MachineServices::OpenAddress(const std::string& url)
{
    // No shell: the address is handed to xdg-open as one argument.
    std::string address(url);
    std::string program = "xdg-open";
    char* argv[] = { program.data(), address.data(), nullptr };
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        Debug::LogWarning(std::string("OpenUrl could not start xdg-open: ") + std::strerror(error));
        return false;
    }
    // xdg-open hands the address to the browser and returns at once; it fails when
    // the desktop has no program for the address.
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Debug::LogWarning(std::string("OpenUrl: xdg-open could not open ") + url);
        return false;
    }
    return true;
}

bool MachineServices::NetworkUp()
{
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

} // namespace engine
