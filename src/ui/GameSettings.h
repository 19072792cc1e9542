#pragma once

#include <array>
#include <string>

// Settings read from data/settings.json: the addresses the settings panel and the
// rate-us prompt open.
struct GameSettings {
    // Links 1 to 4 and 6 of OpenLink, in that order; link 5 is the store page.
    static constexpr std::array<const char*, 5> LinkFields = {
        "termsOfService",
        "privacyPolicy",
        "analyticsOptOut",
        "adPrivacyPolicy",
        "website",
    };
    // Each an http or https address, or the file:// address of a page that ships
    // with the game.
    std::array<std::string, 5> links;

    // Reads and checks the file; on a fault, `error` names the file and the field
    // and `out` is left as it was. A link is an http or https address, or the name
    // of a page in the settings' own folder ("privacy.html": a plain file name, no
    // folders, ending in .html), which becomes that page's file:// address.
    static bool Load(const std::string& path, GameSettings& out, std::string& error);
};
