/*
 * Grows the text that names a place in a data file: each step returns a longer copy and leaves its
 * source as it was, so one path can serve many members.
 */
#include "engine/FieldPath.h"

namespace engine {

FieldPath::FieldPath(std::string_view file)
    : m_text(std::string(file) + ": ")
{
}

FieldPath FieldPath::Field(std::string_view name) const
{
    FieldPath member = *this;
    // No dot right after the file name: "f: " gives "f: pets", then "f: pets.cost".
    if (!m_atFile)
        member.m_text += '.';
    member.m_text += name;
    member.m_atFile = false;
    return member;
}

FieldPath FieldPath::Index(std::size_t index) const
{
    FieldPath element = *this;
    element.m_text += '[' + std::to_string(index) + ']';
    element.m_atFile = false;
    return element;
}

std::string FieldPath::Fault(std::string_view why) const
{
    std::string fault = m_text;
    if (!m_atFile)
        fault += ' ';
    fault += why;
    return fault;
}

bool FieldPath::Fail(std::string& error, std::string_view why) const
{
    error = Fault(why);
    return false;
}

} // namespace engine
