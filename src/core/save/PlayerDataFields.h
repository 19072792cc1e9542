#pragma once

// The record's one list of fields and what the codecs share of it: the schema the
// graph writer and reader take, the class records our files carry, the ids they
// use. The four codecs behind PlayerDataFormat.h each have a file of their own:
// this list (PlayerDataFormat.cpp), the graph writer (PlayerDataGraphWriter.cpp),
// the streaming writer and reader (PlayerDataStream.cpp) and the graph decoder
// (PlayerDataGraphReader.cpp).

#include "core/save/PlayerData.h"
#include "engine/nrbf/Encoder.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <cstdint>
#include <vector>

namespace PlayerDataFormat::detail {

using namespace engine::nrbf;

inline constexpr const char* ListOfInt = "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// The record's fields in declaration order, each with its kind; the schema, the
// writer and the reader all walk this one list.
template <typename Record, typename Visitor>
void VisitFields(Record& p, Visitor& v)
{
    v.Int("zoneNumber", p.zoneNumber);
    v.Int("mealNumb", p.mealNumb);
    v.Date("lastTime", p.lastTime);
    v.Int("ascentionNumb", p.ascentionNumb);
    v.Float("ascensionBonus", p.ascensionBonus);
    v.Int("tutorialNumb", p.tutorialNumb);
    v.Int("farthesLocation", p.farthesLocation);
    v.Int("lastStorrySeen", p.lastStorrySeen);
    v.Float("coins", p.coins);
    v.Int("coinsDecimals", p.coinsDecimals);
    v.Int("jewls", p.jewls);
    v.Int("tapLevel", p.tapLevel);
    v.Ints("petsLevels", p.petsLevels);
    v.Bools("trainedPets", p.trainedPets);
    v.Int("currentSquad", p.currentSquad);
    v.Int("favoritePet", p.favoritePet);
    v.Int("favoriteBestie", p.favoriteBestie);
    v.Ints("bestiesLevels", p.bestiesLevels);
    v.Int("failedMegaMeal", p.failedMegaMeal);
    v.Bool("firstMegaMealReach", p.firstMegaMealReach);
    v.Bool("vibrations", p.vibrations);
    v.Bool("sound", p.sound);
    v.Bool("music", p.music);
    v.Bool("personalizeAds", p.personalizeAds);
    v.Int("personalizeAdCycle", p.personalizeAdCycle);
    v.Date("personalizeAdLastTimeShown", p.personalizeAdLastTimeShown);
    v.Categories("categories", p.categories);
    v.Characters("charactersCustoms", p.charactersCustoms);
    v.Date("lastTimePromotionCreated", p.lastTimePromotionCreated);
    v.Ints("promoBudleItemsSelected", p.promoBudleItemsSelected);
    v.Bool("promotionBought", p.promotionBought);
    v.Int("promoBundlePrice", p.promoBundlePrice);
    v.Int("discountPercent", p.discountPercent);
    v.Dates("boostsCooldownsStarts", p.boostsCooldownsStarts);
    v.Ints("boostCosts", p.boostCosts);
    v.Bools("boostsActivated", p.boostsActivated);
    v.Ints("boostSecondsLeft", p.boostSecondsLeft);
    v.Date("boostOnExit", p.boostOnExit);
    v.Date("lastTimeRateUs", p.lastTimeRateUs);
    v.Int("retention", p.retention);
    v.Bool("rateUsNow", p.rateUsNow);
    v.Bool("rateUsSkipped", p.rateUsSkipped);
    v.Int("ascendAfterMM", p.ascendAfterMM);
    v.Bool("ascendReward", p.ascendReward);
}

// Our record's bounds: its own file cap; otherwise the reader's.
Limits RecordLimits();

const Schema& RecordSchema();

inline constexpr std::int32_t RootId = 1;
inline constexpr std::int32_t LibraryId = 2;

// The record's class records, encoded once: every save writes them and every load
// of one of our files compares against them.
struct RecordMetadata {
    ClassMetadata playerData, category, character, list;
    std::vector<std::uint8_t> start;                       // the header, the library and the root's class record
    std::vector<std::uint8_t> categoryName, characterName; // as an array names its element class
};

const RecordMetadata& Metadata();

} // namespace PlayerDataFormat::detail
