#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The few device services the game calls that are not drawing or sound: opening
// a web address, vibrating, and whether there is a network. On the desktop a web
// address opens in the browser (any other address is only logged), a vibration
// is a log line and the network is there when the machine has a default route.
// Tests switch on recording, which opens nothing and keeps what was asked.
class Platform {
public:
    static void OpenUrl(std::string_view url);
    static void Vibrate();
    static bool NetworkReachable();

    static void SetRecording(bool recording);
    static const std::vector<std::string>& OpenedUrls();
    static int Vibrations();
    // Forces the answer of NetworkReachable; nullopt asks the machine again.
    static void SetNetworkReachable(std::optional<bool> reachable);
    static void ClearRecorded();
};

} // namespace engine
