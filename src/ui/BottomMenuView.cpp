/*
 * Shows the body unless the last selected panel is 4, calling SetActive only on a change.
 */
#include "ui/BottomMenuView.h"

#include "core/PanelsScript.h"
#include "engine/GameObject.h"

void BottomMenuView::Sync()
{
    if (!body || !panels)
        return;
    const bool open = panels->lastPanelSelected != 4;
    if (body->ActiveSelf() != open)
        body->SetActive(open);
}
