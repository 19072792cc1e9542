/*
 * Reads the ad service's key from a JSON file, checking from the outside in: file, root object,
 * ads object, key text, key format. The first check that fails ends the load.
 */
#include "platform/ServiceSettings.h"

#include "engine/DesignData.h"
#include "engine/FieldPath.h"

#include <algorithm>
#include <cctype>

bool ServiceSettings::Load(const std::string& path, ServiceSettings& out, std::string& error)
{
    nlohmann::json root;
    if (!engine::DesignData::ReadFile(path, root, error))
        return false;
    const engine::FieldPath file(path);
    if (!root.is_object())
        return file.Fail(error, "not a JSON object");
    if (!root.contains("ads") || !root["ads"].is_object())
        return file.Field("ads").Fail(error, "must be an object");
    const auto& ads = root["ads"];
    const engine::FieldPath appKey = file.Field("ads").Field("appKey");
    if (!ads.contains("appKey") || !ads["appKey"].is_string())
        return appKey.Fail(error, "must be a text");
    const auto& key = ads["appKey"].get_ref<const std::string&>();
    // The lambda takes unsigned char because isxdigit is undefined for negative values. Both
    // letter cases pass: "12ab34CD" is accepted, "12ab34G0" is not.
    const bool hex = key.size() == 8
        && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (!hex)
        return appKey.Fail(error, "must be 8 hexadecimal characters");
    out.appKey = key;
    return true;
}
