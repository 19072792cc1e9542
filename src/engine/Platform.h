#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The few device services the game calls that are not drawing or sound: opening
// an address, vibrating, and whether there is a network. On the desktop an http or
// https address, or the file:// address of a page on the disk, opens in the browser
// (any other address, such as a store page, has nothing to open it and is only
// logged), a vibration is a log line and the network is there when the machine has
// a default route. Tests switch on recording, which opens nothing and keeps what
// was asked.
class Platform {
public:
    // Whether the address opened: false for one the machine has no opener for, or
    // one the opener refused. Recording answers as the desktop would, unless told.
    static bool OpenUrl(std::string_view url);
    static void Vibrate();
    static bool NetworkReachable();

    static void SetRecording(bool recording);
    // What OpenUrl answers while recording; nullopt answers as the desktop would.
    static void SetRecordedAnswer(std::optional<bool> opened);
    static const std::vector<std::string>& OpenedUrls();
    static int Vibrations();
    // Forces the answer of NetworkReachable; nullopt asks the machine again.
    static void SetNetworkReachable(std::optional<bool> reachable);
    static void ClearRecorded();
};

} // namespace engine
