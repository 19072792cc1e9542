#include "ui/LocationArt.h"

#include "engine/DesignData.h"
#include "engine/FieldPath.h"

using engine::DesignData::IsNonEmptyString;
using engine::DesignData::ParseColor;

bool LocationArt::Load(const std::string& path, LocationArt& out, std::string& error)
{
    nlohmann::json root;
    if (!engine::DesignData::ReadFile(path, root, error))
        return false;
    const engine::FieldPath locations = engine::FieldPath(path).Field("locations");
    if (!root.contains("locations") || !root["locations"].is_array() || root["locations"].size() != 20)
        return locations.Fail(error, "must be a list of 20 locations");
    LocationArt art;
    int index = 0;
    for (const auto& location : root["locations"]) {
        const engine::FieldPath where = locations.Index(static_cast<std::size_t>(index));
        auto fail = [&](const char* field, const char* why) { return where.Field(field).Fail(error, why); };
        if (!location.is_object())
            return where.Fail(error, "must be an object");
        if (!location.contains("name") || !IsNonEmptyString(location["name"]))
            return fail("name", "must be a non-empty text");
        engine::Color sky, table;
        if (!location.contains("sky") || !ParseColor(location["sky"], sky))
            return fail("sky", "must be a colour #RRGGBB");
        if (!location.contains("table") || !ParseColor(location["table"], table))
            return fail("table", "must be a colour #RRGGBB");
        const auto& meals = location.value("meals", nlohmann::json());
        if (!meals.is_array() || meals.size() != 8)
            return fail("meals", "must list 8 meal pictures");
        if (!location.contains("megaMeal") || !IsNonEmptyString(location["megaMeal"]))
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
            if (!IsNonEmptyString(meals[i]))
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
