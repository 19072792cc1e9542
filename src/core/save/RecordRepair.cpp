#include "core/save/RecordRepair.h"

#include "core/rules/BoostLengths.h"
#include "core/rules/MealFormulas.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace RecordRepair {
namespace {

using namespace PlayerDataShape;
constexpr int FirstBoostCost = 25;
constexpr int FirstWishLocation = 8;
constexpr float WishStep = 0.2f;

std::string Text(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "infinity" : "-infinity";
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

class Repairer {
public:
    explicit Repairer(engine::DateTime now)
        : m_now(now) { }

    std::vector<std::string> lines;

    void Note(std::string_view field, const std::string& was, const std::string& now)
    {
        lines.push_back(std::string(field) + " was " + was + ", now " + now);
    }

    void Int(std::string_view field, int& value, int low, int high)
    {
        const int repaired = std::clamp(value, low, high);
        if (repaired != value) {
            Note(field, std::to_string(value), std::to_string(repaired));
            value = repaired;
        }
    }

    // A value that play raises (levels, Jewels, counters): `high` is the most a
    // record reaches in honest play. Up to its ceiling (twice that, where play stops)
    // it is taken as it is, so a record repaired to `high` and played on is never
    // repaired again; above, it is `high`.
    void Grown(std::string_view field, int& value, int low, int high)
    {
        if (value >= low && value <= Ceiling(high))
            return;
        const int repaired = value < low ? low : high;
        Note(field, std::to_string(value), std::to_string(repaired));
        value = repaired;
    }

    void GrownInts(const std::string& field, std::vector<int>& values, int low, int high)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            Grown(field + "[" + std::to_string(i) + "]", values[i], low, high);
    }

    // An array that must hold exactly `length` entries: missing ones take `fill`.
    template <typename T>
    void Length(std::string_view field, std::vector<T>& values, std::size_t length, const T& fill)
    {
        if (values.size() == length)
            return;
        Note(field, std::to_string(values.size()) + " entries", std::to_string(length));
        values.resize(length, fill);
    }

    void Ints(const std::string& field, std::vector<int>& values, int low, int high)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            Int(field + "[" + std::to_string(i) + "]", values[i], low, high);
    }

    // The game stores only "now" in its dates; one later than a day from now came
    // from a clock that was wrong then or from damage, and would stretch every wait
    // measured from it (or leave the range of the format when something is added).
    void Date(std::string_view field, engine::DateTime& value)
    {
        if (value.ticks < 0 || value.ticks > engine::DateTime::MaxTicks
            || value.ticks > m_now.ticks + engine::DateTime::TicksPerDay) {
            Note(field, std::to_string(value.ticks) + " ticks", "now");
            value = m_now;
        }
    }

private:
    engine::DateTime m_now;
};

// Koins are a big number in normal form: never negative, a finite mantissa of at
// most 10000, at least 10 when the exponent is above 0, and an exponent from 0 on.
void Koins(Repairer& r, float& mantissa, int& exponent)
{
    const std::string was = Text(mantissa) + " at exponent " + std::to_string(exponent);
    float m = mantissa;
    int e = exponent;
    if (std::isnan(m) || m < 0) {
        m = 0;
        e = 0;
    }
    if (std::isinf(m))
        m = 10000.0f;
    if (e < 0) {
        m = static_cast<float>(static_cast<double>(m) * std::pow(1000.0, e));
        e = 0;
    }
    if (e > 2 * MaxExponent) { // headroom as for the other values that play raises
        e = MaxExponent;
        m = std::clamp(m, 10.0f, 10000.0f);
    }
    while (m > 10000.0f && e < 2 * MaxExponent) {
        m /= 1000.0f;
        e += 1;
    }
    m = std::min(m, 10000.0f);
    while (e > 0 && m < 10.0f) {
        m *= 1000.0f;
        e -= 1;
    }
    if (m != mantissa || e != exponent || std::isnan(mantissa)) {
        r.Note("coins", was, Text(m) + " at exponent " + std::to_string(e));
        mantissa = m;
        exponent = e;
    }
}

void WishBonus(Repairer& r, float& bonus, int wishes)
{
    // Each Wish adds 0.2 in float steps, so a long run of Wishes drifts a little.
    const float expected = 1.0f + WishStep * static_cast<float>(wishes);
    if (std::isfinite(bonus) && std::fabs(bonus - expected) <= 0.001f * expected)
        return;
    r.Note("ascensionBonus", Text(bonus), Text(expected));
    bonus = expected;
}

