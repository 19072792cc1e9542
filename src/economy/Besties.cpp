// PlayerScript's part of the besties: choosing the favourite that sits by the table.
#include "core/PlayerScript.h"

#include "core/save/SaveManager.h"
#include "ui/UIManager.h"

void PlayerScript::ChangeFavortieBestie(int bestieNumb)
{
    // Choosing the favourite again sends it away; the choice is saved with the next save.
    auto& record = saveManager->State();
    record.favoriteBestie = bestieNumb == record.favoriteBestie ? 0 : bestieNumb;
    uiManager->UpdateFavoriteBestie(record.favoriteBestie);
}
