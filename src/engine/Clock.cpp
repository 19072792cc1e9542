/*
 * Answers the current time from the first of three places that applies: the fixed time, the
 * installed source, or the system clock shifted to local time.
 */
#include "engine/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

Clock::Source g_source;
bool g_fixed = false;
DateTime g_fixedNow;

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UnixEpochTicks = 719'162LL * DateTime::TicksPerDay;

} // namespace

DateTime Clock::SystemNow()
{
    using namespace std::chrono;
    auto now = system_clock::now();
    // A tick is a tenth of a microsecond.
    auto utcTicks = duration_cast<microseconds>(now.time_since_epoch()).count() * 10;
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local {};
    localtime_r(&seconds, &local);
    // At two hours ahead of UTC this adds 7,200 seconds' worth of ticks.
    return { UnixEpochTicks + utcTicks + static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::TicksPerSecond,
        DateTime::Kind::Local };
}

DateTime Clock::Now()
{
    if (g_fixed)
        return g_fixedNow;
    if (g_source)
        return g_source();
    return SystemNow();
}

void Clock::SetSource(Source source)
{
    // Now asks the fixed time first, so it would hide the new source.
    g_fixed = false;
    g_source = std::move(source);
}

void Clock::Fix(DateTime start)
{
    g_fixed = true;
    g_fixedNow = start;
}

void Clock::Advance(std::int64_t ticks) { g_fixedNow.ticks += ticks; }

} // namespace engine
