#pragma once

namespace engine {

// A controller another cannot do a step without: the player logic when a reward is
// granted, the HUD when a number it shows changes, the save owner when the record is
// read. When it is missing the step is still skipped, so the game goes on, but a
// warning names the place instead of nothing at all. A collaborator that may truly
// be absent keeps a plain `if`, and the header of the class that calls it says so.
// The place comes from the compiler's builtins rather than <source_location>, which
// clang 14 (the sanitizer and fuzzing builds, the browser build) cannot give with
// this standard library.
void ReportMissing(const char* file, int line, const char* function);

template <class T>
T* Required(T* instance, const char* file = __builtin_FILE(), int line = __builtin_LINE(), const char* function = __builtin_FUNCTION())
{
    if (!instance) [[unlikely]]
        ReportMissing(file, line, function);
    return instance;
}

} // namespace engine
