#pragma once

#include <source_location>

namespace engine {

// A controller another cannot do a step without: the player logic when a reward is
// granted, the HUD when a number it shows changes, the save owner when the record is
// read. When it is missing the step is still skipped, so the game goes on, but a
// warning names the place instead of nothing at all. A collaborator that may truly
// be absent keeps a plain `if`, and the header of the class that calls it says so.
void ReportMissing(const std::source_location& where);

template <class T>
T* Required(T* instance, const std::source_location& where = std::source_location::current())
{
    if (!instance) [[unlikely]]
        ReportMissing(where);
    return instance;
}

} // namespace engine
