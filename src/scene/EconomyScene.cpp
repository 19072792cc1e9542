#include "scene/EconomyScene.h"

#include "core/GameManager.h"
#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "economy/PetTable.h"
#include "economy/SquadButtonScript.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Debug.h"
#include "engine/ParticleSystem.h"
#include "engine/ScrollRect.h"
#include "engine/Toggle.h"
#include "scene/BulkSwitchScene.h"
#include "scene/FavoriteFigure.h"
#include "scene/Layout.h"
#include "scene/OptionsScene.h"
#include "scene/StatisticsScene.h"
#include "scene/SceneArt.h"
#include "services/AnimationEventsScript.h"
#include "services/AudioManager.h"
#include "ui/BottomMenuView.h"
#include "ui/BulkBuy.h"
#include "ui/FloatingNumber.h"
#include "ui/HitScript.h"
#include "ui/OptionsScript.h"
#include "ui/ObjectPooler.h"
#include "ui/ReturnToPool.h"
#include "ui/SaveExchange.h"
#include "ui/UIElementsAnimator.h"
#include "ui/UIManager.h"
#include "ui/UpgradeButtonScript.h"

#include <array>

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Animator;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace Layout;
using namespace SceneArt;

namespace EconomyScene {
namespace {

constexpr float MenuTop = MenuHeight; // the open menu covers the table up to here
constexpr float TabHeight = 140;
constexpr float RowWidth = 290;
constexpr float RowHeight = 460;
// A row's card from the top: the name, the next milestone, the picture, the next
// gain with the levels a press buys, the level, the value and the button, each on
// a band of its own so no label lies on the picture or on another label.
constexpr float PictureY = 312, PictureSize = 116;
constexpr float GainY = 232;

// The order must match SquadFaces, which is read with the same index, and the player logic, which
// counts the same members from 1.
constexpr std::array<const char*, 5> SquadNames = { "Peony", "Topaz", "Biscuit", "Stella", "Ember" };

// One row of the upgrade list, as a card of the horizontal list.
UpgradeButtonScript& BuildRow(GameObject& content, int n, UIManager& ui, BulkBuy& bulk)
{
    auto& card = Box(content, "Row" + std::to_string(n), { RowWidth / 2 + 10, RowHeight / 2 + 10 }, { RowWidth, RowHeight });
    Panel(card, White, 34).raycastTarget = false;
    auto& row = card.AddComponent<UpgradeButtonScript>();
    row.completeTransform = &card;

    row.nameOfPet = &Label(card, "Name", { RowWidth / 2, RowHeight - 36 }, { RowWidth - 20, 50 }, n == 0 ? "Bite" : "", 36, Ink);
    row.nameOfPet->richText = true;

    // The bite's row is the cookie card the lessons name.
    auto& bought = Picture(card, "PetImage", { RowWidth / 2, PictureY }, PictureSize, n == 0 ? "🍪" : "");
    row.petImage = &bought;
    auto& unbought = Picture(card, "PetUnboughtImage", { RowWidth / 2, PictureY }, PictureSize, n == 0 ? "🍪" : "");
    unbought.color = { 70, 70, 90, 255 }; // a silhouette until it is bought
    row.petUnboughtImage = &unbought;
    bought.gameObject().SetActive(false);
    row.trainedImage = &Picture(card, "Trained", { 46, 380 }, 56, "👑").gameObject();
    row.trainedImage->SetActive(false);

    auto& milestone = Label(card, "Milestone", { RowWidth / 2, PictureY }, { RowWidth, 110 }, "2X", 96, { 255, 87, 34, 255 });
    milestone.richText = true;
    milestone.gameObject().SetActive(false);
    row.milestoneMultiplierText = &milestone;
    row.upgradeParticle = &Sparks(card, "UpgradeSparks", { RowWidth / 2, PictureY }, 12, Gold);
    row.milestonParticle = &Sparks(card, "MilestoneSparks", { RowWidth / 2, PictureY }, 30, { 255, 87, 34, 255 });

    auto& levelBox = Box(card, "Level", { RowWidth / 2, 186 }, { 200, 48 });
    row.levelBackgroundImage = &Panel(levelBox, { 200, 200, 200, 255 }, 26);
    row.levelBackgroundImage->raycastTarget = false;
    row.levelText = &Label(levelBox, "Caption", { 50, 24 }, { 80, 44 }, "Lv", 34, { 90, 90, 90, 255 });
    row.levelNumb = &Label(levelBox, "Number", { 130, 24 }, { 120, 44 }, "00", 38, White);

    row.damageStrenght = &Label(card, "Value", { RowWidth / 2, 136 }, { RowWidth - 16, 44 }, "", 34, Ink);
    // What the next press brings, under the pet on the left (the levels it buys on
    // the right), and the next milestone above the pet, between the trained mark and
    // the favourite star.
    row.nextGainText = &Label(card, "NextGain", { 100, GainY }, { 180, 36 }, "", 26, { 46, 125, 50, 255 });
    row.nextGainText->bold = true;
    row.nextGainText->gameObject().SetActive(false);
    row.nextMilestoneText = &Label(card, "NextMilestone", { RowWidth / 2, 386 }, { 160, 28 }, "", 24, { 255, 87, 34, 255 });
    row.nextMilestoneText->gameObject().SetActive(false);

    auto& button = Box(card, "UpgradeButton", { RowWidth / 2, 62 }, { RowWidth - 36, 92 });
    Panel(button, Grey, 30);
    auto& available = Fill(button, "Available");
    available.AddComponent<engine::Image>(Green, 30).raycastTarget = false;
    row.buttonAvailable = &available;
    // The cost starts just after the icon, so even the longest costs keep clear of it.
    Picture(button, "KoinIcon", { 32, 46 }, 44, "🪙");
    row.costToUpgrade = &Label(button, "Cost", { 157, 46 }, { 186, 80 }, "", 36, White);
    row.costToUpgrade->align = engine::TextAlign::Left;
    // One level, or ten, or all the Koins allow: the switch beside the list decides.
    row.btn = &button.AddComponent<engine::Button>([&bulk, n] { bulk.Press(n); });
    BulkSwitchScene::BuildGainLabel(card, { 238, GainY }, n, bulk);

    if (n > 0) {
        auto& favourite = Box(card, "FavoriteButton", { RowWidth - 44, 380 }, { 72, 72 });
        favourite.AddComponent<engine::Image>("⭐").color = { 255, 255, 255, 70 };
        row.favPetButton = &favourite.AddComponent<engine::Button>([&row, n] { row.SelectFavoritePet(n); });
        row.star = &Picture(favourite, "Star", { 36, 36 }, 72, "⭐").gameObject();
        row.star->SetActive(false);
    }

    // Locked rows wait under a cover until the pet before them is owned.
    auto& locked = Fill(card, "Locked");
    locked.AddComponent<engine::Image>(Color { 90, 80, 100, 235 }, 34);
    auto& lockedPet = Picture(locked, "PetLockedImage", { RowWidth / 2, PictureY }, PictureSize, "");
    lockedPet.color = { 20, 20, 30, 255 };
    row.petLockedImage = &lockedPet;
    Picture(locked, "Lock", { RowWidth / 2, 130 }, 90, "🔒");
    locked.SetActive(n >= 2);
    button.SetActive(n < 2);
    row.locked = &locked;

    auto& animator = card.AddComponent<Animator>();
    animator.AddState("Idle", Still("Idle"));
    animator.AddState("Upgrade", Bounce("Upgrade", 1.05f, 0.2f));
    auto milestoneClip = Bounce("Milestone", 1.12f, 1.0f);
    GameObject* text = &milestone.gameObject();
    milestoneClip.AddEvent(0, "ShowMultiplier", [text] { text->SetActive(true); });
    milestoneClip.AddEvent(0.95f, "HideMultiplier", [text] { text->SetActive(false); });
    animator.AddState("Milestone", std::move(milestoneClip));
    animator.AddTransition("Upgrade").OnTrigger("Upgrade");
    animator.AddTransition("Milestone").OnTrigger("Milestone");
    animator.AddTransition("Upgrade", "Idle").AtExitTime();
    animator.AddTransition("Milestone", "Idle").AtExitTime();
    row.anim = &animator;
    ui.upgradeButtonsScripts[static_cast<std::size_t>(n)] = &row;
    return row;
}

GameObject& BuildUpgradeList(GameObject& menu, UIManager& ui, PanelsScript& panels)
{
    // The tabs take the lowest 140 and the menu ends at 640, so the panel is 500 tall with its
    // middle at 390.
    auto& panel = Box(menu, "UpgradePanel", { 540, TabHeight + (MenuTop - TabHeight) / 2 }, { 1080, MenuTop - TabHeight });
    // The switch has to exist before the rows, since their buttons and gain labels refer to it.
    auto& bulk = BulkSwitchScene::BuildSwitch(panel, MenuTop - TabHeight);
    // The view starts right of the switch and ends where it always did.
    const float viewLeft = 20 + BulkSwitchScene::Width;
    auto& view = Box(panel, "List", { (viewLeft + 1070) / 2, (MenuTop - TabHeight) / 2 }, { 1070 - viewLeft, RowHeight + 20 });
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = true;
    scroll.vertical = false;
    // Each row gets 305, its 290 plus a gap of 15, and the 20 is the margin at the ends. A wider
    // row needs a larger step here too.
    const float width = 20 + 305.0f * UIManager::UpgradeRows;
    auto& content = Box(view, "Content", { width / 2, (RowHeight + 20) / 2 }, { width, RowHeight + 20 });
    scroll.content = &content;
    for (int n = 0; n < UIManager::UpgradeRows; ++n)
        BuildRow(content, n, ui, bulk);
    scroll.SetHorizontalNormalizedPosition(0);
    // These lists are read by panel number together with bottomPanels. The upgrades must be
    // entered first, as panel 0, so this function has to run before BuildSquadPanel.
    panels.bottomPanelsScroolRects.push_back(&scroll);
    panels.bottomContentTrans.push_back(&content);
    return panel;
}

GameObject& BuildSquadPanel(GameObject& menu, PlayerScript& player, UIManager& ui, PanelsScript& panels)
{
    auto& panel = Box(menu, "SquadPanel", { 540, TabHeight + (MenuTop - TabHeight) / 2 }, { 1080, MenuTop - TabHeight });
    for (int i = 0; i < 5; ++i) {
        auto& card = Box(panel, std::string("Member") + SquadNames[static_cast<std::size_t>(i)], { 120.0f + 210.0f * i, 250 }, { 196, 460 });
        Panel(card, White, 34).raycastTarget = false;
        auto& member = card.AddComponent<SquadButtonScript>();
        // The member's figure, dressed by the closet; its hat clear of the HUNGRIEST mark.
        Picture(card, "Face", { 98, 306 }, 128, SquadFaces[static_cast<std::size_t>(i)]);
        Label(card, "Name", { 98, 210 }, { 190, 50 }, SquadNames[static_cast<std::size_t>(i)], 36, Ink);

        auto& use = Fill(card, "UseButton");
        auto& select = Box(use, "SelectButton", { 98, 70 }, { 170, 84 });
        Panel(select, Green, 30);
        Label(select, "Label", { 85, 42 }, { 160, 70 }, "EAT", 40, White);
        select.AddComponent<engine::Button>([&player, i] { player.ChangeSquadMember(i + 1); });
        auto& outline = Fill(card, "InUseOutline");
        auto& ring = Box(outline, "Ring", { 98, 230 }, { 208, 472 });
        ring.AddComponent<engine::Image>(Color { 255, 196, 0, 120 }, 40).raycastTarget = false;
        ring.SetAsFirstSibling();
        Label(outline, "Eating", { 98, 70 }, { 190, 70 }, "EATING", 36, { 255, 150, 0, 255 });
        auto& waiting = Box(card, "NotActiveButton", { 98, 70 }, { 170, 84 });
        waiting.AddComponent<engine::Image>(Grey, 30);
        Label(waiting, "Label", { 85, 42 }, { 160, 70 }, "...", 40, White);
        waiting.SetActive(false);

        member.useButton = &use;
        member.selectButton = &select;
        member.inUseOutline = &outline;
        member.notActiveButton = &waiting;
        auto& hungry = Box(card, "AffinityMark", { 98, 430 }, { 190, 44 });
        Panel(hungry, { 255, 87, 34, 255 }, 22).raycastTarget = false;
        Label(hungry, "Label", { 95, 22 }, { 186, 40 }, "HUNGRIEST", 28, White);
        hungry.SetActive(false);
        member.affinityMark = &hungry;
        member.ButtonInUse(false);
        ui.squadButtonScripts[static_cast<std::size_t>(i)] = &member;
    }
    panels.bottomPanelsScroolRects.push_back(nullptr);
    panels.bottomContentTrans.push_back(&panel);
    return panel;
}

void BuildBottomMenu(const Parts& parts, PlayerScript& player, UIManager& ui, PanelsScript& panels)
{
    auto& menu = Fill(parts.hud, "BottomMenu");
    auto& body = Fill(menu, "Body");
    auto& view = menu.AddComponent<BottomMenuView>();
    view.body = &body;
    view.panels = &panels;
    // On a screen wider than the design the menu's background goes on beyond the
    // design's sides, across the screen, where the screen fitting keeps it in from
    // the screen's edges (a landscape screen, with the menu beside the table, hides it).
    constexpr Color MenuBack { 255, 240, 220, 245 };
    auto& band = Fill(body, "BackBand");
    band.AddComponent<CoverScreen>();
    auto& wide = band.AddChild("Wide");
    wide.Rect().anchorMin = { 0, 0 };
    wide.Rect().anchorMax = { 1, 0 };
    wide.Rect().anchoredPosition = { 0, TabHeight + (MenuTop - TabHeight) / 2 };
    wide.Rect().sizeDelta = { 0, MenuTop - TabHeight };
    Panel(wide, MenuBack, 0);
    // The menu's background, shown while a tab is open; it covers the table.
    auto& back = Box(body, "Back", { 540, TabHeight + (MenuTop - TabHeight) / 2 }, { 1080, MenuTop - TabHeight });
    Panel(back, MenuBack, 0);
    auto& upgrades = BuildUpgradeList(body, ui, panels);
    auto& squad = BuildSquadPanel(body, player, ui, panels);
    panels.bottomPanels = { &upgrades, &squad };
    upgrades.SetActive(false);
    squad.SetActive(false);

    auto& close = Box(body, "ExitBottomPanelsButton", { 1020, MenuTop + 40 }, { 80, 80 });
    Panel(close, { 120, 120, 120, 230 }, 40);
    Label(close, "X", { 40, 40 }, { 80, 80 }, "X", 44, White);
    close.AddComponent<engine::Button>([&panels] { panels.BottomPanels(4); });
    close.SetActive(false);
    panels.exitBottomPanelsButton = &close;
    body.SetActive(false);

    auto& tabs = Box(menu, "Tabs", { 540, TabHeight / 2 }, { 1080, TabHeight });
    Panel(tabs, { 110, 60, 30, 255 }, 0).raycastTarget = false;
    const std::array<std::pair<const char*, const char*>, 2> tabLooks = { { { "🐶", "PETS" }, { "🐾", "SQUAD" } } };
    for (int t = 0; t < 2; ++t) {
        auto& tab = Box(tabs, std::string("Tab") + std::to_string(t), { 270.0f + 540.0f * t, TabHeight / 2 }, { 520, TabHeight - 20 });
        Panel(tab, { 150, 90, 50, 255 }, 30);
        auto& highlight = Fill(tab, "Active");
        highlight.AddComponent<engine::Image>(Color { 255, 170, 40, 255 }, 30).raycastTarget = false;
        highlight.SetActive(false);
        panels.bottomPanelsButtonsActive.push_back(&highlight);
        Picture(tab, "Icon", { 90, (TabHeight - 20) / 2 }, 80, tabLooks[static_cast<std::size_t>(t)].first);
        Label(tab, "Label", { 300, (TabHeight - 20) / 2 }, { 360, 80 }, tabLooks[static_cast<std::size_t>(t)].second, 48, White);
        tab.AddComponent<engine::Button>([&panels, &ui, &view, t] {
            ui.BottomPanels(t);
            view.Sync();
            if (panels.lastPanelSelected != 4)
                ui.UpgradeNotification(false);
        });
        if (t == 0) {
            auto& notice = Picture(tab, "UpgradeNotification", { 480, 100 }, 60, "❗");
            notice.gameObject().SetActive(false);
            ui.upgradeNotificationImage = &notice.gameObject();
        }
    }
    close.GetComponent<engine::Button>()->onClick = [&panels, &view] {
        panels.BottomPanels(4);
        view.Sync();
    };
}

void BuildSettings(const Parts& parts, UIManager& ui, PanelsScript& panels, const std::string& dataFolder)
{
    auto& gear = Box(parts.hud, "SettingsButton", { 70, 1700 }, { 100, 100 });
    Panel(gear, { 255, 255, 255, 110 }, 50);
    Picture(gear, "Icon", { 50, 50 }, 70, "⚙️");
    gear.AddComponent<engine::Button>([&panels] { panels.SettingsPanel(true); });

    auto& panel = Fill(parts.overlay, "SettingsPanel");
    Backdrop(panel, Dim);
    auto& card = Box(panel, "Card", { 540, 980 }, { 860, 1560 });
    Panel(card, Cream, 60);
    Label(card, "Title", { 430, 1480 }, { 800, 100 }, "SETTINGS", 72, Ink);

    // The switches on the left, the volumes beside the sound's and the music's.
    const std::array<const char*, 3> names = { "Sound", "Music", "Vibration" };
    constexpr float FirstSwitch = 1350, SwitchStep = 120;
    for (int i = 0; i < 3; ++i) {
        const float y = FirstSwitch - SwitchStep * static_cast<float>(i);
        Label(card, std::string("Label") + names[static_cast<std::size_t>(i)], { 170, y }, { 300, 80 }, names[static_cast<std::size_t>(i)], 52, Ink);
        auto& box = Box(card, std::string("Toggle") + names[static_cast<std::size_t>(i)], { 400, y }, { 160, 90 });
        Panel(box, Green, 45);
        Label(box, "On", { 80, 45 }, { 150, 80 }, "ON", 44, White);
        // The toggle is on while the setting is off: its graphic covers the switch.
        auto& off = Fill(box, "Off");
        off.AddComponent<engine::Image>(Grey, 45).raycastTarget = false;
        Label(off, "Label", { 80, 45 }, { 150, 80 }, "OFF", 44, White);
        auto& toggle = box.AddComponent<engine::Toggle>(false);
        toggle.graphic = &off;
        off.SetActive(false);
        // Each toggle passes its own state to its setting's operation, which applies it
        // (the sound goes off after its click, the music at once) and records it.
        toggle.onValueChanged = [i](bool settingOff) {
            if (i == 0 && AudioManager::Instance)
                AudioManager::Instance->SoundOnOff(settingOff);
            else if (i == 1 && AudioManager::Instance)
                AudioManager::Instance->MusicOnOff(settingOff);
            else if (i == 2 && GameManager::Instance)
                GameManager::Instance->Vibration(settingOff);
        };
        ui.toggleButtons[static_cast<std::size_t>(i)] = &toggle;
    }
    auto& options = parts.controllers.AddComponent<OptionsScript>(dataFolder);
    StatisticsScene::Build(parts.controllers, parts.overlay, card, dataFolder);
    OptionsScene::Build(card, options,
        { .sound = FirstSwitch, .music = FirstSwitch - SwitchStep, .motion = 990, .notation = 860, .keys = 720 });

    const std::array<std::pair<int, const char*>, 6> links = { {
        { 1, "Terms of Service" },
        { 2, "Privacy Policy" },
        { 3, "Analytics Opt-out" },
        { 4, "Ads Privacy" },
        { 5, "Rate Us" },
        { 6, "Website" },
    } };
    for (std::size_t k = 0; k < links.size(); ++k) {
        const float x = k % 2 == 0 ? 225.0f : 635.0f;
        const float y = 560.0f - 130.0f * static_cast<float>(k / 2);
        auto& link = Box(card, std::string("Link") + std::to_string(links[k].first), { x, y }, { 380, 100 });
        Panel(link, { 66, 133, 244, 255 }, 40);
        Label(link, "Label", { 190, 50 }, { 360, 90 }, links[k].second, 38, White);
        const int number = links[k].first;
        // The ad-privacy button holds the choice the consent prompt made: it asks again,
        // over the settings, and the answer sets the record as the first one did.
        // Greyed where the system asks instead.
        auto& button = number == 4 ? link.AddComponent<engine::Button>([&ui] { ui.PersonalizeAd(true); })
                                   : link.AddComponent<engine::Button>([&ui, number] { ui.OpenLink(number); });
        if (number == 4)
            ui.adPrivacyButton = &button;
    }

    // Moving the save to another machine: out as a file, or in from one.
    const std::array<std::pair<const char*, const char*>, 2> exchange = { { { "ExportButton", "Export save" }, { "ImportButton", "Import save" } } };
    for (std::size_t k = 0; k < exchange.size(); ++k) {
        auto& button = Box(card, exchange[k].first, { k == 0 ? 225.0f : 635.0f, 198 }, { 380, 84 });
        Panel(button, { 120, 96, 200, 255 }, 40);
        Label(button, "Label", { 190, 42 }, { 360, 76 }, exchange[k].second, 38, White);
        button.AddComponent<engine::Button>(k == 0 ? SaveExchange::ExportSave : SaveExchange::ImportSave);
    }

    auto& close = Box(card, "CloseButton", { 430, 90 }, { 380, 110 });
    Panel(close, Green, 55);
    Label(close, "Label", { 190, 55 }, { 360, 100 }, "CLOSE", 52, White);
    close.AddComponent<engine::Button>([&panels] { panels.SettingsPanel(false); });
    panel.SetActive(false);
    panels.settingsPanel = &panel;
}

void BuildFavoritePet(const Parts& parts, UIManager& ui)
{
    // The favourite pet sits on the table's right, shedding crumbs of the meal. Placed
    // from the middle of the table's top edge, where the meal is, however wide or tall
    // the screen fitting makes the table.
    auto& spot = Box(parts.table, "FavoritePet", { 360, 90 }, { 230, 230 });
    spot.Rect().anchorMin = spot.Rect().anchorMax = { 0.5f, 1 };
    auto& aura = Fill(spot, "Aura");
    aura.AddComponent<engine::Image>(Color { 255, 235, 59, 90 }, 115).raycastTarget = false;
    aura.SetActive(false);
    ui.favoritePetAura = &aura;
    auto& image = Picture(spot, "Pet", { 115, 115 }, 210, "");
    ui.favoritePetImage = &image;
    auto& crown = Picture(spot, "Crown", { 115, 230 }, 80, "👑");
    crown.gameObject().SetActive(false);
    ui.favoritePetCrown = &crown.gameObject();
    auto& crumbs = Sparks(spot, "FavoriteCrumbs", { 60, 60 }, 6, { 224, 160, 96, 255 });
    crumbs.gameObject().SetActive(false);
    ui.crumbsFavoritePetParticles = &crumbs;

    // The picture changes while the figure is still off to the side.
    auto* events = parts.controllers.GetComponent<AnimationEventsScript>();
    auto& animator = events
        ? FavoriteFigure::Animate(
            spot, [events] { events->ChangeFavoritePetImage(); }, [events] { events->FavoritePetSound(); })
        : FavoriteFigure::Animate(spot, [&ui] { ui.ChangeFavoritePetImage(); });
    ui.favoritePetAnim = &animator;
}

void BuildNewPetReveal(const Parts& parts, UIManager& ui)
{
    auto& reveal = Box(parts.gameplay, "NewPet", { 540, 1000 }, { 600, 600 });
    auto& glow = Fill(reveal, "Glow");
    glow.AddComponent<engine::Image>(Color { 255, 255, 255, 200 }, 300).raycastTarget = false;
    ui.newPetImage = &Picture(reveal, "Pet", { 300, 320 }, 380, "");
    Label(reveal, "Label", { 300, 60 }, { 600, 100 }, "NEW PET!", 80, { 255, 87, 34, 255 });
    auto& animator = reveal.AddComponent<Animator>();
    animator.AddState("Hidden", Invisible("Hidden"));
    AnimationClip show("New");
    show.duration = 1.2f;
    show.Scale(0, { 0.2f, 0.2f }, 0.3f, { 1, 1 }, engine::Ease::Out);
    show.Fade(0, 0, 0.2f, 1);
    // Holds the picture fully visible from 0.2 to 0.9. Without this key the alpha would start to
    // fall right after the fade-in.
    show.Key(AnimatedProperty::Alpha, 0.9f, 1);
    show.Key(AnimatedProperty::Alpha, 1.2f, 0);
    animator.AddState("New", std::move(show));
    animator.AddTransition("New").OnTrigger("New");
    // Back to Hidden at the end, so the reveal stays invisible until the next trigger.
    animator.AddTransition("New", "Hidden").AtExitTime();
    ui.newPetAnim = &animator;
}

// Prepares the change of member: the puff, whose clip makes the change at its midpoint, and a
// sideways glance on a second layer of each member's animator. It also points the player's squads
// at the animators' objects.
void BuildSquadSwitch(const Parts& parts, PlayerScript& player)
{
    // A puff over the seat hides the moment one member gives the seat to another.
    auto& puff = Box(parts.table, "SquadSwitch", { 150, 800 }, { 300, 300 });
    puff.AddComponent<engine::Image>("💨").raycastTarget = false;
    auto& animator = puff.AddComponent<Animator>();
    animator.AddState("Hidden", Invisible("Hidden"));
    AnimationClip sw("Switch");
    sw.duration = 0.5f;
    sw.Scale(0, { 0.3f, 0.3f }, 0.25f, { 1.3f, 1.3f }, engine::Ease::Out);
    sw.Fade(0, 0, 0.1f, 1);
    sw.Key(AnimatedProperty::Alpha, 0.35f, 1);
    sw.Key(AnimatedProperty::Alpha, 0.5f, 0);
    // At 0.25 the puff is at its largest and fully opaque, since it fades only after 0.35. Moving
    // the event outside 0.1 to 0.35 would let the change be seen.
    sw.AddEvent(0.25f, "SwitchSquadMemeber", [&player] { player.SwitchSquadMemeber(); });
    animator.AddState("Switch", std::move(sw));
    animator.AddTransition("Switch").OnTrigger("Switch");
    animator.AddTransition("Switch", "Hidden").AtExitTime();
    player.anim = &animator;

    // Each member can glance aside at a new pet: layer 1 of its animator.
    for (auto* member : player.anims) {
        if (!member)
            continue;
        const int eyes = member->AddLayer("Eyes", 0);
        AnimationClip look("Eyes");
        look.duration = 0.8f;
        look.Key(AnimatedProperty::Rotation, 0, 0);
        look.Key(AnimatedProperty::Rotation, 0.3f, -8, engine::Ease::Out);
        look.Key(AnimatedProperty::Rotation, 0.8f, 0, engine::Ease::InOut);
        // The event comes just before the clip's end at 0.8, when the head has nearly turned back,
        // so switching the layer off causes no visible jump.
        look.AddEvent(0.75f, "SetOffEyeLayer", [&player] { player.SetOffEyeLayer(); });
        member->AddState("Ahead", Still("Ahead"), eyes);
        member->AddState("Eyes", std::move(look), eyes);
        member->AddTransition("Eyes", eyes).OnTrigger("Eyes");
        member->AddTransition("Eyes", "Ahead", eyes).AtExitTime();
    }
    // Members without an animator keep the entry they had. The same index is used on both arrays,
    // so anims must be at least as long as squads.
    for (std::size_t i = 0; i < player.squads.size(); ++i)
        if (player.anims[i])
            player.squads[i] = &player.anims[i]->gameObject();
}

void BuildPools(const Parts& parts, UIManager& ui, UIElementsAnimator& flying)
{
    auto& pooler = parts.controllers.AddComponent<ObjectPooler>();
    auto& templates = Box(parts.flyingLayer, "PoolTemplates", { 0, 0 }, { 10, 10 });
    templates.SetActive(false);

    // As wide as the longest amount ("999.99aa"), so the box is where it shows.
    auto& damage = Box(templates, "DamageNumber", { 0, 0 }, { 300, 80 });
    auto& damageText = Fill(damage, "Text").AddComponent<engine::Text>("", 60);
    damageText.color = White;
    damageText.bold = true;
    damageText.richText = true;
    // Every location is light: a dark rim keeps the white number readable on all of them.
    damageText.outlineColor = Ink;
    damageText.outlineWidth = 4;

    auto& coin = Box(templates, "Coin", { 0, 0 }, { 110, 110 });
    coin.AddComponent<engine::Image>("🪙");
    coin.AddComponent<CoinScript>();
    coin.AddComponent<engine::Button>().interactable = false;

    auto& jewel = Box(templates, "Jewel", { 0, 0 }, { 100, 100 });
    jewel.AddComponent<engine::Image>("💎").raycastTarget = false;

    // A big bite pops up over the meal and gives itself back when its animation ends.
    auto& bigBiteSpot = Box(parts.flyingLayer, "BigBiteSpot", { 540, 1280 }, { 10, 10 });
    auto& big = Box(templates, "BigBite", { 0, 0 }, { 600, 130 });
    big.Rect().anchorMin = big.Rect().anchorMax = { 0.5f, 0.5f };
    auto& bigText = Fill(big, "Text").AddComponent<engine::Text>("", 96);
    bigText.color = { 255, 87, 34, 255 };
    bigText.bold = true;
    bigText.richText = true;
    bigText.outlineColor = Ink;
    bigText.outlineWidth = 5;
    auto& bigAnim = big.AddComponent<Animator>();
    bigAnim.AddState("Idle", Still("Idle"));
    AnimationClip pop("Pop");
    pop.duration = 0.8f;
    pop.Scale(0, { 0.4f, 0.4f }, 0.2f, { 1.3f, 1.3f }, engine::Ease::Out);
    pop.Scale(0.2f, { 1.3f, 1.3f }, 0.4f, { 1, 1 }, engine::Ease::InOut);
    pop.Key(AnimatedProperty::PositionY, 0, 0);
    pop.Key(AnimatedProperty::PositionY, 0.8f, 120);
    pop.Key(AnimatedProperty::Alpha, 0.5f, 1);
    pop.Key(AnimatedProperty::Alpha, 0.8f, 0);
    pop.AddEvent(0.8f, "Return");
    bigAnim.AddState("Pop", std::move(pop));
    bigAnim.AddTransition("Pop", "Idle").AtExitTime();
    big.AddComponent<ReturnToPool>(3);

    // A "+" number (no part of the game asks for one yet; the pool is there for them).
    auto& plus = Box(templates, "PlusNumber", { 0, 0 }, { 300, 80 });
    auto& plusText = Fill(plus, "Text").AddComponent<engine::Text>("", 56);
    plusText.color = Gold;
    plusText.bold = true;
    auto& plusAnim = plus.AddComponent<Animator>();
    AnimationClip rise("Rise");
    rise.duration = 1.0f;
    rise.Key(AnimatedProperty::PositionY, 0, 0);
    rise.Key(AnimatedProperty::PositionY, 1.0f, 100);
    rise.Fade(0.6f, 1, 1.0f, 0);
    rise.AddEvent(1.0f, "Return");
    plusAnim.AddState("Rise", std::move(rise));
    plus.AddComponent<FloatingNumber>();

    // The burst where a tap lands on the meal.
    auto& hit = Box(templates, "TapHit", { 0, 0 }, { 140, 140 });
    hit.Rect().anchorMin = hit.Rect().anchorMax = { 0, 0 };
    hit.AddComponent<engine::Image>("💥").raycastTarget = false;
    auto& hitAnim = hit.AddComponent<Animator>();
    hitAnim.AddState("Idle", Still("Idle"));
    AnimationClip burst("Hit");
    burst.duration = 0.25f;
    burst.Scale(0, { 0.4f, 0.4f }, 0.12f, { 1.1f, 1.1f }, engine::Ease::Out);
    burst.Fade(0.1f, 1, 0.25f, 0);
    burst.AddEvent(0.25f, "Return");
    hitAnim.AddState("Hit", std::move(burst));
    hit.AddComponent<HitScript>();

    pooler.pools = {
        { 0, &damage, 0, &parts.flyingLayer },
        { 1, &plus, 0, &parts.flyingLayer },
        { 2, &coin, 0, &parts.flyingLayer },
        { 3, &big, 0, &bigBiteSpot },
        { 4, &hit, 0, &parts.flyingLayer },
        { 5, &jewel, 0, &parts.flyingLayer },
    };

    flying.mainCanvas = &parts.flyingLayer;
    // Over the meal, right of the buttons at its left, and below the health bar with
    // room to spare.
    auto& numbersArea = Box(parts.gameplay, "DamageNumbersArea", { 540, 1020 }, { 740, 730 });
    flying.numbersArea = &numbersArea;
    flying.numbersKeepOff = { ui.megaMealButton, ui.exitBossButton };
    flying.mainCoinTrans = parts.hud.Find("TopBar/KoinIcon");
    flying.jewelsCounterTrans = parts.hud.Find("TopBar/JewelIcon");
    ui.bigBiteParticle = &Sparks(parts.gameplay, "BigBiteSparks", { 540, 960 }, 30, { 255, 87, 34, 255 });
}

} // namespace

void Build(const GameScene::Options& options, const Parts& parts)
{
    auto* player = parts.gameplay.GetComponentInChildren<PlayerScript>();
    auto* ui = parts.controllers.GetComponent<UIManager>();
    auto* panels = parts.controllers.GetComponent<PanelsScript>();
    auto* flying = parts.controllers.GetComponent<UIElementsAnimator>();
    if (!player || !ui || !panels || !flying) {
        engine::Debug::LogWarning("EconomyScene needs the player logic, the HUD, the panels and the flying rewards");
        return;
    }

    PetTable pets;
    std::string error;
    if (PetTable::Load(options.designFolder + "/pets.json", pets, error)) {
        player->petBaseCostsD = pets.baseCosts;
        player->petBaseDPSD = pets.baseBPS;
        ui->petImages = pets.images;
        ui->petNames = pets.names;
    } else {
        engine::Debug::LogWarning(error);
    }
    if (!GameSettings::Load(options.designFolder + "/settings.json", ui->settings, error))
        engine::Debug::LogWarning(error);

    BuildFavoritePet(parts, *ui);
    BuildSquadSwitch(parts, *player);
    BuildNewPetReveal(parts, *ui);
    BuildBottomMenu(parts, *player, *ui, *panels);
    BuildSettings(parts, *ui, *panels, options.dataFolder);
    BuildPools(parts, *ui, *flying);
}

} // namespace EconomyScene
