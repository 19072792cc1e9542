#pragma once

#include "core/save/PlayerData.h"

#include <cstdint>
#include <string>

// The torture test's records: iteration k is spread over many fields, so a record
// that mixes two iterations, or is cut short, cannot pass for a whole one.
namespace TortureRecord {

// Every value stays in its range, so loading never repairs (and so never changes)
// a whole record.
inline void Encode(PlayerData& record, int k)
{
    record.jewls = k;
    record.mealNumb = k % 1000 + 1;
    record.zoneNumber = (record.mealNumb - 1) / 50 + 1;
    record.farthesLocation = 20;
    record.coins = static_cast<float>(10 + k % 9000);
    record.coinsDecimals = k % 1000;
    record.retention = 3 * k + 1;
    record.petsLevels.assign(25, 0);
    for (int i = 0; i < 25; ++i)
        record.petsLevels[i] = (k + i) % 10'000;
    record.boostSecondsLeft = { k % 35, (k + 1) % 300, (k + 2) % 900 };
    record.categories.at(3).itemsOwned = { 0, k % 1000, (k * 3) % 1000 };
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
