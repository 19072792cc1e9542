/*
 * Estimates what the player earns a second from recent taps, standing damage and the current meal.
 * Update gathers play time and calls Sample about every half second; Sample stores the tap count,
 * adds up the damage, and passes it through KoinRate to the HUD.
 */
#include "ui/KoinsPerSecond.h"

#include "core/EnemyScript.h"
#include "core/PlayerScript.h"
#include "core/numbers/BigNumberFastPaths.h"
#include "engine/Time.h"
#include "ui/KoinRate.h"
#include "ui/UIManager.h"

#include <algorithm>

void KoinsPerSecond::Update()
{
    auto* player = PlayerScript::Instance;
    if (!player || !player->Playing())
        return;
    m_sinceSample += engine::Time::deltaTime();
    if (m_sinceSample < SampleSeconds)
        return;
    // The remainder is carried over rather than cleared: at 0.52 seconds, 0.02 counts towards the
    // next sample, so the spacing does not drift with the frame rate.
    m_sinceSample -= SampleSeconds;
    Sample();
}

float KoinsPerSecond::TapsPerSecond() const
{
    if (m_kept < 2)
        return 0;
    // Samples bound intervals, so 11 of them span 10 * 0.5 = 5 seconds; 30 taps more at the end
    // than at the start give 6 a second.
    return static_cast<float>(m_taps[static_cast<std::size_t>(m_kept - 1)] - m_taps[0]) / (SampleSeconds * static_cast<float>(m_kept - 1));
}

void KoinsPerSecond::Sample()
{
    // Not checked for null here, because Update has already done so before calling.
    auto* player = PlayerScript::Instance;
    auto* enemy = EnemyScript::Instance;
    auto* ui = UIManager::Instance;
    if (!enemy || !ui)
        return;
    // When full, the oldest count drops out and the rest move down, which keeps m_taps[0] the
    // start of the window.
    if (m_kept == static_cast<int>(m_taps.size())) {
        std::shift_left(m_taps.begin(), m_taps.end(), 1);
        --m_kept;
    }
    m_taps[static_cast<std::size_t>(m_kept++)] = player->tapsNumb;

    // The pets' and helpers' BPS, then the bites at the rate they came.
    auto damage = m_numbers.AddOrSubtractNumbers(player->petsDPSTotal, static_cast<float>(player->petsDPSTotalDecimals),
        player->helpingSquadDamage, static_cast<float>(player->helpingSquadDamageDecimals), true, false);
    const float taps = TapsPerSecond();
    if (taps > 0) {
        const auto bites = m_numbers.MultiplyNumbers(player->tapDamage * player->tapMultiplier,
            static_cast<float>(player->tapDamageDecimals), taps, 0, true, false);
        damage = m_numbers.AddOrSubtractNumbers(damage[0], damage[1], bites[0], bites[1], true, false);
    }
    // The meal on the table, as it is served: a Mega Meal's health and its drop.
    const BigNumberCalculator::Pair health { enemy->maxHealth, static_cast<float>(enemy->maxHealthDecimals) };
    auto drop = enemy->GetGoldEarning();
    drop[0] *= std::max(1.0f, enemy->goldMultiplier);
    const auto rate = KoinRate::PerSecond(m_numbers, damage, health, drop);
    ui->UpdateKoinsPerSecond(rate[0], static_cast<int>(rate[1]));
}
