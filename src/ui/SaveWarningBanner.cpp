/*
 * Polls the result of the last save each frame and shows, words and places the banner to match.
 * Text, visibility and place are touched only when they change.
 */
#include "ui/SaveWarningBanner.h"

#include "core/PanelsScript.h"
#include "core/save/SaveManager.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

std::string SaveWarningBanner::Message(const std::string& reason)
{
    return "Progress is not being saved: " + (reason.empty() ? std::string("the save file cannot be written") : reason)
        + ". Trying again at the next save.";
}

void SaveWarningBanner::Update()
{
    auto* save = SaveManager::Instance;
    // With no save owner, or before its record is loaded, the empty result counts as success and
    // the banner stays hidden.
    const engine::Expected<void> last = save && save->isLoaded ? save->LastSave() : engine::Expected<void> {};
    const bool failing = !last;
    // A new reason during the same run of failures rewrites the text too.
    if (failing && (!m_showing || m_shownReason != last.error().message)) {
        m_shownReason = last.error().message;
        if (messageText)
            messageText->SetText(Message(m_shownReason));
    }
    if (failing != m_showing && banner)
        banner->SetActive(failing);
    m_showing = failing;
    // An open bottom panel (upgrades, squad, besties) covers the table's front, unless
    // it stands beside the table.
    auto* panels = PanelsScript::Instance;
    const int place = panels && panels->lastPanelSelected != 4 && !panels->bottomMenuBeside ? 1 : 0;
    // `m_placed` starts at -1, which matches neither place, so the first failure always positions
    // the banner.
    if (failing && banner && place != m_placed) {
        banner->Rect().anchoredPosition = place ? abovePanel : overTable;
        m_placed = place;
    }
}
