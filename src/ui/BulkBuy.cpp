#include "ui/BulkBuy.h"

#include "core/PlayerScript.h"
#include "core/numbers/BigNumberFastPaths.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "ui/UIManager.h"
#include "ui/UpgradeButtonScript.h"

#include <algorithm>

BulkBuy* BulkBuy::Instance = nullptr;

// One row per upgrade list row: the bite, then every pet.
static_assert(BulkBuy::Rows == UIManager::UpgradeRows && BulkBuy::Rows == PlayerScript::PetCount + 1);

namespace {

using Pair = BigNumberCalculator::Pair;

int LevelOf(const PlayerScript& player, int row) { return row == 0 ? player.tapLevel : player.PetLevel(row - 1); }

// The price of the row's next level as the player logic holds it now.
Pair LiveCost(const PlayerScript& player, int row)
{
    if (row == 0)
        return { player.tapLevelUpCost, static_cast<float>(player.tapLevelUpCostDecimals) };
    const auto i = static_cast<std::size_t>(row - 1);
    return { player.petLevelUpCost[i], static_cast<float>(player.petLevelUpCostDecimals[i]) };
}

bool Affords(float coins, int coinsDecimals, const Pair& cost)
{
    return IsAtLeast(coins, coinsDecimals, cost[0], static_cast<int>(cost[1]));
}

// The row's own upgrade, the one its button has always bought a level with.
void BuyOne(PlayerScript& player, int row)
{
    if (row == 0)
        player.UpgradeTapDamage();
    else
        player.UpgradeDPSDamage(row - 1);
}

// Levels from `level` up to and including the next one that holds the row: the
// milestone at 10 and at every 25th level, or, for a pet not yet bought after the
// first, its very first level, whose reveal freezes the whole list.
int StepsToStop(int row, int level)
{
    if (row >= 2 && level == 0)
        return 1;
    if (level < 10)
        return 10 - level;
    return 25 - level % 25;
}

UpgradeButtonScript* RowScript(int row)
{
    auto* ui = UIManager::Instance;
    return ui ? ui->upgradeButtonsScripts[static_cast<std::size_t>(row)] : nullptr;
}

} // namespace

void BulkBuy::Awake()
{
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    m_mode = m_sessionMode;
}

void BulkBuy::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

void BulkBuy::OnEnable()
{
    // The list was closed while Koins came and went; its prices catch up as it opens.
    ShowMode();
    ShowAll();
}

void BulkBuy::ShowMode()
{
    for (std::size_t m = 0; m < selected.size(); ++m)
        if (selected[m])
            selected[m]->SetActive(static_cast<int>(m) == static_cast<int>(m_mode));
}

void BulkBuy::SetMode(BulkMode chosen)
{
    if (chosen == m_mode)
        return;
    m_mode = chosen;
    m_sessionMode = chosen;
    ShowMode();
    // x10 asks more of the Koins than one level: which rows a press buys changes.
    if (auto* ui = UIManager::Instance)
        ui->UpdateButtons();
    if (m_mode != BulkMode::One) {
        ShowAll();
        return;
    }
    // Back to single levels: each row shows its next level's price, as the list writes it.
    auto* ui = UIManager::Instance;
    auto* player = PlayerScript::Instance;
    if (!ui || !player)
        return;
    for (int n = 0; n < Rows; ++n) {
        auto* row = RowScript(n);
        if (row && row->costToUpgrade) {
            const Pair cost = LiveCost(*player, n);
            row->costToUpgrade->SetText(ui->FormatNumbers(cost[0], static_cast<int>(cost[1])));
        }
        if (auto* gain = levelGain[static_cast<std::size_t>(n)])
            gain->gameObject().SetActive(false);
        ui->ShowNextLevel(n);
    }
}

const BulkBuy::Ladder& BulkBuy::LadderOf(PlayerScript& player, int row)
{
    auto& ladder = m_ladders[static_cast<std::size_t>(row)];
    const int level = LevelOf(player, row);
    const Pair live = LiveCost(player, row);
    // The first rung is the price the player logic itself holds: if that moved
    // (a new level, or the tables read at start), the ladder is built again.
    if (ladder.level == level && ladder.steps > 0 && ladder.cost[0] == live)
        return ladder;
    ladder.level = level;
    ladder.shownLevels = 0;
    ladder.steps = std::min(StepsToStop(row, level), MostLevels);
    for (int k = 0; k < ladder.steps; ++k) {
        const auto i = static_cast<std::size_t>(k);
        ladder.cost[i] = k == 0 ? live : row == 0 ? player.TapLevelUpCostAt(level + k)
                                                  : player.PetLevelUpCostAt(row - 1, level + k);
        ladder.total[i] = k == 0 ? ladder.cost[0]
                                 : m_numbers.AddOrSubtractNumbers(ladder.total[i - 1][0], ladder.total[i - 1][1], ladder.cost[i][0],
                                     ladder.cost[i][1], true, true);
    }
    return ladder;
}

