#include "engine/DesignData.h"

#include <fstream>

namespace engine::DesignData {

bool ReadFile(const std::string& path, nlohmann::json& out, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be opened";
        return false;
    }
    out = nlohmann::json::parse(file, nullptr, false);
    if (out.is_discarded()) {
        error = path + ": not valid JSON";
        return false;
    }
    return true;
}

bool ParseColor(const nlohmann::json& value, Color& out)
{
    if (!value.is_string())
        return false;
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() != 7 || text[0] != '#')
        return false;
    unsigned rgb = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        rgb = rgb * 16 + digit;
    }
    out = { static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb), 255 };
    return true;
}

bool IsNonEmptyString(const nlohmann::json& value)
{
    return value.is_string() && !value.get_ref<const std::string&>().empty();
}

} // namespace engine::DesignData
