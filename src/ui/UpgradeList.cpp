// UIManager's side of the upgrade list: writing the rows, refreshing their
// affordability, milestones and the new-pet reveal.
#include "ui/UIManager.h"

#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Required.h"
#include "services/AudioManager.h"
#include "ui/BulkBuy.h"
#include "ui/NextLevel.h"
#include "ui/UpgradeButtonScript.h"

// A row is passed true when the player's flag for it is set and BulkBuy, if there is one, says the
// press is paid for. Rows past the end of the shorter list are not refreshed, and a held row
// ignores what it is passed.
void UIManager::UpdateButtons()
{
    auto* player = PlayerScript::Instance;
    if (!player)
        return;
    const auto& enabled = player->GetButtonsEnabled();
    auto* bulk = BulkBuy::Instance;
    for (std::size_t i = 0; i < upgradeButtonsScripts.size() && i < enabled.size(); ++i)
        if (auto* row = upgradeButtonsScripts[i])
            row->UpdateButton(enabled[i] && (!bulk || bulk->PaysForPress(static_cast<int>(i))));
    UpgradeNotification(player->NewPetToBuy());
    // A max press buys what the Koins allow, so its prices follow every change of Koins.
    if (bulk)
        bulk->RefreshPrices();
}

void UIManager::UpdateLevelingUpButton(int levelingButtonNumb, int levelNumb, float damage, int damageDecimals, float coins, int coinsDecimals)
{
    // The row number is used as an index before any check, so callers must pass one that exists; a
    // null entry is tolerated.
    auto* row = upgradeButtonsScripts[static_cast<std::size_t>(levelingButtonNumb)];
    if (!row)
        return;
    // Three texts into one reused buffer: the level, then the value, then the cost.
    const std::string level = FormatNumbers(static_cast<float>(levelNumb), 0);
    m_rowText = FormatNumbers(damage, damageDecimals);
    m_rowText.append(levelingButtonNumb == 0 ? " bp" : " bps");
    const std::string cost = FormatNumbers(coins, coinsDecimals);
    row->UpdateButtonInfo(level, m_rowText, cost, false);
    if (auto* bulk = BulkBuy::Instance)
        bulk->RefreshRow(levelingButtonNumb);
    // Follows RefreshRow because it asks BulkBuy for this row's offer in turn.
    ShowNextLevel(levelingButtonNumb);
    // A row at level 0 still gets its texts and price above, but it is not marked as bought and
    // does not open the row after it.
    if (levelNumb < 1)
        return;
    row->Buy(levelingButtonNumb == 0);
    // Owning pet row n opens row n + 1: row 3 at level 1 unlocks row 4. Row 0 opens nothing, and
    // the upper bound of 24 makes row 25 the last one unlocked this way.
    if (levelingButtonNumb >= 1 && levelingButtonNumb <= 24)
        if (auto* next = upgradeButtonsScripts[static_cast<std::size_t>(levelingButtonNumb + 1)])
            next->Unlock();
}

void UIManager::ShowNextLevel(int row)
{
    auto* player = PlayerScript::Instance;
    if (row < 0 || row >= UpgradeRows || !player)
        return;
    auto* script = upgradeButtonsScripts[static_cast<std::size_t>(row)];
    if (!script)
        return;
    auto* bulk = BulkBuy::Instance;
    // The gain is worked out for as many levels as one press would buy, or for a single level
    // without BulkBuy.
    const int levels = bulk ? bulk->OfferFor(row).levels : 1;
    script->ShowNext(NextLevel::Gain(*player, *this, row, levels), NextLevel::Milestone(*player, row));
}

