#pragma once

#include "core/save/PlayerData.h"

#include <cstdint>
#include <string>

// The torture test's records: iteration k is spread over many fields, so a record
// that mixes two iterations, or is cut short, cannot pass for a whole one.
namespace TortureRecord {

inline void Encode(PlayerData& record, int k)
{
    record.jewls = k;
    record.mealNumb = k % 1000 + 1;
    record.coinsDecimals = k * 7;
    record.retention = ~k;
    record.petsLevels.assign(25, 0);
    for (int i = 0; i < 25; ++i)
        record.petsLevels[i] = k + i;
    record.boostSecondsLeft = { k, k + 1, k + 2 };
    record.categories.at(3).itemsOwned = { 0, k, k * 3 };
    record.lastTimePromotionCreated.ticks = 630'000'000'000'000'000 + k;
}

// The iteration of a whole record, or an explanation of what does not match.
inline bool Check(const PlayerData& record, int& k, std::string& why)
{
    k = record.jewls;
    PlayerData expected = record;
    Encode(expected, k);
    if (expected == record)
        return true;
    why = "record of iteration " + std::to_string(k) + " does not hold that iteration everywhere";
    return false;
}

} // namespace TortureRecord
