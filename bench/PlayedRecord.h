#pragma once

#include "core/save/PlayerData.h"
#include "core/save/SaveManager.h"

// A record well into a game: levels, trained pets, owned and worn items, dates. The
// save benchmarks and the comparison with BinaryFormatter encode and decode this one.
inline PlayerData PlayedRecord()
{
    SaveManager owner("/nonexistent");
    owner.SetDefaultValues();
    PlayerData record = owner.State();
    record.mealNumb = 437;
    record.zoneNumber = 9;
    record.coins = 1234.5f;
    record.coinsDecimals = 7;
    record.jewls = 815;
    record.tapLevel = 640;
    for (int i = 0; i < 25; ++i)
        record.petsLevels[static_cast<std::size_t>(i)] = 300 - 11 * i;
    for (int i = 0; i < 7; ++i)
        record.trainedPets[static_cast<std::size_t>(i)] = true;
    for (int item = 1; item < 12; ++item)
        record.categories[static_cast<std::size_t>(item % 4)].itemsOwned.push_back(item);
    record.lastTime = { 639'000'000'123'456'789, engine::DateTime::Kind::Local };
    return record;
}
