// UIManager's favourite pet, squad buttons, settings toggles, outside links and
// the notice that answers a refused tap.
#include "ui/UIManager.h"

#include "core/save/SaveManager.h"
#include "economy/SquadButtonScript.h"
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Platform.h"
#include "engine/Toggle.h"
#include "services/AudioManager.h"
#include "ui/NoticeBanner.h"
#include "ui/Notices.h"
#include "ui/UpgradeButtonScript.h"

namespace {

void ShowStar(UpgradeButtonScript* row, bool show)
{
    if (row)
        row->FavoritePet(show);
}

void ShowParticles(engine::ParticleSystem* particles, bool show)
{
    if (particles)
        particles->gameObject().SetActive(show);
}

} // namespace

// Moves the favourite's star, animation, crumbs and return button from lastFavoritePet to petNumb,
// where 0 means no favourite. Going from 3 to 5 clears the star on row 3, fires "Exit" and stars
// row 5; going from 0 to 5 fires "Enter" instead; going from 5 to 0 takes the first branch.
void UIManager::UpdateFavoritePet(int petNumb)
{
    // A number outside the list gives null, which ShowStar skips, so the rest of the change still
    // goes through.
    auto row = [this](int n) { return n >= 0 && n < UpgradeRows ? upgradeButtonsScripts[static_cast<std::size_t>(n)] : nullptr; };
    if (petNumb == 0) {
        // Clearing twice must not fire "UnselectExit" again with no favourite showing.
        if (lastFavoritePet == 0)
            return;
        if (favoritePetAnim)
            favoritePetAnim->SetTrigger("UnselectExit");
        ShowStar(row(lastFavoritePet), false);
        ShowParticles(crumbsFavoritePetParticles, false);
        if (auto* audio = AudioManager::Instance)
            audio->AdvanceReturnButton(false);
        lastFavoritePet = 0;
        return;
    }
    if (lastFavoritePet > 0) {
        // The old star goes before the new one is lit: when petNumb equals lastFavoritePet, the
        // row must end with its star on.
        ShowStar(row(lastFavoritePet), false);
        if (favoritePetAnim)
            favoritePetAnim->SetTrigger("Exit");
    } else if (favoritePetAnim) {
        favoritePetAnim->SetTrigger("Enter");
    }
    ShowStar(row(petNumb), true);
    ShowParticles(crumbsFavoritePetParticles, true);
    if (auto* audio = AudioManager::Instance)
        audio->AdvanceReturnButton(true);
    // Written last, because the steps above still need the previous pet to know which row to
    // clear.
    lastFavoritePet = petNumb;
}

void UIManager::ChangeFavoritePetImage()
{
    if (!saveManager)
        return;
    const auto& record = saveManager->State();
    // The record counts pets from 1 and petImages from 0, so favourite 1 shows image 0. A record
    // of 0 gives -1, and the picture and crown stay as they were.
    const int pet = record.favoritePet - 1;
    if (pet < 0 || static_cast<std::size_t>(pet) >= petImages.size())
        return;
    if (favoritePetImage)
        favoritePetImage->emoji = petImages[static_cast<std::size_t>(pet)];
    // The size check comes first because trainedPets may be shorter than petImages; a pet beyond
    // its end gets no crown.
    if (favoritePetCrown)
        favoritePetCrown->SetActive(static_cast<std::size_t>(pet) < record.trainedPets.size() && record.trainedPets[static_cast<std::size_t>(pet)]);
}

// With stop set, each button is switched off and squadInUse is not read; otherwise each is
// switched on and only the one whose index equals squadInUse is marked as in use.
void UIManager::SquadButtons(bool stop, int squadInUse)
{
    for (std::size_t i = 0; i < squadButtonScripts.size(); ++i) {
        auto* button = squadButtonScripts[i];
        if (!button)
            continue;
        if (stop) {
            button->SetActiveButton(false);
        } else {
            button->SetActiveButton(true);
            button->ButtonInUse(static_cast<int>(i) == squadInUse);
        }
    }
}

void UIManager::TurnOffToggleButton(int buttonNumb)
{
    if (buttonNumb < 0 || buttonNumb >= static_cast<int>(toggleButtons.size()))
        return;
    // Restoring the saved look must not flip the setting again.
    if (auto* toggle = toggleButtons[static_cast<std::size_t>(buttonNumb)])
        toggle->SetIsOnWithoutNotify(true);
}

void UIManager::GrayOutAdPrivacyButton()
{
    if (adPrivacyButton)
        adPrivacyButton->interactable = false;
}

// Numbers 1 to 4 open links[0] to links[3] and 6 opens links[4], because 5 is the store page,
// built from the application's own identifier. Thus 4 reads links[3], and any other number does
// nothing.
void UIManager::OpenLink(int numb)
{
    std::string address;
    switch (numb) {
    case 1:
    case 2:
    case 3:
    case 4:
        address = settings.links[static_cast<std::size_t>(numb - 1)];
        break;
    case 5:
        address = "market://details?id=" + engine::Application::identifier();
        break;
    case 6:
        address = settings.links[4];
        break;
    default:
        return;
    }
    // An address left empty in the settings only reaches the log; the player sees a notice only
    // when opening a real address fails.
    if (address.empty()) {
        engine::Debug::LogWarning("OpenLink " + std::to_string(numb) + " has no address in the settings");
        return;
    }
    // Only a store page that really opened ends the rating prompts: on a device with
    // no store the player is asked again later, and told why nothing opened.
    if (!engine::Platform::OpenUrl(address)) {
        ShowNotice(numb == 5 ? Notices::NoStore : Notices::PageNotOpened);
        return;
    }
    if (numb == 5 && saveManager) {
        saveManager->State().rateUsNow = true;
        saveManager->SaveGame(false);
    }
}

void UIManager::ShowNotice(std::string_view message)
{
    if (noticeBanner)
        noticeBanner->Show(message);
    else
        engine::Debug::LogWarning("ShowNotice noticeBanner is null");
}
