/*
 * Reads the pets' list from a JSON file into parallel arrays, where one index means the same pet
 * in each. Entries are checked one by one and collected in a local table, and the first fault ends
 * the load with a message. The caller's table is replaced only after the last entry passes.
 */
#include "economy/PetTable.h"

#include "engine/DesignData.h"
#include "engine/FieldPath.h"

#include <cmath>

bool PetTable::Load(const std::string& path, PetTable& out, std::string& error)
{
    nlohmann::json root;
    if (!engine::DesignData::ReadFile(path, root, error))
        return false;
    const engine::FieldPath pets = engine::FieldPath(path).Field("pets");
    // The order of the tests matters: indexing a non-const json object by a missing key would add
    // that key, so contains is asked first.
    if (!root.is_object() || !root.contains("pets") || !root["pets"].is_array() || root["pets"].size() != PetCount)
        return pets.Fail(error, "must be a list of " + std::to_string(PetCount) + " pets");
    PetTable table;
    int index = 0;
    for (const auto& pet : root["pets"]) {
        const engine::FieldPath where = pets.Index(static_cast<std::size_t>(index));
        auto fail = [&](const char* field, const char* why) { return where.Field(field).Fail(error, why); };
        if (!pet.is_object())
            return where.Fail(error, "must be an object");
        for (const char* field : { "name", "image" }) {
            if (!pet.contains(field) || !pet[field].is_string() || pet[field].get_ref<const std::string&>().empty())
                return fail(field, "must be a non-empty text");
        }
        // Slot 0 is the cost and slot 1 the BPS; the order rule below applies to the cost alone,
        // and equal costs fail it.
        double numbers[2];
        const char* numberFields[2] = { "baseCost", "baseBPS" };
        for (int k = 0; k < 2; ++k) {
            const char* field = numberFields[k];
            if (!pet.contains(field) || !pet[field].is_number())
                return fail(field, "must be a number");
            numbers[k] = pet[field].get<double>();
            if (!std::isfinite(numbers[k]) || numbers[k] <= 0)
                return fail(field, "must be a positive number");
        }
        // Pets are offered in index order, so each must cost more than the one before.
        if (!table.baseCosts.empty() && numbers[0] <= table.baseCosts.back())
            return fail("baseCost", "must be higher than the previous pet's");
        table.names.push_back(pet["name"].get<std::string>());
        table.images.push_back(pet["image"].get<std::string>());
        table.baseCosts.push_back(numbers[0]);
        table.baseBPS.push_back(numbers[1]);
        ++index;
    }
    out = std::move(table);
    return true;
}
