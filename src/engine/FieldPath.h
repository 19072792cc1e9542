#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Where a value lies in a design data file, for the loaders' faults, which all read
// "<file>: <field> <why>": "data/pets.json: pets[3].baseCost must be a number".
class FieldPath {
public:
    explicit FieldPath(std::string_view file);

    // A member: ".name", or "name" as the first step.
    FieldPath Field(std::string_view name) const;
    // An element of a list: "[3]".
    FieldPath Index(std::size_t index) const;

    // "<file>: <field> <why>".
    std::string Fault(std::string_view why) const;
    // Makes `error` the fault and returns false, so a loader's check ends in one line:
    //     return pet.Field("name").Fail(error, "must be a non-empty text");
    bool Fail(std::string& error, std::string_view why) const;

private:
    std::string m_text; // "<file>: <field>"
    bool m_atFile = true;
};

} // namespace engine
