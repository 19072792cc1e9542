#include "onboarding/TutorialsScript.h"

#include "core/GameManager.h"
#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Required.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "onboarding/StoryScript.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"

#include <algorithm>

#include <array>
#include <string>

TutorialsScript* TutorialsScript::Instance = nullptr;

namespace {

// The bottom menu's tabs as this game lays them out: the upgrade list (the lines
// call its tab the Pets button), the squad and the besties.
constexpr int PetsPanel = 0;
constexpr int SquadPanel = 1;
constexpr int BestiesPanel = 3;

constexpr int Ember = 5;
constexpr int GoldBoost = 2; // ChangeSquadMember takes the member's number plus one

// The lines, by step number; steps 10 and 11 do not exist.
constexpr std::array<std::string_view, 25> Lines = {
    "",
    "It’s time to eat. Eat everything! Tap anywhere to eat the meal!",
    "Remember to improve your bite to eat faster!! Tap on the Pets button to open the menu. ",
    "The cookie card shows your Bite Power! Tap the button to improve your bite.",
    "Pets eat even when you’re not tapping! Tap on the Pets button to open the menu.",
    "Buy your first pet to help you! Tap on the button to buy a pet.",
    "Remember to evolve your pets and your bite constantly! Tap anywhere to continue.",
    "One SQUAD member is the hungriest at each location! Try them and look for the hearts! Tap on the SQUAD button to switch characters.",
    "I’ll give you this one… Ember is the hungriest at the Campground! Tap on the Select button to choose Ember.",
    "Watch out for flying gifts! They're filled with Koins or Jewels! Tap on the gift to open it.",
    "",
    "",
    "You can also use Jewels to customize your characters! Go on, treat yourself to something cool! Tap on the Closet button to browse items.",
    "Now tap on one of the tabs and have a look around. I'm sure you'll find something that fits you! Tap on any item tab to open it.",
    "When you fail a Mega Meal you go back to the current level. Tap anywhere to continue.",
    "Upgrading your Bite and your Pets may help you to defeat a Mega Meal. Tap on the Pets button to open the menu.",
    "When you’re ready to try again, tap on the Mega Meal button. Tap anywhere to continue.",
    "WOW! How far we came, right? You may, now, make a wish and restart better! Tap on the Wish button to learn more",
    "When you restart, you receive a Wish Bonus that multiplies your Bite Power and your Pets' BPS. Tap anywhere to continue.",
    "Boosts may help you to finish a difficult Mega Meal! Tap on the Boosts button to activate a boost.",
    "Boosts give you super powers! You can watch an Ad or use Jewels to activate them. Tap on the Boosts button to view them.",
    "But don't worry, this one's on me, ok? Tap on the button to select the boost.",
    "Now, buy Radu Zoziz to double the Koins you get! Tap the FREE button to activate the boost.",
    "Besties are pets with super powers that give you permanent bonuses! Tap on the Besties button to see your besties.",
    "Rocky the Raccoon, collects Koins while you're away. You can upgrade him so he collects more Koins!",
};

std::string Trigger(int tutNumb) { return "Tut" + std::to_string(tutNumb); }

void OpenBottomPanel(int numb)
{
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->BottomPanels(numb);
}

// The list opens at its first row, where the step's control is.
void ScrollToStart(int numb)
{
    auto* panels = PanelsScript::Instance;
    if (!panels)
        return;
    const auto i = static_cast<std::size_t>(numb);
    if (i < panels->bottomPanelsScroolRects.size() && panels->bottomPanelsScroolRects[i])
        panels->bottomPanelsScroolRects[i]->SetHorizontalNormalizedPosition(0);
}

// The boost buttons sit on the table's front, under the bottom menu: closing the
// menu shows them.
void ShowBoosts()
{
    if (auto* panels = engine::Required(PanelsScript::Instance))
        panels->CloseAllPanels();
}

} // namespace

