/*
 * Switches one closet button between its looks and passes the player's presses to the closet.
 * Preview, TryToBuyItem and Use go through CustomizationScript::Instance with this button's
 * category and item number; without a closet that step is skipped. The other methods change only
 * what the button shows, except BuyItem, which also writes to the save record.
 */
#include "closet/CustomizeItemScript.h"

#include "closet/CustomizationScript.h"
#include "core/save/SaveManager.h"
#include "engine/GameObject.h"
#include "engine/NullSafe.h"
#include "engine/Required.h"
#include "engine/Text.h"
#include "services/AudioManager.h"

using AudioCalls::Click;
using engine::NullSafe::SetActive;

void CustomizeItemScript::Preview()
{
    Click(true);
    SetActive(buyButton, true);
    SetActive(previewButton, false);
    if (auto* closet = CustomizationScript::Instance)
        closet->ChangePreviewedItems(category, itemNumb);
}

void CustomizeItemScript::TryToBuyItem()
{
    Click(true);
    if (auto* closet = CustomizationScript::Instance)
        closet->TryToBuyItem(category, itemNumb);
}

void CustomizeItemScript::Use()
{
    // The closet goes first, so whatever it does to this button, the use control ends hidden.
    if (auto* closet = CustomizationScript::Instance)
        closet->UseItem(category, itemNumb);
    SetActive(useButton, false);
}

void CustomizeItemScript::Owned()
{
    SetActive(previewButton, false);
    SetActive(buyButton, false);
    SetActive(priceBackground, false);
    SetActive(useButton, true);
    SetActive(ownedOutline, true);
}

// Item 0 returns to its use control, never to a price.
void CustomizeItemScript::Unpreview()
{
    if (itemNumb == 0) {
        SetActive(useButton, true);
        return;
    }
    SetActive(buyButton, false);
    SetActive(previewButton, true);
}

// With start true, a call for another member leaves the outline of item 0 and the use control
// alone. So if member 0 is current and wears item 0, a later call for member 2 does not undo the
// outline.
void CustomizeItemScript::InUse(int squadNumb, int currentSquad, bool start)
{
    if (itemNumb == 0) {
        if (squadNameText)
            squadNameText->SetText("");
        if (squadNumb == currentSquad)
            SetActive(inUseOutline, true);
        else if (!start)
            SetActive(inUseOutline, false);
    } else {
        if (squadNameText && squadNumb >= 0 && squadNumb < static_cast<int>(squadNames.size()))
            squadNameText->SetText("By " + squadNames[static_cast<std::size_t>(squadNumb)]);
        SetActive(inUseOutline, true);
    }
    if (squadNumb == currentSquad)
        SetActive(useButton, false);
    else if (!start)
        SetActive(useButton, true);
}

void CustomizeItemScript::UnuseButton(bool completely, int numb)
{
    if (completely) {
        if (squadNameText)
            squadNameText->SetText("");
        SetActive(inUseOutline, false);
    }
    if (numb == 0)
        SetActive(inUseOutline, false);
    SetActive(useButton, true);
}

void CustomizeItemScript::SetPrice(int price)
{
    if (priceText)
        priceText->SetText(std::to_string(price));
}

// Takes no payment and does not save; BuyPromoBundle does both around it. Duplicates are not
// checked, and CreatePromoBundle compares the length of this list with the item count.
void CustomizeItemScript::BuyItem()
{
    if (auto* save = engine::Required(SaveManager::Instance)) {
        auto& owned = save->State().categories;
        if (category >= 0 && category < static_cast<int>(owned.size()))
            owned[static_cast<std::size_t>(category)].itemsOwned.push_back(itemNumb);
    }
    Owned();
}
