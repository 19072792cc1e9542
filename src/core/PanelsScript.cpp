#include "core/PanelsScript.h"

#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/UIManager.h"

PanelsScript* PanelsScript::Instance = nullptr;

void PanelsScript::Awake()
{
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void PanelsScript::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

void PanelsScript::Pause(bool pause)
{
    if (auto* player = PlayerScript::Instance)
        player->Pause(pause);
}

void PanelsScript::CloseAllPanels()
{
    // The bottom menu and the settings panel close here once they exist.
}

void PanelsScript::EnterMegaMealPanel(bool open, bool fail)
{
    if (enteringMegaMealPanel)
        enteringMegaMealPanel->SetActive(open);
    if (!open)
        return;
    CloseAllPanels();
    if (fail) {
        if (enteringMegaMealPanelAnim)
            enteringMegaMealPanelAnim->SetTrigger("Fail");
        return;
    }
    if (enteringMegaMealPanelAnim)
        enteringMegaMealPanelAnim->SetTrigger("Enter");
    auto* ui = UIManager::Instance;
    if (!ui || ui->art.foodImages.empty())
        return;
    const int count = static_cast<int>(ui->art.foodImages.size());
    const int loc = ((SaveManager::Instance->State().zoneNumber - 1) % count + count) % count;
    if (megaMealEnterPanelImage)
        megaMealEnterPanelImage->emoji = ui->GetFoodImage(loc, 8).image;
    if (megaMealNameEnterText)
        megaMealNameEnterText->SetText(ui->art.ZoneNames[static_cast<std::size_t>(loc)]);
}

void PanelsScript::DefeatMegaMealPanel(bool open, std::string_view earningsAmount, std::string_view zoneName)
{
    if (megaMealPanel)
        megaMealPanel->SetActive(open);
    if (!open)
        return;
    CloseAllPanels();
    if (bossTimer)
        bossTimer->SetActive(false);
    if (megaMealZoneText)
        megaMealZoneText->SetText(zoneName);
    if (megaMealEarningsText)
        megaMealEarningsText->SetText(earningsAmount);
}
