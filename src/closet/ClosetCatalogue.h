#pragma once

#include "closet/Sprite.h"

#include <array>
#include <string>
#include <vector>

// The closet's design data (data/closet.json): every item of the four categories
// with its picture and price in Jewels, what goes with each shirt, how each squad
// member looks undressed, the members' display names and the items the lists
// never show.
struct ClosetItem {
    std::string name;
    Sprite sprite; // what a figure wears
    int cost = 0;  // Jewels
};

struct FigureLook {
    engine::Color fur, hair;
    Sprite defaultHat;                // drawn when no hat is worn; empty for most members
    std::vector<engine::Color> blurs; // front blur i, and entry 2 for every blur behind
};

struct ClosetCatalogue {
    static constexpr int CategoryCount = 4;
    static constexpr int SquadCount = 5;
    static constexpr int ShirtCategory = 2;
    static constexpr int ArmCount = 4;

    std::array<std::string, SquadCount> squadNames;
    std::array<FigureLook, SquadCount> figures;
    std::array<std::vector<int>, CategoryCount> withheld;
    std::array<std::vector<ClosetItem>, CategoryCount> items;
    // By shirt number.
    std::vector<Sprite> shirtsPromoSprites;
    std::vector<std::vector<Sprite>> armsForShirts; // empty: the arms of shirt 0
    std::vector<engine::Color> colorsOfBlursFront, colorsOfBlursBehind;

    bool Withheld(int category, int item) const;

    // Reads and checks the file; on a fault, `error` names the file and the field.
    static bool Load(const std::string& path, ClosetCatalogue& out, std::string& error);
};
