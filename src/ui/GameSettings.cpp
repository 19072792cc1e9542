/*
 * Turns the settings file into five checked addresses, stopping at the first fault with a message
 * that names the field.
 */
#include "ui/GameSettings.h"

#include "engine/DesignData.h"


bool GameSettings::Load(const std::string& path, GameSettings& out, std::string& error)
{
    nlohmann::json root;
    if (!engine::DesignData::ReadFile(path, root, error))
        return false;
    if (!root.is_object() || !root.contains("links") || !root["links"].is_object()) {
        error = path + ": links must be an object";
        return false;
    }
    // Filled apart from out, so a fault in the fourth link does not leave three new ones behind.
    GameSettings settings;
    const auto& links = root["links"];
    for (std::size_t i = 0; i < LinkFields.size(); ++i) {
        const char* field = LinkFields[i];
        if (!links.contains(field) || !links[field].is_string()) {
            error = path + ": links." + field + " must be a text";
            return false;
        }
        const auto& address = links[field].get_ref<const std::string&>();
        const bool web = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
        if (!web || address.find_first_of(" \t\r\n\"'") != std::string::npos) {
            error = path + ": links." + field + " must be an http or https address";
            return false;
        }
        settings.links[i] = address;
    }
    out = std::move(settings);
    return true;
}
