/*
 * Drives a bestie card from its own copy of the level, which UpdateElements sets and the two panel
 * methods pass on with the price. Upgrade checks that copy and the saved record, raises both,
 * takes the Jewels and ends by redrawing the card through UpdateElements. The favourite is only
 * passed on to the player object; the heart is switched separately.
 */
#include "economy/BestieScript.h"

#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Animator.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/NullSafe.h"
#include "engine/ParticleSystem.h"
#include "engine/Required.h"
#include "engine/Text.h"
#include "services/AudioManager.h"
#include "services/InsightManager.h"
#include "ui/Notices.h"
#include "ui/UIManager.h"

#include <array>
#include <string>

using AudioCalls::Click;
using engine::NullSafe::SetActive;

std::string_view BestieScript::RockyCardText(int lvl)
{
    static constexpr std::array<std::string_view, RockyMaxLevel> texts = { "Gain coins for 2h", "Gain coins for 4h",
        "Gain coins for 8h", "Gain coins for 12h", "Gain coins for 16h", "Gain coins for 24h" };
    // Levels count from 1 and the table from 0, so level 3 reads entry 2, "Gain coins for 8h". The
    // returned view points at string literals and stays valid after the call.
    if (lvl < 1 || lvl > RockyMaxLevel)
        return {};
    return texts[static_cast<std::size_t>(lvl - 1)];
}

void BestieScript::UpdateElements(int lvl)
{
    level = lvl;
    SetActive(promotionImage, false);
    SetActive(upgradeButton, true);
    if (levelText)
        levelText->SetText("Lv. " + std::to_string(lvl));
    if (bestieNumb == Rocky && amountText)
        if (auto text = RockyCardText(lvl); !text.empty())
            amountText->SetText(text);
    // This must come after the upgrade button is switched on above, or a card at its top level
    // would still offer an upgrade.
    if (lvl >= maxLevels) {
        SetActive(upgradeButton, false);
        SetActive(aboutButton, true);
    }
}

void BestieScript::UpgradePanel()
{
    if (auto* panels = engine::Required(PanelsScript::Instance))
        panels->UpgradeBestiePanel(true, bestieNumb, level, std::to_string(price));
    Click(true);
}

void BestieScript::About()
{
    if (auto* panels = engine::Required(PanelsScript::Instance))
        panels->UpgradeBestiePanel(false, bestieNumb, level, std::to_string(price));
    Click(true);
}

void BestieScript::Upgrade(bool bought)
{
    auto* saveManager = SaveManager::Instance;
    if (!saveManager) {
        engine::Debug::LogWarning("Upgrade saveManager is null");
        return;
    }
    auto& record = saveManager->State();
    // The top level is the last one: a panel left open there sells nothing more, and
    // neither does a card behind the record.
    const bool known = bestieNumb >= 0 && static_cast<std::size_t>(bestieNumb) < record.bestiesLevels.size();
    // The card's level and the record's are checked separately, as either may be ahead. With a
    // maximum of 6, an upgrade from 5 reaches 6 and the next call stops here. A number outside the
    // record is judged by the card's level alone.
    if (level >= maxLevels || (known && record.bestiesLevels[static_cast<std::size_t>(bestieNumb)] >= maxLevels))
        return;
    if (record.jewls < price) {
        if (auto* ui = UIManager::Instance)
            ui->ShowNotice(Notices::NotEnoughJewels);
        return;
    }
    level += 1;
    if (known)
        record.bestiesLevels[static_cast<std::size_t>(bestieNumb)] += 1;
    if (!bought) {
        record.jewls -= price;
        if (auto* insight = InsightManager::Instance) {
            insight->JewelsSpent(price);
            if (bestieNumb == Rocky)
                insight->RockyUpgraded();
        }
    }
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->UpdateJewls(record.jewls, record.jewls, false);

    if (upgradeParticle)
        upgradeParticle->Play();
    if (anim)
        anim->SetTrigger("Upgrade");
    if (auto* audio = AudioManager::Instance)
        audio->PlaySound(audio->milestoneEvolution);
    if (auto* panels = engine::Required(PanelsScript::Instance))
        panels->CloseUpgradeBestiePanel();
    // Redraws with the raised level; if that was the last one, the upgrade button gives way to the
    // information button.
    UpdateElements(level);
}

void BestieScript::SelectFavoriteBestie(int numb)
{
    // Choosing the current favourite again clears it in ChangeFavortieBestie, so this call may
    // also send a bestie away.
    if (auto* player = engine::Required(PlayerScript::Instance))
        player->ChangeFavortieBestie(numb);
    if (auto* insight = InsightManager::Instance)
        insight->FavoritePetBestieSelected();
}

void BestieScript::FavoriteBestie(bool activate) { SetActive(heart, activate); }
