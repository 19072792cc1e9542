#pragma once

#include "engine/DateTime.h"

#include <vector>

// The player's whole progress. Field order is declaration order, and the save
// file holds the fields by these names in this order: never reorder or rename.
//
// Arrays and lists that a new record has not been given yet are empty; the save
// file writes an empty array or list as null, which is how older saves and a
// record that has not been completed look. SaveManager::SetDefaultValues fills them.

// The lengths of the record's arrays.
namespace PlayerDataShape {
inline constexpr int PetCount = 25;
inline constexpr int BoostCount = 3;
inline constexpr int CategoryCount = 4;
inline constexpr int SquadCount = 5;
inline constexpr int ItemsPerCharacter = 4;
inline constexpr int PromotionItems = 3;
} // namespace PlayerDataShape

// Owned closet items of one category.
struct Category {
    std::vector<int> itemsOwned; // a List<int> in the file
    bool operator==(const Category&) const = default;
};

// Closet items worn by one squad member, one per category.
struct Character {
    std::vector<int> itemsInUse; // int[4]
    bool operator==(const Character&) const = default;
};

struct PlayerData {
    int zoneNumber = 1;
    int mealNumb = 1;
    engine::DateTime lastTime;
    int ascentionNumb = 0;
    float ascensionBonus = 1.0f;
    int tutorialNumb = 1;
    int farthesLocation = 1;
    int lastStorrySeen = 0;
    float coins = 0.0f;
    int coinsDecimals = 0;
    int jewls = 0;
    int tapLevel = 0;
    std::vector<int> petsLevels;
    std::vector<bool> trainedPets;
    int currentSquad = 2; // BISCUIT
    int favoritePet = 0;
    int favoriteBestie = 0;
    std::vector<int> bestiesLevels;
    int failedMegaMeal = 0;
    bool firstMegaMealReach = false;
    bool vibrations = true;
    bool sound = true;
    bool music = true;
    bool personalizeAds = false;
    int personalizeAdCycle = 0;
    engine::DateTime personalizeAdLastTimeShown;
    std::vector<Category> categories;
    std::vector<Character> charactersCustoms;
    engine::DateTime lastTimePromotionCreated;
    std::vector<int> promoBudleItemsSelected;
    bool promotionBought = false;
    int promoBundlePrice = 0;
    int discountPercent = 0;
    std::vector<engine::DateTime> boostsCooldownsStarts;
    std::vector<int> boostCosts;
    std::vector<bool> boostsActivated;
    std::vector<int> boostSecondsLeft;
    engine::DateTime boostOnExit;
    engine::DateTime lastTimeRateUs;
    int retention = 0;
    bool rateUsNow = false;
    bool rateUsSkipped = false;
    int ascendAfterMM = 8;
    bool ascendReward = false;

    bool operator==(const PlayerData&) const = default;
};
