#pragma once

#include "core/save/PlayerData.h"

#include <string>
#include <vector>

// The pets' design data, read from data/pets.json: one entry per pet, in the
// order the upgrade list offers them.
struct PetTable {
    static constexpr int PetCount = PlayerDataShape::PetCount; // one row a pet of the record

    std::vector<std::string> names;
    std::vector<std::string> images; // an emoji each
    std::vector<double> baseCosts;   // Koins for level 1
    std::vector<double> baseBPS;     // bites per second per level

    // Reads and checks the file; on a fault, `error` names the file and the field
    // and `out` is left as it was.
    static bool Load(const std::string& path, PetTable& out, std::string& error);
};