void UIManager::UpdateTrainedPetsImages(const std::vector<bool>& train)
{
    // Row 0 is the bite, so row n shows pet n - 1 and the loop starts at 1. With three pictures
    // rows 1 to 3 are written and row 4 is skipped. A pet beyond the end of train counts as
    // untrained.
    for (std::size_t n = 1; n < upgradeButtonsScripts.size(); ++n) {
        auto* row = upgradeButtonsScripts[n];
        if (!row || n > petImages.size())
            continue;
        const int pet = static_cast<int>(n) - 1;
        const bool trained = static_cast<std::size_t>(pet) < train.size() && train[static_cast<std::size_t>(pet)];
        const std::string& name = static_cast<std::size_t>(pet) < petNames.size() ? petNames[static_cast<std::size_t>(pet)] : petImages[0];
        row->SetNameAndTrained(name, trained, GetPetSprite(2, pet), GetPetSprite(1, pet), GetPetSprite(0, pet));
    }
    UpdateUpgradeButtonsPositions();
}

void UIManager::UpdateUpgradeButtonsPositions()
{
    auto* bite = upgradeButtonsScripts[0];
    if (!bite)
        return;
    // Positions are measured from row 0, which stays put, and not from each row's present place,
    // so repeated calls do not drift. Row 3 lands at x0 + 915.
    const float x0 = bite->gameObject().Rect().anchoredPosition.x;
    for (std::size_t k = 1; k < upgradeButtonsScripts.size(); ++k)
        if (auto* row = upgradeButtonsScripts[k])
            row->SetPosition(x0 + 305.0f * static_cast<float>(k));
}

void UIManager::UpgradeMilestone(int buttonNumb, bool milestone, float milestoneMultiplier)
{
    auto* row = upgradeButtonsScripts[static_cast<std::size_t>(buttonNumb)];
    if (!row)
        return;
    // The milestone path also holds the row for a second; a normal upgrade just plays its effects
    // and ignores the multiplier.
    if (milestone)
        row->MilestoneUpgrade(milestoneMultiplier);
    else
        row->NormalUpgrade();
}

void UIManager::PetBuying(int petNumb)
{
    // Frozen from this moment; the sequence counts the 1.2 s and releases the rows.
    for (auto* row : upgradeButtonsScripts)
        if (row)
            row->NewPet(true);
    gameObject().StartSequence(FreezButtons());
    if (newPetAnim)
        newPetAnim->SetTrigger("New");
    if (auto* audio = AudioManager::Instance)
        if (auto* player = engine::Required(PlayerScript::Instance))
            audio->PlayVoice(audio->newPetVOs, static_cast<int>(player->currentSquad));
    // A negative petNumb becomes a huge unsigned number in the cast and fails this check too,
    // leaving the picture as it was.
    if (newPetImage && static_cast<std::size_t>(petNumb) < petImages.size())
        newPetImage->emoji = petImages[static_cast<std::size_t>(petNumb)];
}

engine::Task UIManager::FreezButtons()
{
    co_await engine::WaitSeconds(1.2f);
    for (auto* row : upgradeButtonsScripts)
        if (row)
            row->NewPet(false);
    // Has to come after the loop: a frozen row would drop the refresh, and NewPet(false) does not
    // switch the buy button back on by itself.
    UpdateButtons();
}

void UIManager::UpgradeNotification(bool show)
{
    if (upgradeNotificationImage)
        upgradeNotificationImage->SetActive(show);
}

void UIManager::UnlockAllPets()
{
    // Lifts the locks without buying anything; a row still needs UpdateButton before its button
    // reacts to its price.
    for (auto* row : upgradeButtonsScripts)
        if (row)
            row->Unlock();
}

const std::string& UIManager::GetPetSprite(int petState, int petNumb) const
{
    // One emoji per pet serves all three looks; the rows tint the locked and the
    // unbought picture.
    static const std::string none;
    // The result is a reference, so the empty case needs a string that outlives the call.
    if (petImages.empty())
        return none;
    // Anything out of range falls back to the first picture: with 25 pictures, pet 30 gets picture
    // 0. petState is checked but does not affect which picture is chosen.
    if (petState < 0 || petState > 2 || petNumb < 0 || static_cast<std::size_t>(petNumb) >= petImages.size())
        return petImages[0];
    return petImages[static_cast<std::size_t>(petNumb)];
}