void TutorialsScript::Awake()
{
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void TutorialsScript::OnEnable()
{
    if (!anim)
        anim = gameObject().GetComponent<engine::Animator>();
}

void TutorialsScript::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

std::string_view TutorialsScript::Line(int tutNumb)
{
    if (tutNumb < 0 || static_cast<std::size_t>(tutNumb) >= Lines.size())
        return {};
    return Lines[static_cast<std::size_t>(tutNumb)];
}

// A lesson that asks for what the player has already done is passed by: the pets'
// lesson and its "Buy your first pet" once a pet is owned go straight to their
// closing line.
bool TutorialsScript::AlreadyDone(int tutNumb)
{
    auto* save = SaveManager::Instance;
    if (!save || (tutNumb != 4 && tutNumb != 5))
        return false;
    const auto& levels = save->State().petsLevels;
    return std::any_of(levels.begin(), levels.end(), [](int level) { return level > 0; });
}

void TutorialsScript::StartTutorial(int tutNumb)
{
    if (AlreadyDone(tutNumb)) {
        StartTutorial(6);
        return;
    }
    if (auto* panels = engine::Required(PanelsScript::Instance))
        panels->CloseAllPanels();
    Show(tutNumb);
}

void TutorialsScript::Chain(int tutNumb)
{
    if (AlreadyDone(tutNumb)) {
        StartTutorial(6);
        return;
    }
    Show(tutNumb);
}

void TutorialsScript::Show(int tutNumb)
{
    if (anim) {
        anim->SetBool("Exit", false);
        anim->SetTrigger(Trigger(tutNumb));
    }
    if (auto* player = engine::Required(PlayerScript::Instance))
        player->Pause(true);
    if (auto* audio = AudioManager::Instance)
        audio->PetSounds();
    ChangeText(tutNumb);
    m_shownStep = tutNumb;
}

bool TutorialsScript::SomethingElsePauses()
{
    // The start-up resumes play itself once its prompts are answered.
    if (auto* flow = GameManager::Instance; flow && !flow->StartUpFinished())
        return true;
    if (auto* panels = PanelsScript::Instance; panels && panels->PausingPanelOpen())
        return true;
    if (auto* story = StoryScript::Instance; story && story->Showing())
        return true;
    // The closet stops the game while it is open and resumes it when it closes.
    if (auto* ui = UIManager::Instance; ui && ui->customizeCanvas && ui->customizeCanvas->ActiveSelf())
        return true;
    return false;
}

void TutorialsScript::ExitTutorial(int tutNumb)
{
    // A copy of a step's control that is still on screen for a moment after the
    // step has been left (its clip has not hidden it yet) must not act twice.
    if (tutNumb != m_shownStep)
        return;
    m_shownStep = 0;
    auto* player = PlayerScript::Instance;
    if (player && !SomethingElsePauses())
        player->Pause(false);
    if (auto* audio = AudioManager::Instance)
        audio->AdvanceReturnButton(true);
    if (anim) {
        // A step chained before the clip ran would otherwise come back after "Exit".
        anim->ResetTrigger(Trigger(tutNumb));
        anim->SetBool("Exit", true);
    }
    // A lesson may have bought a level or switched the member at the table.
    if (player)
        player->CalculateTapDamage();

    auto* ui = UIManager::Instance;
    switch (tutNumb) {
    case 1:
        if (player)
            player->ApplyTap();
        break;
    case 2:
        OpenBottomPanel(PetsPanel);
        ScrollToStart(PetsPanel);
        Chain(3);
        break;
    case 3:
        if (player)
            player->UpgradeTapDamage();
        break;
    case 4:
        OpenBottomPanel(PetsPanel);
        ScrollToStart(PetsPanel);
        Chain(5);
        break;
    case 5:
        if (player)
            player->UpgradeDPSDamage(0);
        StartTutorial(6);
        break;
    case 7:
        OpenBottomPanel(SquadPanel);
        Chain(8);
        break;
    case 8:
        if (player)
            player->ChangeSquadMember(Ember);
        break;
    case 9:
        if (player) {
            player->ClickOnAlien(true);
            player->Pause(true);
        }
        if (collectButton)
            collectButton->SetActive(true);
        gameObject().StartSequence(EnoughCoinsForPet());
        break;
    case 12:
        if (ui)
            ui->CustomizationScreen();
        Chain(13);
        break;
    case 13:
        // The tab the line asks for opens, as the tab itself would.
        if (auto* closet = ui && ui->customizeCanvas ? ui->customizeCanvas->Find("Tabs/Tab1") : nullptr)
            if (auto* tab = closet->GetComponent<engine::Button>())
                tab->Click();
        break;
    case 14:
        Chain(15);
        break;
    case 15:
        OpenBottomPanel(PetsPanel);
        Chain(16);
        break;
    case 17:
        // The panel with what the Wish gives written on it, as every offer shows it.
        if (ui)
            ui->AscendOpen();
        break;
    case 19:
        ShowBoosts();
        break;
    case 20:
        ShowBoosts();
        Chain(21);
        break;
    case 21:
        if (player)
            player->OpenBoostPanel(GoldBoost);
        Chain(22);
        break;
    case 22:
        // On the house: no Jewels and no video.
        if (player)
            player->Boost(GoldBoost);
        break;
    case 23:
        // The line promises the besties: their tab opens under the next step.
        OpenBottomPanel(BestiesPanel);
        Chain(24);
        break;
    default:
        break;
    }
}

void TutorialsScript::ChangeText(int tutNumb)
{
    const auto line = Line(tutNumb);
    if (!line.empty() && tutText)
        tutText->SetText(line);
}

void TutorialsScript::CheckIfEnoughCouns() { gameObject().StartSequence(EnoughCoinsForTap()); }

void TutorialsScript::WaitForAlienToArrive() { gameObject().StartSequence(WaitForAlien()); }

// The waits below also hold while something else keeps the game paused (a panel,
// a story): a step shown over it would resume play behind it when left.

engine::Task TutorialsScript::EnoughCoinsForTap()
{
    for (;;) {
        auto* player = PlayerScript::Instance;
        if (player && player->Playing() && player->GetCoins()[0] >= 5) {
            StartTutorial(2);
            co_return;
        }
        co_await engine::WaitSeconds(CheckSeconds);
    }
}

engine::Task TutorialsScript::EnoughCoinsForPet()
{
    for (;;) {
        auto* player = PlayerScript::Instance;
        const bool overlayGone = !background || !background->ActiveSelf();
        if (player && player->Playing() && overlayGone && player->GetCoins()[0] >= 50) {
            StartTutorial(4);
            co_return;
        }
        co_await engine::WaitSeconds(CheckSeconds);
    }
}

engine::Task TutorialsScript::WaitForAlien()
{
    co_await engine::WaitSeconds(GiftArrivalSeconds);
    // A panel opened as the gift came (a boost, the map) keeps it where it is; the
    // lesson comes once the player has closed it, not over its controls.
    while (PlayerScript::Instance && !PlayerScript::Instance->Playing())
        co_await engine::WaitSeconds(CheckSeconds);
    auto* player = PlayerScript::Instance;
    // A quick player may have opened the gift already: the lesson goes on to the pets.
    if (player && player->alienInPlay && player->alienNew)
        StartTutorial(9);
    else
        gameObject().StartSequence(EnoughCoinsForPet());
}