// How many of the ladder's levels the Koins pay for, paid the way the upgrade pays:
// one price at a time, taken from what is left.
int BulkBuy::AffordableSteps(PlayerScript& player, const Ladder& ladder, int most)
{
    float coins = player.coins;
    int coinsDecimals = player.coinsDecimals;
    const int steps = std::min(most, ladder.steps);
    int k = 0;
    for (; k < steps; ++k) {
        const auto& cost = ladder.cost[static_cast<std::size_t>(k)];
        if (!Affords(coins, coinsDecimals, cost))
            break;
        const auto left = m_numbers.AddOrSubtractNumbers(coins, static_cast<float>(coinsDecimals), cost[0], cost[1], false, true);
        coins = left[0];
        coinsDecimals = static_cast<int>(left[1]);
    }
    return k;
}

BulkBuy::Offer BulkBuy::OfferFor(int row)
{
    auto* player = PlayerScript::Instance;
    if (!player || row < 0 || row >= Rows)
        return {};
    const Ladder& ladder = LadderOf(*player, row);
    int levels = 1;
    if (m_mode == BulkMode::Ten)
        levels = std::min(TenLevels, ladder.steps);
    else if (m_mode == BulkMode::Max)
        levels = std::max(1, AffordableSteps(*player, ladder, ladder.steps)); // none affordable: the next level's price
    return { levels, ladder.total[static_cast<std::size_t>(levels - 1)] };
}

bool BulkBuy::PaysForPress(int row)
{
    // x1 and max buy at least the next level, which the caller knows is paid for.
    auto* player = PlayerScript::Instance;
    if (m_mode != BulkMode::Ten || !player || row < 0 || row >= Rows)
        return true;
    const Ladder& ladder = LadderOf(*player, row);
    const int levels = std::min(TenLevels, ladder.steps);
    return AffordableSteps(*player, ladder, levels) == levels;
}

void BulkBuy::Show(int row, bool force)
{
    // Out of sight nothing is written; the list catches up when it opens.
    if (m_mode == BulkMode::One || !gameObject().ActiveInHierarchy())
        return;
    auto* ui = UIManager::Instance;
    auto* script = RowScript(row);
    if (!ui || !script || !PlayerScript::Instance)
        return;
    const Offer offer = OfferFor(row);
    // The same level and the same number of levels are the same price.
    auto& ladder = m_ladders[static_cast<std::size_t>(row)];
    if (!force && ladder.shownLevels == offer.levels)
        return;
    ladder.shownLevels = offer.levels;
    if (script->costToUpgrade)
        script->costToUpgrade->SetText(ui->FormatNumbers(offer.price[0], static_cast<int>(offer.price[1])));
    if (auto* gain = levelGain[static_cast<std::size_t>(row)]) {
        m_gainText.assign("+");
        m_gainText.append(std::to_string(offer.levels));
        gain->SetText(m_gainText);
        gain->gameObject().SetActive(true);
    }
    ui->ShowNextLevel(row);
}

void BulkBuy::ShowAll()
{
    for (int n = 0; n < Rows; ++n)
        Show(n, true);
}

void BulkBuy::RefreshPrices()
{
    for (int n = 0; n < Rows; ++n)
        Show(n, false);
}

void BulkBuy::Press(int row)
{
    auto* player = PlayerScript::Instance;
    if (!player || row < 0 || row >= Rows)
        return;
    if (m_mode == BulkMode::One) {
        BuyOne(*player, row);
        return;
    }
    const Ladder& ladder = LadderOf(*player, row);
    const int levels = m_mode == BulkMode::Ten ? std::min(TenLevels, ladder.steps) : ladder.steps;
    // x10 buys the levels it shows whole: a part of them would charge another price.
    if (m_mode == BulkMode::Ten && AffordableSteps(*player, ladder, levels) < levels)
        return;
    for (int k = 0; k < levels; ++k) {
        // The first level goes through just as a single press, refusal and all.
        if (k > 0 && !Affords(player->coins, player->coinsDecimals, LiveCost(*player, row)))
            break;
        const int before = LevelOf(*player, row);
        BuyOne(*player, row);
        if (LevelOf(*player, row) == before)
            break;
        if (auto* script = RowScript(row); script && (script->stopForMilestone || script->stopForNewPet))
            break;
    }
}
