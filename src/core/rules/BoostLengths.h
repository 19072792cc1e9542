#pragma once

#include "core/save/PlayerData.h"

#include <array>

// How long each boost runs, in seconds, by slot: 0 helpers, 1 BPS, 2 gold. A
// boost's timer holds its whole length while it rests, and a saved time left is
// never more than that.
namespace BoostLengths {

inline constexpr std::array<int, PlayerDataShape::BoostCount> Seconds { 35, 300, 900 };

inline constexpr float Of(int slot) { return static_cast<float>(Seconds[static_cast<std::size_t>(slot)]); }

} // namespace BoostLengths
