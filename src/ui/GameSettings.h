#pragma once

#include <array>
#include <string>

// Settings read from data/settings.json: the web addresses the settings panel and
// the rate-us prompt open.
struct GameSettings {
    // Links 1 to 4 and 6 of OpenLink, in that order; link 5 is the store page.
    static constexpr std::array<const char*, 5> LinkFields = {
        "termsOfService", "privacyPolicy", "analyticsOptOut", "adPrivacyPolicy", "website",
    };
    std::array<std::string, 5> links;

    // Reads and checks the file; on a fault, `error` names the file and the field
    // and `out` is left as it was. Only http and https addresses are accepted.
    static bool Load(const std::string& path, GameSettings& out, std::string& error);
};
