/*
 * Builds fixed PlayerData records that the peer tests look up by name. Named is the way in: the
 * test passes the same name to the peer program and to this function, then compares the two
 * results. A value changed here therefore has to change in the peer as well.
 */
#include "PeerFixtures.h"

#include <stdexcept>

namespace PeerFixtures {

namespace {
engine::DateTime Local(std::int64_t ticks) { return { ticks, engine::DateTime::Kind::Local }; }
} // namespace

PlayerData Sample()
{
    PlayerData p;
    p.zoneNumber = 7;
    p.mealNumb = 312;
    // Ticks are 100 nanoseconds, so the added 1234567 is about 0.12 seconds. A date cut to whole
    // seconds or milliseconds would no longer match.
    p.lastTime = Local(638400000000000000 + 1234567);
    p.ascentionNumb = 3;
    // Has no exact binary form, so a detour through text or double that rounds differently shows
    // up.
    p.ascensionBonus = 1.6f;
    p.tutorialNumb = 9;
    p.farthesLocation = 11;
    p.lastStorrySeen = 6;
    p.coins = 123.456f;
    p.coinsDecimals = 4;
    p.jewls = 1250;
    p.tapLevel = 77;
    // 7 and 50 share no factor, so the 25 levels all differ (0, 7, 14 and on to 18 for the last)
    // and a swapped pair is noticed.
    for (int i = 0; i < 25; ++i)
        p.petsLevels.push_back((i * 7) % 50);
    p.trainedPets.assign(25, false);
    // The first, one inner and the last element, which shows a shift at either end of the list.
    p.trainedPets[0] = p.trainedPets[3] = p.trainedPets[24] = true;
    p.currentSquad = 4;
    p.favoritePet = 12;
    p.favoriteBestie = 1;
    p.bestiesLevels = { 5, 9 };
    p.failedMegaMeal = 2;
    p.firstMegaMealReach = true;
    p.vibrations = false;
    p.sound = false;
    p.music = false;
    p.personalizeAds = true;
    p.personalizeAdCycle = 3;
    p.personalizeAdLastTimeShown = Local(638300000000000000 + 9990000);
    p.categories = { { { 0, 5, 2 } }, { { 0, 14, 3, 4, 8 } }, { { 0, 13 } }, { { 0, 1, 2, 3, 4, 5, 6, 7, 8 } } };
    p.charactersCustoms = { { { 5, 14, 13, 0 } }, { { 2, 3, 0, 1 } }, { { 0, 0, 0, 0 } }, { { 1, 4, 0, 8 } }, { { 2, 8, 13, 7 } } };
    p.lastTimePromotionCreated = Local(638390000000000000 + 5550000);
    p.promoBudleItemsSelected = { 3, 17, 22 };
    p.promotionBought = true;
    p.promoBundlePrice = 450;
    p.discountPercent = 60;
    // A default date sits between two local ones, so both the ticks and the kind vary inside one
    // array.
    p.boostsCooldownsStarts = { Local(638399990000000000 + 10000), engine::DateTime {}, Local(638399999000000000 + 7770000) };
    p.boostCosts = { 25, 50, 75 };
    p.boostsActivated = { true, false, true };
    p.boostSecondsLeft = { 120, 0, 37 };
    p.boostOnExit = Local(638400000000000000 + 4440000);
    // The one date of kind Utc in this record, so a reader that takes each date as local fails
    // here.
    p.lastTimeRateUs = { 638000000000000000, engine::DateTime::Kind::Utc };
    p.retention = 14;
    p.rateUsNow = true;
    p.rateUsSkipped = true;
    p.ascendAfterMM = 11;
    p.ascendReward = true;
    return p;
}

PlayerData Fresh() { return {}; }

PlayerData Sparse()
{
    PlayerData p;
    p.zoneNumber = 5;
    p.petsLevels = { 1, 2, 3 };
    p.categories = { { { 0 } }, {}, {}, {}, {}, {} };
    // Only index 1 is filled, which leaves 298 empty entries in a row after it, more than a
    // one-byte count can hold.
    p.charactersCustoms.resize(300);
    p.charactersCustoms[1].itemsInUse = { 1, 2, 3, 4 };
    p.boostsCooldownsStarts = { engine::DateTime {} };
    // The upper end of the tick range, together with a kind other than the default.
    p.lastTime = Local(engine::DateTime::MaxTicks);
    return p;
}

PlayerData Dressed()
{
    // As the closet leaves a record: items bought one by one and in bundles (a bundle
    // item bought again is listed twice), every member dressed, one wearer per item.
    PlayerData p;
    p.zoneNumber = 3;
    p.mealNumb = 117;
    p.jewls = 4;
    p.currentSquad = 0;
    p.bestiesLevels = { 1, 1 };
    // Item 3 in the first list and item 14 in the second appear twice. Order and repeats have to
    // survive, so these lists must not be sorted or made unique.
    p.categories = { { { 0, 5, 1, 6, 11, 3, 3, 9, 2, 7 } }, { { 0, 14, 3, 5, 12, 1, 2, 7, 9, 10, 13, 15, 6, 8, 11, 4, 14 } },
        { { 0, 13, 5, 1, 2 } }, { { 0, 2, 5 } } };
    // Each character's four numbers pick from the four lists above in order: 6, 3, 5 and 2 are in
    // the first, second, third and fourth list. Apart from 0, no number comes twice in the same
    // position.
    p.charactersCustoms = { { { 6, 3, 5, 2 } }, { { 11, 14, 13, 0 } }, { { 0, 5, 1, 5 } }, { { 5, 12, 0, 0 } }, { { 3, 0, 2, 0 } } };
    p.lastTimePromotionCreated = Local(639000000000000000 + 8640000000);
    p.promoBudleItemsSelected = { 3, 11, 2 };
    p.promotionBought = true;
    p.promoBundlePrice = 284;
    p.discountPercent = 15;
    return p;
}

PlayerData Named(const std::string& name)
{
    if (name == "dressed")
        return Dressed();
    if (name == "sample")
        return Sample();
    if (name == "fresh")
        return Fresh();
    if (name == "sparse")
        return Sparse();
    // Throwing keeps a mistyped name from passing as some default record.
    throw std::invalid_argument("unknown fixture " + name);
}

} // namespace PeerFixtures
