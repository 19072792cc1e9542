#include "platform/ServiceSettings.h"

#include "engine/DesignData.h"

#include <algorithm>
#include <cctype>

bool ServiceSettings::Load(const std::string& path, ServiceSettings& out, std::string& error)
{
    nlohmann::json root;
    if (!engine::DesignData::ReadFile(path, root, error))
        return false;
    if (!root.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    if (!root.contains("ads") || !root["ads"].is_object()) {
        error = path + ": ads must be an object";
        return false;
    }
    const auto& ads = root["ads"];
    if (!ads.contains("appKey") || !ads["appKey"].is_string()) {
        error = path + ": ads.appKey must be a text";
        return false;
    }
    const auto& key = ads["appKey"].get_ref<const std::string&>();
    const bool hex = key.size() == 8
        && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (!hex) {
        error = path + ": ads.appKey must be 8 hexadecimal characters";
        return false;
    }
    out.appKey = key;
    return true;
}
