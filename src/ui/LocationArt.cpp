#include "ui/LocationArt.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

bool ParseColor(const nlohmann::json& value, engine::Color& out)
{
    if (!value.is_string())
        return false;
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() != 7 || text[0] != '#')
        return false;
    unsigned rgb = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        char c = text[i];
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

bool NonEmptyString(const nlohmann::json& value) { return value.is_string() && !value.get_ref<const std::string&>().empty(); }

} // namespace

bool LocationArt::Load(const std::string& path, LocationArt& out, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be opened";
        return false;
    }
    auto root = nlohmann::json::parse(file, nullptr, false);
    if (root.is_discarded()) {
        error = path + ": not valid JSON";
        return false;
    }
    if (!root.contains("locations") || !root["locations"].is_array() || root["locations"].size() != 20) {
        error = path + ": locations must be a list of 20 locations";
        return false;
    }
    LocationArt art;
    int index = 0;
    for (const auto& location : root["locations"]) {
        const std::string where = path + ": locations[" + std::to_string(index) + "].";
        auto fail = [&](const char* field, const char* why) {
            error = where + field + " " + why;
            return false;
        };
        if (!location.is_object())
            return fail("", "must be an object");
        if (!location.contains("name") || !NonEmptyString(location["name"]))
            return fail("name", "must be a non-empty text");
        engine::Color sky, table;
        if (!location.contains("sky") || !ParseColor(location["sky"], sky))
            return fail("sky", "must be a colour #RRGGBB");
        if (!location.contains("table") || !ParseColor(location["table"], table))
            return fail("table", "must be a colour #RRGGBB");
        const auto& meals = location.value("meals", nlohmann::json());
        if (!meals.is_array() || meals.size() != 8)
            return fail("meals", "must list 8 meal pictures");
        if (!location.contains("megaMeal") || !NonEmptyString(location["megaMeal"]))
            return fail("megaMeal", "must be a picture");
        const auto& crumbs = location.value("crumbs", nlohmann::json());
        if (!crumbs.is_array() || crumbs.size() != 4)
            return fail("crumbs", "must list 4 colours");

        SpriteArrays foods;
        std::array<engine::Color, 4> colors;
        for (std::size_t i = 0; i < 4; ++i)
            if (!ParseColor(crumbs[i], colors[i]))
                return fail("crumbs", "must list 4 colours #RRGGBB");
        for (std::size_t i = 0; i < 8; ++i) {
            if (!NonEmptyString(meals[i]))
                return fail("meals", "must list 8 meal pictures");
            foods.foods[i] = { meals[i].get<std::string>(), colors };
        }
        foods.foods[8] = { location["megaMeal"].get<std::string>(), colors };

        art.ZoneNames.push_back(location["name"].get<std::string>());
        art.skyColors.push_back(sky);
        art.tableColors.push_back(table);
        art.foodImages.push_back(std::move(foods));
        ++index;
    }
    out = std::move(art);
    return true;
}
