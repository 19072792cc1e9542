/*
 * Turns ticks into date text by splitting them into whole days and the seconds left in the last
 * day.
 */
#include "engine/DateText.h"

#include <chrono>
#include <cstdio>

namespace engine {

std::string DateText(DateTime date)
{
    using namespace std::chrono;
    constexpr std::int64_t DaysBeforeUnixEpoch = 719'162; // from 0001-01-01 to 1970-01-01
    const std::int64_t day = date.ticks / DateTime::TicksPerDay;
    const std::int64_t second = date.ticks % DateTime::TicksPerDay / DateTime::TicksPerSecond;
    // Day 719162 becomes sys_days zero, which is 1970-01-01; earlier dates give negative days.
    const year_month_day civil { sys_days { days { day - DaysBeforeUnixEpoch } } };
    char text[48];
    // Second 37230 prints as 10:20:30.
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(civil.year()),
        static_cast<unsigned>(civil.month()), static_cast<unsigned>(civil.day()), static_cast<int>(second / 3600),
        static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
    return text;
}

} // namespace engine
