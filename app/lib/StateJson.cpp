// The running game's state as one line of JSON, for the headless run's last line and
// for tests and tools that read what the game holds. Fields kept in the record carry
// the record's names; the live ones the names of the fields that hold them.
#include "app/lib/GameRunner.h"

#include "core/EnemyScript.h"
#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Clock.h"
#include "engine/DateText.h"
#include "ui/UIElementsAnimator.h"

#include <array>
#include <charconv>
#include <cmath>
#include <sstream>
#include <type_traits>
#include <vector>

namespace GameRunner {
namespace {

// A float as its shortest exact text, so 12.7 prints as 12.7 and not 12.699999809.
void Number(std::ostream& out, float value)
{
    if (!std::isfinite(value)) {
        out << "null";
        return;
    }
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    out.write(text, end - text);
}

void Big(std::ostream& out, const char* name, float mantissa, int exponent)
{
    out << '"' << name << "\":{\"mantissa\":";
    Number(out, mantissa);
    out << ",\"exponent\":" << exponent << '}';
}

template <class T>
void List(std::ostream& out, const std::vector<T>& values)
{
    out << '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << (i ? "," : "");
        if constexpr (std::is_same_v<T, bool>)
            out << (values[i] ? "true" : "false");
        else
            out << values[i];
    }
    out << ']';
}

// A local date as the command line takes it, or null when unset.
void Date(std::ostream& out, engine::DateTime date)
{
    if (date.ticks == engine::DateTime::MinValue().ticks)
        out << "null";
    else
        out << '"' << engine::DateText(date) << '"';
}

void Boosts(std::ostream& out, const PlayerScript& player, const PlayerData& record)
{
    // A running boost's seconds left are its timer's whole part, as a quit stores them.
    const std::array<bool, 3> running = { player.boostHelpersActivated, player.boostBPSActivated, player.boostGoldActivated };
    const std::array<float, 3> timers = { player.helpersBoostTimer, player.bpsBoostTimer, player.goldBoostTimer };
    out << ",\"boostSecondsLeft\":[";
    for (std::size_t n = 0; n < running.size(); ++n)
        out << (n ? "," : "") << (running[n] ? static_cast<int>(timers[n]) : 0);
    out << "],\"boostCosts\":";
    List(out, record.boostCosts);
    out << ",\"boostsCooldownsStarts\":[";
    for (std::size_t n = 0; n < record.boostsCooldownsStarts.size(); ++n) {
        out << (n ? "," : "");
        Date(out, record.boostsCooldownsStarts[n]);
    }
    // What the boost panel would count down from if opened now.
    out << "],\"boostCooldownSecondsLeft\":[";
    const auto now = engine::Clock::Now();
    for (std::size_t n = 0; n < record.boostsCooldownsStarts.size(); ++n)
        out << (n ? "," : "") << PanelsScript::BoostCooldownSecondsLeft(now, record.boostsCooldownsStarts[n]);
    out << ']';
}

void Gift(std::ostream& out, const PlayerScript& player)
{
    out << ",\"alienInPlay\":" << (player.alienInPlay ? "true" : "false") << ",\"alienRewardNumb\":";
    if (player.alienInPlay)
        out << player.alienRewardNumb;
    else
        out << "null";
    out << ",\"alienTimer\":";
    if (player.alienInPlay)
        Number(out, player.alienTimer);
    else
        out << "null";
    out << ",\"alienNextAppearingTimer\":";
    Number(out, player.alienNextAppearingTimer);
}

void Closet(std::ostream& out, const PlayerData& record)
{
    out << ",\"charactersCustoms\":[";
    for (std::size_t i = 0; i < record.charactersCustoms.size(); ++i) {
        out << (i ? "," : "") << "{\"itemsInUse\":";
        List(out, record.charactersCustoms[i].itemsInUse);
        out << '}';
    }
    out << ']';
}

// The Koins of the coins still on the table and the Jewels still flying, which the
// counters do not show yet and a save already holds.
void OnTheirWay(std::ostream& out)
{
    float koins = 0;
    int koinsDecimals = 0, jewels = 0;
    if (auto* flying = UIElementsAnimator::Instance) {
        BigNumberCalculator numbers;
        flying->Uncredited(numbers, koins, koinsDecimals, jewels);
    }
    out << ',';
    Big(out, "koinsOnTheirWay", koins, koinsDecimals);
    out << ",\"jewelsOnTheirWay\":" << jewels;
}

} // namespace

std::string StateJson()
{
    std::ostringstream out;
    auto* player = PlayerScript::Instance;
    auto* enemy = EnemyScript::Instance;
    auto* save = SaveManager::Instance;
    if (!player || !enemy || !save)
        return "{}";
    const auto& record = save->State();
    auto drop = enemy->GetGoldEarning();
    out << "{\"meal\":" << record.mealNumb << ",\"location\":" << record.zoneNumber
        << ",\"farthestLocation\":" << record.farthesLocation << ",\"megaMeal\":" << (enemy->IsBoos() ? "true" : "false")
        << ",\"megaMealSecondsLeft\":";
    // The timer keeps its last value between Mega Meals; only a running one means anything.
    if (enemy->IsBoos())
        Number(out, enemy->bossTimer);
    else
        out << "null";
    out << ',';
    // As the health bar reads it: an eaten meal's health, below 0, is 0.
    if (enemy->health > 0)
        Big(out, "health", enemy->health, enemy->healthDecimals);
    else
        Big(out, "health", 0, 0);
    out << ',';
    Big(out, "maxHealth", enemy->maxHealth, enemy->maxHealthDecimals);
    out << ',';
    Big(out, "koinDrop", drop[0], static_cast<int>(drop[1]));
    out << ',';
    Big(out, "koins", player->coins, player->coinsDecimals);
    OnTheirWay(out);
    out << ",\"jewels\":" << record.jewls << ',';
    Big(out, "bitePower", player->tapDamage, player->tapDamageDecimals);
    out << ',';
    Big(out, "nextBitePrice", player->tapLevelUpCost, player->tapLevelUpCostDecimals);
    out << ',';
    Big(out, "bps", player->petsDPSTotal, player->petsDPSTotalDecimals);
    out << ",\"biteLevel\":" << record.tapLevel << ",\"petLevels\":";
    List(out, record.petsLevels);
    out << ",\"bestiesLevels\":";
    List(out, record.bestiesLevels);
    Closet(out, record);
    out << ",\"mealsEatenThisSession\":" << enemy->levelsThisSession << ",\"taps\":" << player->tapsNumb
        << ",\"playing\":" << (player->Playing() ? "true" : "false") << ",\"boostsRunning\":["
        << (player->boostHelpersActivated ? "true" : "false") << ',' << (player->boostBPSActivated ? "true" : "false") << ','
        << (player->boostGoldActivated ? "true" : "false") << ']';
    Boosts(out, *player, record);
    Gift(out, *player);
    out << '}';
    return out.str();
}

} // namespace GameRunner
