// The HUD's forwarding of the panels that game logic opens and closes: callers
// ask the HUD, which words the texts and hands the rest to the panels controller.
#include "ui/UIManager.h"

#include "core/PanelsScript.h"
#include "core/save/SaveManager.h"

#include <algorithm>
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
    if (auto* p = Panels(panels))
        p->AscendPanel();
}

void UIManager::CloseAllPanels()
{
    if (auto* p = Panels(panels))
        p->CloseAllPanels();
}
