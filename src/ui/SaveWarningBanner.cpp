#include "ui/SaveWarningBanner.h"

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
    const bool failing = save && save->isLoaded && !save->LastSaveSucceeded();
    if (failing && (!m_showing || m_shownReason != save->LastSaveError())) {
        m_shownReason = save->LastSaveError();
        if (messageText)
            messageText->SetText(Message(m_shownReason));
    }
    if (failing != m_showing && banner)
        banner->SetActive(failing);
    m_showing = failing;
}
