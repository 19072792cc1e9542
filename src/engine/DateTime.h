#pragma once

#include <cstdint>

namespace engine {

// A date and time as .NET keeps it: 100 ns ticks since 0001-01-01 and a kind.
// The save file stores these two values as they are, so we never convert.
struct DateTime {
    enum class Kind : std::uint8_t { Unspecified = 0,
        Utc = 1,
        Local = 2 };

    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;
    // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;
    Kind kind = Kind::Unspecified;

    // The smallest date: what an unset field holds.
    static constexpr DateTime MinValue() { return {}; }
    constexpr bool IsUnset() const { return ticks == 0; }

    // The 64-bit form of the binary format: ticks in the low 62 bits, kind in the top two.
    constexpr std::uint64_t ToBinary() const
    {
        return static_cast<std::uint64_t>(ticks) | (static_cast<std::uint64_t>(kind) << 62);
    }
    static constexpr DateTime FromBinary(std::uint64_t raw)
    {
        return { static_cast<std::int64_t>(raw & 0x3FFF'FFFF'FFFF'FFFFull), static_cast<Kind>(raw >> 62) };
    }

    constexpr int Millisecond() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }
    // Whole seconds and days from `earlier` to this time, truncated.
    constexpr std::int64_t SecondsSince(DateTime earlier) const { return (ticks - earlier.ticks) / TicksPerSecond; }
    constexpr std::int64_t DaysSince(DateTime earlier) const { return (ticks - earlier.ticks) / TicksPerDay; }

    constexpr bool operator==(const DateTime&) const = default;
};

} // namespace engine
