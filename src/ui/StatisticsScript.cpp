/*
 * Gathers what the game reports during play into one Statistics value in memory and writes it out
 * from time to time. Awake loads that value, the reporting methods and Update add to it, and Save
 * puts it on disk. ShowValues only reads it, joining in two values from the save record. One
 * instance at a time holds the counts; a second one destroys its object without loading them.
 */
#include "ui/StatisticsScript.h"

#include "core/PlayerScript.h"
#include "core/numbers/BigNumberFastPaths.h"
#include "core/save/SaveManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "ui/UIManager.h"

StatisticsScript* StatisticsScript::Instance = nullptr;

namespace {

// True when the given number beats `a`. The exponent decides first, so 1.5 with exponent 3 beats
// 900 with exponent 2; an equal number does not count as above.
bool Above(const Statistics::Big& a, float mantissa, float exponent)
{
    return exponent > a[1] || (exponent == a[1] && mantissa > a[0]);
}

} // namespace

void StatisticsScript::Awake()
{
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    m_stats = Statistics::Read(m_folder);
}

void StatisticsScript::OnDestroy()
{
    // A duplicate turned away in Awake holds only zeros, and saving those would wipe the counts on
    // disk.
    if (Instance != this)
        return;
    Save();
    Instance = nullptr;
}

void StatisticsScript::OnApplicationPause(bool pause)
{
    if (pause)
        Save();
}

void StatisticsScript::Update()
{
    auto* player = PlayerScript::Instance;
    if (!player || !player->Playing())
        return;
    // Time played is the time of play, not of panels and stories over it.
    m_stats.secondsPlayed += engine::Time::unscaledDeltaTime();
    if (Above(m_stats.bestBitePower, player->tapDamage, static_cast<float>(player->tapDamageDecimals)))
        m_stats.bestBitePower = { player->tapDamage, static_cast<float>(player->tapDamageDecimals) };
    m_sinceSave += engine::Time::unscaledDeltaTime();
    if (m_sinceSave >= SaveEverySeconds)
        Save();
}

void StatisticsScript::Tap() { ++m_stats.taps; }

// A Mega Meal goes into its own count only, so all meals eaten are the sum of the two.
void StatisticsScript::MealEaten(bool megaMeal)
{
    if (megaMeal)
        ++m_stats.megaMealsEaten;
    else
        ++m_stats.mealsEaten;
}

void StatisticsScript::MegaMealFailed() { ++m_stats.megaMealsFailed; }

void StatisticsScript::KoinsEarned(float koins, int koinsDecimals)
{
    // Written this way round, the test turns away NaN as well as zero and negative amounts; one
    // NaN would spoil the running sum for good.
    if (!(koins > 0))
        return;
    const auto& sum = m_numbers.AddOrSubtractNumbers(m_stats.koinsEarned[0], m_stats.koinsEarned[1], koins,
        static_cast<float>(koinsDecimals), true, false);
    m_stats.koinsEarned = { sum[0], sum[1] };
}

void StatisticsScript::ShowValues()
{
    auto* ui = UIManager::Instance;
    if (!ui)
        return;
    auto count = [ui](std::int64_t n) {
        // Counts past what a float holds exactly still read in the chosen notation.
        float mantissa = static_cast<float>(n);
        int exponent = 0;
        // Each step takes out one thousand: 25,000,000 becomes 25,000 and then 25 with exponent 2,
        // while 10,000 stays whole with exponent 0.
        for (; mantissa > 10000; ++exponent)
            mantissa /= 1000;
        return ui->FormatNumbers(exponent > 0 ? mantissa : std::floor(mantissa), exponent);
    };
    const int wishes = SaveManager::Loaded() ? SaveManager::Instance->State().ascentionNumb : 0;
    const int farthest = SaveManager::Loaded() ? SaveManager::Instance->State().farthesLocation : 1;
    // Locations count from 1 and the names from 0; a location with no name shows as its number.
    const std::string farthestName = farthest >= 1 && static_cast<std::size_t>(farthest) <= ui->art.ZoneNames.size()
        ? ui->art.ZoneNames[static_cast<std::size_t>(farthest - 1)]
        : std::to_string(farthest);
    // These must stay in the order of Rows, since the loop below pairs them with the panel by
    // index alone.
    const std::array<std::string, Rows.size()> texts = {
        count(m_stats.taps),
        count(m_stats.mealsEaten),
        count(m_stats.megaMealsEaten),
        count(m_stats.megaMealsFailed),
        ui->FormatNumbers(m_stats.koinsEarned[0], static_cast<int>(m_stats.koinsEarned[1])),
        UIManager::Duration(static_cast<std::int64_t>(m_stats.secondsPlayed)),
        std::to_string(wishes),
        farthestName,
        ui->FormatNumbers(m_stats.bestBitePower[0], static_cast<int>(m_stats.bestBitePower[1])),
    };
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i])
            values[i]->SetText(texts[i]);
}

void StatisticsScript::Save()
{
    // Reset even if the write fails, so Update tries again after another full interval and not on
    // every frame.
    m_sinceSave = 0;
    std::string error;
    if (!m_stats.Write(m_folder, error))
        engine::Debug::LogWarning("The statistics were not saved: " + error);
}