void Closet(Repairer& r, PlayerData& p)
{
    r.Length("categories", p.categories, CategoryCount, Category { { 0 } });
    for (std::size_t c = 0; c < p.categories.size(); ++c) {
        auto& owned = p.categories[c].itemsOwned;
        const std::string field = "categories[" + std::to_string(c) + "].itemsOwned";
        const auto bad = [](int item) { return item < 0 || item > MaxItemNumber; };
        if (auto it = std::find_if(owned.begin(), owned.end(), bad); it != owned.end()) {
            r.Note(field, "item " + std::to_string(*it), "without the items outside 0 to " + std::to_string(MaxItemNumber));
            owned.erase(std::remove_if(owned.begin(), owned.end(), bad), owned.end());
        }
        // Buying appends without looking, so an item may be listed more than once;
        // a list too long to keep loses nothing when each item is kept once, in the
        // order first bought, and then fits.
        if (owned.size() > MaxItemsOwned) {
            const std::size_t was = owned.size();
            std::array<bool, MaxItemNumber + 1> seen {};
            owned.erase(std::remove_if(owned.begin(), owned.end(), [&seen](int item) { return std::exchange(seen[static_cast<std::size_t>(item)], true); }),
                owned.end());
            r.Note(field, std::to_string(was) + " entries", std::to_string(owned.size()) + ", each item once");
        }
        // Item 0 is the undressed default that every player owns.
        if (std::find(owned.begin(), owned.end(), 0) == owned.end()) {
            r.Note(field, "without item 0", "with item 0");
            owned.insert(owned.begin(), 0);
        }
    }

    r.Length("charactersCustoms", p.charactersCustoms, SquadCount, Character { std::vector<int>(ItemsPerCharacter, 0) });
    for (std::size_t s = 0; s < p.charactersCustoms.size(); ++s) {
        auto& worn = p.charactersCustoms[s].itemsInUse;
        const std::string field = "charactersCustoms[" + std::to_string(s) + "].itemsInUse";
        r.Length(field, worn, ItemsPerCharacter, 0);
        for (std::size_t c = 0; c < worn.size(); ++c) {
            const auto& owned = p.categories[c].itemsOwned;
            if (std::find(owned.begin(), owned.end(), worn[c]) == owned.end()) {
                r.Note(field + "[" + std::to_string(c) + "]", std::to_string(worn[c]) + " (not owned)", "0");
                worn[c] = 0;
            }
        }
    }
}

} // namespace

std::vector<std::string> Repair(PlayerData& p, engine::DateTime now)
{
    using namespace MealFormulas;
    Repairer r(now);

    // The meal decides the location: meals 1 to 50 are location 1, and so on. A meal
    // out of range with a sound location restarts that location rather than
    // carrying the player to the first or the last one.
    if ((p.mealNumb < 1 || p.mealNumb > LastMeal) && p.zoneNumber >= 1 && p.zoneNumber <= LastLocation)
        r.Int("mealNumb", p.mealNumb, (p.zoneNumber - 1) * MealsPerLocation + 1, (p.zoneNumber - 1) * MealsPerLocation + 1);
    r.Int("mealNumb", p.mealNumb, 1, LastMeal);
    r.Int("zoneNumber", p.zoneNumber, (p.mealNumb - 1) / MealsPerLocation + 1, (p.mealNumb - 1) / MealsPerLocation + 1);
    r.Int("farthesLocation", p.farthesLocation, p.zoneNumber, LastLocation);
    r.Int("lastStorrySeen", p.lastStorrySeen, 0, LastLocation);

    r.Grown("ascentionNumb", p.ascentionNumb, 0, MaxWishes);
    WishBonus(r, p.ascensionBonus, p.ascentionNumb);
    r.Int("ascendAfterMM", p.ascendAfterMM, FirstWishLocation, LastLocation);

    Koins(r, p.coins, p.coinsDecimals);
    r.Grown("jewls", p.jewls, 0, MaxJewels);
    r.Grown("tapLevel", p.tapLevel, 0, MaxLevel);
    r.Length("petsLevels", p.petsLevels, PetCount, 0);
    r.GrownInts("petsLevels", p.petsLevels, 0, MaxLevel);
    r.Length("trainedPets", p.trainedPets, PetCount, false);

    r.Int("currentSquad", p.currentSquad, 0, SquadCount - 1);
    r.Int("favoritePet", p.favoritePet, 0, PetCount);
    r.Length("bestiesLevels", p.bestiesLevels, 2, 1);
    r.Int("bestiesLevels[0]", p.bestiesLevels[0], 1, RockyMaxLevel);
    r.Int("bestiesLevels[1]", p.bestiesLevels[1], 1, BestieMaxLevel);
    r.Int("favoriteBestie", p.favoriteBestie, 0, 2);
    r.Int("failedMegaMeal", p.failedMegaMeal, 0, 2);
    r.Int("personalizeAdCycle", p.personalizeAdCycle, 0, 3);
    r.Grown("retention", p.retention, 0, MaxCount);

    Closet(r, p);
    r.Length("promoBudleItemsSelected", p.promoBudleItemsSelected, PromotionItems, 0);
    r.Ints("promoBudleItemsSelected", p.promoBudleItemsSelected, 0, MaxItemNumber);
    r.Grown("promoBundlePrice", p.promoBundlePrice, 0, MaxJewels);
    r.Int("discountPercent", p.discountPercent, 0, 100);

    r.Length("boostsCooldownsStarts", p.boostsCooldownsStarts, BoostCount, engine::DateTime::MinValue());
    r.Length("boostCosts", p.boostCosts, BoostCount, FirstBoostCost);
    r.GrownInts("boostCosts", p.boostCosts, FirstBoostCost, MaxJewels);
    r.Length("boostsActivated", p.boostsActivated, BoostCount, false);
    r.Length("boostSecondsLeft", p.boostSecondsLeft, BoostCount, 0);
    for (int b = 0; b < BoostCount; ++b)
        r.Int("boostSecondsLeft[" + std::to_string(b) + "]", p.boostSecondsLeft[b], 0, BoostLengths::Seconds[b]);

    r.Date("lastTime", p.lastTime);
    r.Date("personalizeAdLastTimeShown", p.personalizeAdLastTimeShown);
    r.Date("lastTimePromotionCreated", p.lastTimePromotionCreated);
    for (std::size_t b = 0; b < p.boostsCooldownsStarts.size(); ++b)
        r.Date("boostsCooldownsStarts[" + std::to_string(b) + "]", p.boostsCooldownsStarts[b]);
    r.Date("boostOnExit", p.boostOnExit);
    r.Date("lastTimeRateUs", p.lastTimeRateUs);
    return std::move(r.lines);
}

} // namespace RecordRepair
