#pragma once

#include "core/save/PlayerData.h"
#include "engine/DateTime.h"

#include <string>
#include <vector>

// The values a loaded record may hold. The reader checks a file's shape; this
// checks what the shape carries, because one value out of range (a flipped byte in
// a level, a meal past the last location, an infinite Koin count) would otherwise
// hang or crash every later start once it has been written back.
//
// Each field outside its range is brought to the nearest sound value, and one line
// per repaired field says which field held what ("mealNumb was 5000, now 1000").
namespace RecordRepair {

// The highest values a record can reach in honest play, with room to spare; the
// loops over levels and exponents stay short below them. A value that play raises
// is taken as it is up to twice its limit (its ceiling, below), and one beyond is
// set to the limit.
inline constexpr int MaxLevel = 10'000; // bite and pet levels
inline constexpr int MaxWishes = 10'000;
inline constexpr int MaxJewels = 1'000'000'000; // twice that still leaves room in an int
inline constexpr int MaxCount = 1'000'000'000;  // counters that only grow (retention)
inline constexpr int MaxExponent = 1'000'000;   // thousands exponent of the Koins
inline constexpr int MaxItemNumber = 999;       // closet item numbers
inline constexpr int MaxItemsOwned = 1000;      // entries in one category's list
static_assert(MaxItemsOwned > MaxItemNumber, "a list of each item once must fit");
inline constexpr int RockyMaxLevel = 6;
inline constexpr int BestieMaxLevel = 99; // a card shows two digits

// The most a value that play raises may hold: what a load takes as it is. Play
// stops there too, so a record the checks took is never cut at a later start.
constexpr int Ceiling(int high) { return 2 * high; }
inline constexpr int LevelCeiling = Ceiling(MaxLevel);
inline constexpr int WishCeiling = Ceiling(MaxWishes);
inline constexpr int JewelCeiling = Ceiling(MaxJewels);
inline constexpr int CountCeiling = Ceiling(MaxCount);
static_assert(JewelCeiling > MaxJewels && CountCeiling > MaxCount, "a ceiling must fit an int");

// `value` changed by `by`, going no higher than `ceiling`.
constexpr int Raised(int value, int by, int ceiling)
{
    const long long sum = static_cast<long long>(value) + by;
    return sum > ceiling ? ceiling : static_cast<int>(sum);
}

// Repairs `record` in place; `now` is the local date and time of the start.
// Returns the repairs made, empty when the record was sound.
std::vector<std::string> Repair(PlayerData& record, engine::DateTime now);

} // namespace RecordRepair
