#pragma once

#include <string>

// The services' part of data/settings.json: the ad service's application key
// ("ads": {"appKey": 8 hexadecimal characters}).
struct ServiceSettings {
    std::string appKey;

    // On a fault, `error` names the file and the field and `out` is left as it was.
    static bool Load(const std::string& path, ServiceSettings& out, std::string& error);
};
