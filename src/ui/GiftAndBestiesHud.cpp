// UIManager's part of the flying gift and the besties: the gift panel's reward
// text, the favourite bestie beside the table, the cards' levels and the Jewel
// counters inside the panels.
#include "ui/UIManager.h"

#include "core/PanelsScript.h"
#include "core/save/SaveManager.h"
#include "economy/BestieScript.h"
#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "services/AudioManager.h"

namespace {

BestieScript* Card(const std::vector<BestieScript*>& cards, int favourite)
{
    // A favourite is stored as bestie number + 1.
    const int index = favourite - 1;
    // The sign is tested before the cast, which would turn -1 into a huge index. Favourite 0,
    // meaning none, ends here with null.
    if (index < 0 || static_cast<std::size_t>(index) >= cards.size())
        return nullptr;
    return cards[static_cast<std::size_t>(index)];
}

void MarkCard(BestieScript* card, bool favourite)
{
    if (card)
        card->FavoriteBestie(favourite);
}

} // namespace

void UIManager::AlienPanel(bool open, bool newAlien, int giftNumb, float amount, int amountDecimals)
{
    if (!panels)
        return;
    // Closing shows no reward, so the amount is not formatted and the text is empty.
    if (!open) {
        panels->AlienPanel(false, newAlien, giftNumb, "");
        return;
    }
    std::string text = FormatNumbers(amount, amountDecimals);
    // The gift number picks the currency: 2 reads as Koins, 3 and above as Jewels.
    text += giftNumb >= 3 ? " Jewels" : " Koins";
    panels->AlienPanel(true, newAlien, giftNumb, text);
}

void UIManager::BottomPanels(int numb)
{
    if (panels)
        panels->BottomPanels(numb);
}

// Moves the display from lastFavoriteBestie to bestieNumb. Both are stored as bestie number + 1,
// which frees 0 to mean none. Going from 0 to 2 fires "Enter", from 2 to 4 "Exit", and from 4 to 0
// "UnselectExit"; a second clearing in a row does nothing.
void UIManager::UpdateFavoriteBestie(int bestieNumb)
{
    if (bestieNumb == 0) {
        if (lastFavoriteBestie == 0)
            return;
        if (favoriteBestieAnim)
            favoriteBestieAnim->SetTrigger("UnselectExit");
        MarkCard(Card(bestieScripts, lastFavoriteBestie), false);
        if (auto* audio = AudioManager::Instance)
            audio->AdvanceReturnButton(false);
        lastFavoriteBestie = 0;
        return;
    }
    // A value that names no card (a damaged save) shows nothing rather than a stranger.
    if (!Card(bestieScripts, bestieNumb))
        return;
    // A refused number has already returned, leaving the earlier favourite, its mark and
    // lastFavoriteBestie untouched.
    if (lastFavoriteBestie > 0) {
        MarkCard(Card(bestieScripts, lastFavoriteBestie), false);
        if (favoriteBestieAnim)
            favoriteBestieAnim->SetTrigger("Exit");
    } else if (favoriteBestieAnim) {
        favoriteBestieAnim->SetTrigger("Enter");
    }
    // Marking comes after the old card is cleared, so the same bestie chosen twice keeps its mark.
    MarkCard(Card(bestieScripts, bestieNumb), true);
    if (auto* audio = AudioManager::Instance)
        audio->AdvanceReturnButton(true);
    lastFavoriteBestie = bestieNumb;
}

void UIManager::ChangeFavoriteBestieImage()
{
    if (!saveManager || !favoriteBestieImage)
        return;
    const int bestie = saveManager->State().favoriteBestie - 1;
    // With no favourite the index is -1 and the picture stays as it was; favourite 1 takes the
    // first sprite.
    if (bestie < 0 || static_cast<std::size_t>(bestie) >= bestiesSprites.size())
        return;
    favoriteBestieImage->emoji = bestiesSprites[static_cast<std::size_t>(bestie)];
}

void UIManager::ShowBestieLevels()
{
    const auto& levels = saveManager->State().bestiesLevels;
    // Both lists start at bestie 0, without the favourite's offset, and the shorter one ends the
    // loop. A level below 1 leaves its card as it is.
    for (std::size_t i = 0; i < bestieScripts.size() && i < levels.size(); ++i)
        if (bestieScripts[i] && levels[i] >= 1)
            bestieScripts[i]->UpdateElements(levels[i]);
}

void UIManager::ShowPanelJewels(int jewls)
{
    // Either counter may be absent; those present get the same text, with no decimals.
    if (jewelsNumbBestiesPanel)
        jewelsNumbBestiesPanel->SetText(FormatNumbers(static_cast<float>(jewls), 0));
    if (jewelsNumbBoostPanel)
        jewelsNumbBoostPanel->SetText(FormatNumbers(static_cast<float>(jewls), 0));
}
