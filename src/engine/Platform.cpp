/*
 * Answers requests for opening addresses, vibrating and the network, letting test settings step in
 * before the machine is asked. OpenUrl logs the address, then either records it or checks it and
 * hands it to MachineServices. The forced network answer works whether or not recording is on, and
 * ClearRecorded leaves both switches and forced answers as they were.
 */
#include "engine/Platform.h"

#include "engine/Debug.h"
#include "engine/HexDigit.h"
#include "engine/MachineServices.h"

#include <sys/stat.h>

namespace engine {
namespace {

bool recording = false;
std::optional<bool> recordedAnswer;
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

// A file:// address of a page that is there: an absolute path, escapes and all, of a
// regular file. Anything else (a folder, a program, a missing file) is not opened.
bool IsPageOnDisk(std::string_view url)
{
    constexpr std::string_view Scheme = "file://";
    if (!url.starts_with(Scheme))
        return false;
    std::string path;
    for (std::size_t i = Scheme.size(); i < url.size(); ++i) {
        if (url[i] != '%') {
            path += url[i];
            continue;
        }
        // Both digits must be there: with "%4" at the very end, i + 2 reaches the size and the
        // address is refused.
        if (i + 2 >= url.size() || HexDigit(url[i + 1]) < 0 || HexDigit(url[i + 2]) < 0)
            return false;
        // "%20" gives 2 * 16 + 0 = 32, a space.
        path += static_cast<char>(HexDigit(url[i + 1]) * 16 + HexDigit(url[i + 2]));
        i += 2;
    }
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return false;
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CanOpen(std::string_view url) { return IsWebAddress(url) || IsPageOnDisk(url); }

} // namespace

bool Platform::OpenUrl(std::string_view url)
{
    Debug::Log(std::string("OpenUrl ") + std::string(url));
    if (recording) {
        Recorded().emplace_back(url);
        // CanOpen runs even when an answer is set, as value_or's argument is worked out first.
        return recordedAnswer.value_or(CanOpen(url));
    }
    if (!CanOpen(url)) {
        Debug::LogWarning(std::string("OpenUrl: nothing on this machine opens ") + std::string(url));
        return false;
    }

    return MachineServices::OpenAddress(std::string(url));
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
    return MachineServices::NetworkUp();
}

void Platform::SetRecording(bool on) { recording = on; }
void Platform::SetRecordedAnswer(std::optional<bool> opened) { recordedAnswer = opened; }
int Platform::Vibrations() { return vibrations; }
void Platform::SetNetworkReachable(std::optional<bool> reachable) { forcedNetwork = reachable; }
const std::vector<std::string>& Platform::OpenedUrls() { return Recorded(); }
void Platform::ClearRecorded()
{
    Recorded().clear();
    vibrations = 0;
}

} // namespace engine
