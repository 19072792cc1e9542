/*
 * Builds the bestie cards, the HUD button, the figure on the table and the upgrade panel, and
 * connects their taps to the scripts. The Besties table feeds both the cards and the panel, and a
 * bestie's row number is its index in the lists filled here. Build needs the HUD, bottom menu,
 * table and controllers to exist already, while BuildUpgradePanel can run before the cards do. The
 * button actions hold references to the scripts, which must outlive them.
 */
#include "scene/BestiesScene.h"

#include "core/PanelsScript.h"
#include "economy/BestieScript.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Debug.h"
#include "engine/ParticleSystem.h"
#include "scene/FavoriteFigure.h"
#include "scene/Layout.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"
#include "services/AnimationEventsScript.h"
#include "ui/PriceLook.h"
#include "ui/UIManager.h"

#include <array>
#include <string>

using engine::Color;
using engine::GameObject;
using namespace Layout;
using namespace SceneArt;
using namespace Widgets;

namespace BestiesScene {
namespace {

// The row's position in Besties is the bestie's number, so reordering rows changes which card and
// script each bestie gets.
struct Bestie {
    const char* name;
    const char* picture;
    const char* cardText; // what the card says before any level sets it
    const char* description;
    int maxLevels;
    int price; // Jewels for one level
};

// Rocky's six levels each lengthen his watch (the offline cap); one level costs as
// much as two boosts. The chief pet's bonus does not grow, so it has one level.
constexpr std::array<Bestie, 2> Besties = { {
    { "Rocky the Raccoon", "🦝", "Gain coins for 2h",
        "Rocky guards the pantry while you are away: the longer his watch, the more your pets eat.", BestieScript::RockyMaxLevel, 50 },
    { "Olive the Owl", "🦉", "Pets eat x1.5", "Olive leads the pets: every pet eats one and a half times as much.", 1, 0 },
} };

// The bottom menu's content area, as the other lists of the menu have it.
constexpr float MenuTop = 640;
constexpr float TabHeight = 140;
constexpr engine::Vector2 CardSize { 500, 430 };
// The cards sit low enough in the panel to leave the Jewel count above them its own
// band under the panel's top, clear of the second card's corner.
constexpr float CardY = 227, CountHeight = 50;

// Builds one card and hands its script pointers to the parts that change later. The number must be
// a valid row of Besties. Cards are 520 apart and 500 wide, which leaves a gap of 20.
BestieScript& BuildCard(GameObject& panel, int numb)
{
    const Bestie& bestie = Besties[static_cast<std::size_t>(numb)];
    auto& card = Box(panel, std::string("Bestie") + std::to_string(numb), { 280.0f + 520.0f * numb, CardY }, CardSize);
    Panel(card, White, 34).raycastTarget = false;
    auto& script = card.AddComponent<BestieScript>();
    script.bestieNumb = numb;
    script.maxLevels = bestie.maxLevels;
    script.price = bestie.price;

    Picture(card, "Picture", { 120, 250 }, 160, bestie.picture);
    Label(card, "Name", { 280, 385 }, { 390, 50 }, bestie.name, 32, Ink);
    script.levelText = &Label(card, "Level", { 345, 295 }, { 290, 50 }, "", 36, Violet);
    script.amountText = &Label(card, "Amount", { 345, 225 }, { 290, 60 }, bestie.cardText, 29, Ink, false);

    auto& favourite = Box(card, "FavoriteButton", { 50, 385 }, { 70, 70 });
    favourite.AddComponent<engine::Image>("🤍");
    // This call counts besties from one, unlike bestieNumb: the card of bestie 0 passes 1.
    favourite.AddComponent<engine::Button>([&script, numb] { script.SelectFavoriteBestie(numb + 1); });
    auto& heart = Picture(favourite, "Heart", { 35, 35 }, 70, "❤️");
    heart.gameObject().SetActive(false);
    script.heart = &heart.gameObject();

    auto& upgrade = Box(card, "UpgradeButton", { 250, 80 }, { 440, 110 });
    Panel(upgrade, Green, 40);
    upgrade.AddComponent<engine::Button>([&script] { script.UpgradePanel(); });
    // The price is read from the script each time the function runs, so it follows later changes
    // to script.price.
    PriceLook::Attach(upgrade, [&script] { return script.price; });
    Label(upgrade, "Label", { 150, 55 }, { 260, 90 }, "UPGRADE", 40, White);
    Picture(upgrade, "Jewel", { 320, 55 }, 56, "💎");
    Label(upgrade, "Price", { 390, 55 }, { 100, 90 }, std::to_string(bestie.price), 40, White);
    // This button and the About button share the same place and size, so both start hidden;
    // showing both would stack them.
    upgrade.SetActive(false);
    script.upgradeButton = &upgrade;
    script.aboutButton = &PillButton(
        card, "AboutButton", { 250, 80 }, { 440, 110 }, "ℹ️ ABOUT", Sky, [&script] { script.About(); }, 40);
    script.aboutButton->SetActive(false);

    script.upgradeParticle = &Sparks(card, "UpgradeSparks", { 120, 250 }, 30, Gold);
    auto& anim = card.AddComponent<engine::Animator>();
    anim.AddState("Idle", Still("Idle"));
    anim.AddState("Upgrade", Bounce("Upgrade", 1.08f, 0.3f));
    // The trigger starts the bounce, and the exit-time transition below returns to Idle so that a
    // later upgrade can play it again.
    anim.AddTransition("Upgrade").OnTrigger("Upgrade");
    anim.AddTransition("Upgrade", "Idle").AtExitTime();
    script.anim = &anim;

    // Until the start-up shows the saved level, the card waits under its cover.
    auto& cover = Fill(card, "NotOwned");
    // The cover is the card's last child, so it lies over everything added before it.
    cover.AddComponent<engine::Image>(Color { 90, 80, 100, 235 }, 34);
    Picture(cover, "Lock", { CardSize.x / 2, CardSize.y / 2 }, 90, "🔒");
    script.promotionImage = &cover;
    return script;
}

void BuildPanel(GameObject& body, UIManager& ui, PanelsScript& panels)
{
    // Fills the menu from the top of the tabs to MenuTop: 500 high, centred at 140 + 250 = 390.
    auto& panel = Box(body, "BestiesPanel", { 540, TabHeight + (MenuTop - TabHeight) / 2 }, { 1080, MenuTop - TabHeight });
    // The counter's centre is at 500 - 25 = 475, so its lower edge is at 450. The cards reach up
    // to 227 + 215 = 442, which leaves 8 between them.
    const float countY = MenuTop - TabHeight - CountHeight / 2;
    auto& counter = Box(panel, "Jewels", { 940, countY }, { 220, CountHeight });
    Panel(counter, { 255, 255, 255, 200 }, 25).raycastTarget = false;
    Picture(counter, "Icon", { 30, CountHeight / 2 }, 44, "💎");
    ui.jewelsNumbBestiesPanel = &Label(counter, "Count", { 130, CountHeight / 2 }, { 150, CountHeight }, "0", 40, Ink);
    ui.jewelsNumbBestiesPanel->richText = true;
    // Cards are added in number order because upgradeBestieCard and the upgrade panel's price
    // lookup use the bestie's number as the index into bestieScripts.
    for (int numb = 0; numb < static_cast<int>(Besties.size()); ++numb)
        ui.bestieScripts.push_back(&BuildCard(panel, numb));
    panel.SetActive(false);

    // Bottom panels 1 and 2 (the boosts and the squad) may be laid out after this one.
    const std::size_t count = std::max<std::size_t>(panels.bottomPanels.size(), BottomPanel + 1);
    // The count is the larger of the present size and 4, so panels already registered keep their
    // slots and index 3 exists. An empty list grows to four null entries before this panel takes
    // the last.
    panels.bottomPanels.resize(count, nullptr);
    panels.bottomPanelsScroolRects.resize(count, nullptr);
    panels.bottomContentTrans.resize(count, nullptr);
    panels.bottomPanels[BottomPanel] = &panel;
    panels.bottomContentTrans[BottomPanel] = &panel;
    // The sign is tested before the cast, which would turn -1 into a huge index. A number without
    // a card is ignored.
    panels.upgradeBestieCard = [&ui](int numb) {
        if (numb >= 0 && static_cast<std::size_t>(numb) < ui.bestieScripts.size())
            ui.bestieScripts[static_cast<std::size_t>(numb)]->Upgrade(false);
    };
}

void BuildButton(GameObject& hud, PanelsScript& panels)
{
    // Beside the meal, on the left: the way to the besties while playing.
    auto& button = Box(hud, "BestiesButton", { 80, 1260 }, { 130, 130 });
    Panel(button, { 255, 255, 255, 140 }, 65);
    button.AddComponent<engine::Button>([&panels] { panels.BottomPanels(BottomPanel); });
    Picture(button, "Icon", { 65, 75 }, 80, "🦝");
    Label(button, "Label", { 65, 20 }, { 150, 36 }, "BESTIES", 26, Ink);
}

void BuildFavorite(GameObject& table, UIManager& ui, AnimationEventsScript* events)
{
    // The favourite bestie sits on the table in front of the favourite pet, placed from
    // the same point of the table's top edge.
    auto& spot = Box(table, "FavoriteBestie", { 390, -140 }, { 200, 200 });
    // Both anchors sit at the middle of the table's top edge, so the position is an offset from
    // there: 390 to the right and 140 down.
    spot.Rect().anchorMin = spot.Rect().anchorMax = { 0.5f, 1 };
    ui.favoriteBestieImage = &Picture(spot, "Bestie", { 100, 100 }, 190, "");
    // The picture change goes through the animation events script when there is one and straight
    // to the UI manager otherwise, so the figure works with either.
    ui.favoriteBestieAnim = events ? &FavoriteFigure::Animate(spot, [events] { events->ChangeFavoriteBestieImage(); })
                                   : &FavoriteFigure::Animate(spot, [&ui] { ui.ChangeFavoriteBestieImage(); });
}

} // namespace

// Appends to the UI manager's lists, so it must run once per manager: a second run would add
// duplicate cards at indexes 2 and 3.
void Build(GameObject& root, GameObject& controllers)
{
    auto* ui = controllers.GetComponent<UIManager>();
    auto* panels = controllers.GetComponent<PanelsScript>();
    auto* body = root.Find("HUD/BottomMenu/Body");
    auto* hud = root.Find("HUD");
    auto* table = root.Find("Gameplay/Table");
    // Everything required is checked before anything is built, so a missing part leaves the scene
    // unchanged. The animation events script is not checked, because BuildFavorite can do without
    // it.
    if (!ui || !panels || !body || !hud || !table) {
        engine::Debug::LogWarning("BestiesScene needs the HUD, the panels, the bottom menu and the table");
        return;
    }
    for (const auto& bestie : Besties)
        ui->bestiesSprites.emplace_back(bestie.picture);
    BuildPanel(*body, *ui, *panels);
    BuildButton(*hud, *panels);
    BuildFavorite(*table, *ui, controllers.GetComponent<AnimationEventsScript>());
}

void BuildUpgradePanel(GameObject& overlay, PanelsScript& panels)
{
    auto& card = ModalCard(overlay, "UpgradeBestiePanel", { 880, 1000 }, panels.upgradeBestiePanel);
    panels.bestieTitleText = &Label(card, "Title", { 440, 910 }, { 800, 90 }, "", 60, Ink);
    // Both medals lie on the same spot and overlap unless one of them is hidden.
    panels.bestieMedals[0] = &Picture(card, "MedalUpgrade", { 230, 790 }, 90, "🏅").gameObject();
    panels.bestieMedals[1] = &Picture(card, "MedalNew", { 230, 790 }, 90, "🎖️").gameObject();
    panels.bestieImage = &Picture(card, "Picture", { 440, 700 }, 260, "🦝");
    panels.bestieNameText = &Label(card, "Name", { 440, 520 }, { 800, 80 }, "", 52, Violet);
    panels.bestieLevelText = &Label(card, "Level", { 760, 700 }, { 140, 90 }, "", 60, Ink);
    panels.bestieDescriptionText = &Label(card, "Description", { 440, 400 }, { 800, 120 }, "", 38, Ink, false);
    auto& upgrade = Box(card, "UpgradeButton", { 440, 220 }, { 460, 120 });
    Panel(upgrade, Green, 60);
    upgrade.AddComponent<engine::Button>([&panels] { panels.TryUpgradeBestie(); });
    // The cards are built after this panel; the open one is found when the panel shows.
    PriceLook::Attach(upgrade, [&panels] {
        const auto* ui = UIManager::Instance;
        // A negative bestiePanelOpen makes this a huge number, but the test below rejects it
        // before the index is used. Without a UI manager or a matching card, the price is 0.
        const auto numb = static_cast<std::size_t>(panels.bestiePanelOpen);
        return ui && panels.bestiePanelOpen >= 0 && numb < ui->bestieScripts.size() ? ui->bestieScripts[numb]->price : 0;
    });
    Picture(upgrade, "Jewel", { 80, 60 }, 70, "💎");
    panels.bestiePriceText = &Label(upgrade, "Price", { 270, 60 }, { 300, 100 }, "", 52, White);
    panels.upgradeBestieButton = &upgrade;
    PillButton(card, "CloseButton", { 440, 80 }, { 400, 100 }, "CLOSE", Grey, [&panels] { panels.CloseUpgradeBestiePanel(); });
    // Added in table order, so one bestie number finds the picture, name and description here and
    // the card in the UI manager.
    for (const auto& bestie : Besties) {
        panels.bestiesSprites.emplace_back(bestie.picture);
        panels.bestiePanelsNames.emplace_back(bestie.name);
        panels.bestiePanelsDescriptions.emplace_back(bestie.description);
    }
}

} // namespace BestiesScene
