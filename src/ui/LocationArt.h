#pragma once

#include "engine/Backend.h"

#include <array>
#include <string>
#include <vector>

// One location's look: its name, colours, eight meals and its Mega Meal, read from
// data/locations.json.
struct Food {
    std::string image;                   // an emoji
    std::array<engine::Color, 4> colors; // the crumbs it sheds
};

struct SpriteArrays {
    std::array<Food, 9> foods; // 0 to 7 the regular meals, 8 the Mega Meal
};

struct LocationArt {
    std::vector<std::string> ZoneNames;   // by location number - 1
    std::vector<engine::Color> skyColors; // the location picture
    std::vector<engine::Color> tableColors;
    std::vector<SpriteArrays> foodImages;

    // Reads and checks the file; on a fault, `error` names the file and the field.
    static bool Load(const std::string& path, LocationArt& out, std::string& error);
};
