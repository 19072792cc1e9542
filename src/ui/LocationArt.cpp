/*
 * Loads the look of the 20 locations from JSON and refuses the whole file at the first fault. Load
 * checks a location's fields, builds its nine foods, tests their pictures against NotMeals, and
 * only then adds the location to the result. The caller's `out` is replaced once the last location
 * has passed.
 */
#include "ui/LocationArt.h"

#include "engine/DesignData.h"
#include "engine/FieldPath.h"

using engine::DesignData::IsNonEmptyString;
using engine::DesignData::ParseColor;

namespace {

// Pictures a player cannot take for one meal: the emoji font draws them as several
// things, or as something that is no food.
struct NotAMeal {
    std::string_view picture;
    const char* why;
};
constexpr NotAMeal NotMeals[] = {
    { "🍢", "shows as three things on a stick" },
    { "🍘", "shows as a dark block on a cracker" },
    { "🥢", "is a pair of chopsticks, not a meal" },
    { "🫙", "is an empty jar, not a meal" },
    { "🔥", "is a fire, not a meal" },
    { "🐉", "is a dragon, not a meal" },
};

// Gives the reason a picture is refused, or nullptr when it may be used. The whole text must match
// an entry, so a listed emoji with anything added to it is not caught.
const char* WhyNotAMeal(const std::string& picture)
{
    for (const NotAMeal& refused : NotMeals)
        if (picture == refused.picture)
            return refused.why;
    return nullptr;
}

} // namespace

bool LocationArt::Load(const std::string& path, LocationArt& out, std::string& error)
{
    nlohmann::json root;
    if (!engine::DesignData::ReadFile(path, root, error))
        return false;
    const engine::FieldPath locations = engine::FieldPath(path).Field("locations");
    // The contains call is false for a root that is not an object, so such a file ends here too,
    // before root["locations"] is read.
    if (!root.contains("locations") || !root["locations"].is_array() || root["locations"].size() != 20)
        return locations.Fail(error, "must be a list of 20 locations");
    LocationArt art;
    int index = 0;
    for (const auto& location : root["locations"]) {
        const engine::FieldPath where = locations.Index(static_cast<std::size_t>(index));
        // Ties the error to a field of the location being read, so the message leads to the entry
        // at fault. It returns what Fail returns, which lets each check report and leave in one
        // statement.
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
        // A missing list comes back as null, which is not an array, so it gets the same message as
        // a list of the wrong length.
        const auto& meals = location.value("meals", nlohmann::json());
        if (!meals.is_array() || meals.size() != 8)
            return fail("meals", "must list 8 meal pictures");
        if (!location.contains("megaMeal") || !IsNonEmptyString(location["megaMeal"]))
            return fail("megaMeal", "must be a picture");
        const auto& crumbs = location.value("crumbs", nlohmann::json());
        if (!crumbs.is_array() || crumbs.size() != 4)
            return fail("crumbs", "must list 4 colours");

        // The four crumb colours are parsed once and copied into all nine foods, so the meals of a
        // location shed the same crumbs.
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
        // Run after the Mega Meal has joined the others, so one loop covers all nine. Index 3 is
        // reported as "meals[3]" and index 8 as "megaMeal".
        for (std::size_t i = 0; i < foods.foods.size(); ++i)
            if (const char* why = WhyNotAMeal(foods.foods[i].image)) {
                const std::string field = i < 8 ? "meals[" + std::to_string(i) + "]" : std::string("megaMeal");
                return fail(field.c_str(), (foods.foods[i].image + " " + why + ": every meal must be one food").c_str());
            }

        // The four lists grow together, and only for a location that passed every check, so one
        // index stands for the same location in each of them.
        art.ZoneNames.push_back(location["name"].get<std::string>());
        art.skyColors.push_back(sky);
        art.tableColors.push_back(table);
        art.foodImages.push_back(std::move(foods));
        ++index;
    }
    out = std::move(art);
    return true;
}
