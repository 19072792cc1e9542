// The HUD's forwarding of the panels that game logic opens and closes: callers
// ask the HUD, which words the texts and hands the rest to the panels controller.
#include "ui/UIManager.h"

#include "core/GameManager.h"
#include "core/PanelsScript.h"
#include "engine/Text.h"
#include "core/save/SaveManager.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

namespace {

PanelsScript* Panels(PanelsScript* known)
{
    return known ? known : PanelsScript::Instance;
}

} // namespace

void UIManager::OfflineEarnings(bool open, float amount, int amountDecimals)
{
    if (auto* p = Panels(panels))
        p->OfflineEarningsPanel(open, open ? FormatNumbers(amount, amountDecimals) : std::string());
}

void UIManager::GoToLocationPanel(bool open)
{
    auto* p = Panels(panels);
    if (!p)
        return;
    if (!open) {
        p->GoToLocationpanel(false, std::string(), 0);
        return;
    }
    const int location = SaveManager::Instance ? SaveManager::Instance->State().ascendAfterMM : 1;
    // A location beyond the names (a record from a longer game) shows the last one.
    const int named = std::clamp(location, 1, std::max(1, static_cast<int>(art.ZoneNames.size())));
    const std::string name = art.ZoneNames.empty() ? std::string() : art.ZoneNames[static_cast<std::size_t>(named - 1)];
    p->GoToLocationpanel(true, name, location * 50);
}

void UIManager::SetTrainedPet(int petNumb)
{
    if (auto* p = Panels(panels))
        p->SetTrainedPetPanel(petNumb);
}

void UIManager::TrainedPet(bool open)
{
    if (auto* p = Panels(panels))
        p->ShowTrainedPetPanel(open);
}

void UIManager::PersonalizeAd(bool open)
{
    if (auto* p = Panels(panels))
        p->PersonalizeAdPanel(open);
}

void UIManager::AscendOpen()
{
    auto* p = Panels(panels);
    if (!p)
        return;
    // What the Wish will do, from the record: the bonus grows by 0.2, the first Wish
    // trains pet 0 and a later one one of the candidates, and the next start pays
    // 25 Jewels and 100 Koins per Wish made.
    if (p->ascendRewardText && SaveManager::Instance) {
        const auto& record = SaveManager::Instance->State();
        auto percent = [](float bonus) { return std::to_string(static_cast<int>(std::lround((bonus - 1.0f) * 100.0f))) + "%"; };
        std::string text = "Wish bonus " + percent(record.ascensionBonus) + " \u2192 " + percent(record.ascensionBonus + 0.2f)
            + " on every bite and pet\n";
        const std::vector<int> candidates = record.ascentionNumb == 0 ? std::vector<int> { 0 } : GameManager::TrainingCandidates(record.trainedPets);
        if (candidates.empty()) {
            text += "Every pet is trained already\n";
        } else {
            text += candidates.size() > 1 ? "Trained: one of " : "Trained: ";
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                const auto pet = static_cast<std::size_t>(candidates[i]);
                text += (i ? ", " : "") + (pet < petNames.size() ? petNames[pet] : std::string("a pet"));
            }
            text += " (BPS x1.5)\n";
        }
        text += "Next start: 25 Jewels and " + std::to_string((record.ascentionNumb + 1) * 100) + " Koins";
        p->ascendRewardText->SetText(text);
    }
    p->AscendPanel();
}

void UIManager::OfflineAway(std::int64_t awaySeconds, std::int64_t paidSeconds, std::int64_t capSeconds, float rate,
    int rateDecimals, bool rockyCanGrow)
{
    auto* p = Panels(panels);
    if (!p || !p->offlineAwayText)
        return;
    // Pets at their first levels earn less than a tenth of a Koin a second, which would
    // read as 0 beside the Koins the offer pays; such a rate is given by the hour.
    std::string shownRate = FormatRate(rate, rateDecimals) + " Koins/s";
    if (rateDecimals == 0 && rate > 0 && rate < 0.05f)
        shownRate = FormatRate(rate * 3600, 0) + " Koins/h";
    std::string text = "Away " + Duration(awaySeconds) + ", paid for " + Duration(paidSeconds) + " of up to "
        + Duration(capSeconds) + " at " + shownRate;
    if (paidSeconds < awaySeconds && rockyCanGrow)
        text += "\nUpgrade Rocky to let your squad eat longer while away";
    p->offlineAwayText->SetText(text);
}

std::string UIManager::Duration(std::int64_t seconds)
{
    const std::int64_t minutes = seconds / 60, hours = minutes / 60, days = hours / 24;
    auto part = [](std::int64_t n, const char* unit) { return std::to_string(n) + " " + unit; };
    if (days > 0)
        return part(days, "d") + (hours % 24 ? " " + part(hours % 24, "h") : "");
    if (hours > 0)
        return part(hours, "h") + (minutes % 60 ? " " + part(minutes % 60, "min") : "");
    if (minutes > 0)
        return part(minutes, "min");
    return part(seconds, "s");
}

void UIManager::CloseAllPanels()
{
    if (auto* p = Panels(panels))
        p->CloseAllPanels();
}
