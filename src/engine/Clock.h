#pragma once

#include "engine/DateTime.h"

#include <functional>

namespace engine {

// The local date and time. The game never reads the system clock itself, so tests
// and headless runs can fix the date (and move it forward) through SetSource.
class Clock {
public:
    static DateTime Now();
    using Source = std::function<DateTime()>;
    static void SetSource(Source source); // an empty source restores the system clock
    // A fixed clock that tests can move: Now() returns `start` plus whatever Advance added.
    static void Fix(DateTime start);
    static void Advance(std::int64_t ticks);
    static DateTime SystemNow();
};

} // namespace engine
