#include "scene/GameScene.h"

#include "core/EnemyScript.h"
#include "core/rules/MealFormulas.h"
#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Gradient.h"
#include "engine/Mask.h"
#include "engine/ParticleSystem.h"
#include "engine/SceneManager.h"
#include "engine/Slider.h"
#include "scene/BoostScene.h"
#include "scene/ClosetScene.h"
#include "scene/DebugScene.h"
#include "scene/KeyboardShortcuts.h"
#include "scene/NoticeScene.h"
#include "scene/EconomyScene.h"
#include "scene/FlowScene.h"
#include "scene/Layout.h"
#include "scene/SceneArt.h"
#include "scene/ServicesScene.h"
#include "scene/TutorialScene.h"
#include "services/AnimationEventsScript.h"
#include "ui/BottomMenuView.h"
#include "ui/KoinsPerSecond.h"
#include "ui/LandscapeLayout.h"
#include "ui/SafeScreenScript.h"
#include "ui/SaveWarningBanner.h"
#include "ui/ScreenFitting.h"
#include "ui/UIElementsAnimator.h"
#include "ui/UIManager.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Animator;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace Layout;
using namespace SceneArt;

namespace GameScene {
namespace {

constexpr Vector2 MealCenter { 540, 960 };
constexpr float MealSize = 520;
// The table along the design's bottom edge, the whole width.
constexpr Vector2 TableSize { 1080, 700 };

// Order of the controllers' frame steps: the player logic reads the touch and bites
// before the meal runs its own step, then the HUD's flying numbers move.
enum UpdateOrder { PlayerOrder = 0,
    EnemyOrder = 10,
    HudOrder = 20,
    FlyingOrder = 30,
    LayoutOrder = 40 };

void BuildMealAnimator(GameObject& meal, EnemyScript& enemy, AnimationEventsScript& events)
{
    auto& animator = meal.AddComponent<Animator>();
    auto idle = SceneArt::Breathe("Idle", 2, { 1.03f, 0.98f });
    idle.Fade(0, 1, 2, 1);
    animator.AddState("Idle", std::move(idle));

    AnimationClip start("Start");
    start.duration = 0.25f;
    start.Scale(0, { 0.3f, 0.3f }, 0.25f, { 1, 1 }, engine::Ease::Out);
    start.Fade(0, 0, 0.15f, 1);
    animator.AddState("Start", std::move(start));

    auto hit = Bounce("Hit", 0.94f, 0.12f);
    hit.Fade(0, 1, 0.12f, 1);
    animator.AddState("Hit", std::move(hit));

    AnimationClip eaten("Destroy");
    eaten.duration = 0.15f;
    eaten.Scale(0, { 1, 1 }, 0.15f, { 0.2f, 0.2f }, engine::Ease::InOut);
    eaten.Fade(0, 1, 0.15f, 0);
    animator.AddState("Destroy", eaten);
    animator.AddState("MMDestroy", std::move(eaten));

    // The Mega Meal lands with a thump: the screen shakes, then the fight begins.
    AnimationClip entrance("MMStart");
    entrance.duration = 0.9f;
    entrance.Scale(0, { 2.2f, 2.2f }, 0.35f, { 1, 1 }, engine::Ease::Out);
    entrance.Fade(0, 0, 0.2f, 1);
    entrance.AddEvent(0.35f, "ShakeScren", [&enemy] { enemy.ShakeScren(); });
    entrance.AddEvent(0.35f, "HitSound2", [&events] { events.HitSound2(); });
    entrance.AddEvent(0.8f, "BossFight", [&enemy] { enemy.BossFight(); });
    animator.AddState("MMStart", std::move(entrance));

    AnimationClip fail("MMFail");
    fail.duration = 0.5f;
    fail.Rotate(0, 0, 0.5f, 20, engine::Ease::Out);
    fail.Fade(0, 1, 0.5f, 1);
    animator.AddState("MMFail", std::move(fail));

    for (const char* trigger : { "Start", "Hit", "MMStart", "MMFail" })
        animator.AddTransition(trigger).OnTrigger(trigger);
    animator.AddTransition("Destroy").OnBool("Destroy", true);
    animator.AddTransition("MMDestroy").OnBool("MMDestroy", true);
    animator.AddTransition("Start", "Idle").AtExitTime();
    animator.AddTransition("Hit", "Idle").AtExitTime();
    animator.AddTransition("MMStart", "Idle").AtExitTime();
}

void BuildSquad(GameObject& seat, PlayerScript& player)
{
    for (std::size_t i = 0; i < SquadFaces.size(); ++i) {
        // Seated behind the table's edge, to the left of the meal.
        auto& figure = Box(seat, std::string("Squad") + std::to_string(i), { 150, 800 }, { 280, 280 });
        figure.AddComponent<engine::Image>(SquadFaces[i]).raycastTarget = false;
        auto& animator = figure.AddComponent<Animator>();
        animator.AddState("Idle", Still("Idle"));
        animator.AddState("Eat", Bounce("Eat", 1.12f, 0.18f));
        animator.AddState("Big", Bounce("Big", 1.3f, 0.3f));
        animator.AddTransition("Eat").OnTrigger("Eat");
        animator.AddTransition("Big").OnTrigger("Big");
        animator.AddTransition("Eat", "Idle").AtExitTime();
        animator.AddTransition("Big", "Idle").AtExitTime();
        figure.SetActive(false);
        player.anims[i] = &animator;
    }
}

GameObject& BuildMealArea(GameObject& gameplay, UIManager& ui, EnemyScript& enemy, AnimationEventsScript& events)
{
    // The bite mask is the eaten part: it slides down from above the meal, and the
    // picture shows only below it, cut out rather than painted over, so the meal
    // can fade and scale with nothing drawn where it has been eaten.
    auto& frame = Box(gameplay, "MealFrame", MealCenter, { MealSize, MealSize });
    // Hung from the middle of the bottom edge, where the screen fitting moves it from.
    frame.Rect().anchorMin = frame.Rect().anchorMax = { 0.5f, 0 };
    frame.Rect().anchoredPosition = { 0, MealCenter.y };
    frame.AddComponent<engine::Mask>();
    // Both are placed from their parent's centre, which is what the bite stages move.
    auto& mask = Box(frame, "BiteMask", { 0, MealSize }, { MealSize, MealSize });
    mask.Rect().anchorMin = mask.Rect().anchorMax = { 0.5f, 0.5f };
    // What is left of the meal: everything below the mask's lower edge.
    auto& uneaten = Box(mask, "Uneaten", { 0, 0 }, { MealSize, MealSize });
    uneaten.Rect().anchorMin = uneaten.Rect().anchorMax = { 0.5f, 0 };
    uneaten.Rect().pivot = { 0.5f, 1 };
    uneaten.AddComponent<engine::Mask>();
    // Anchored at the mask's centre, so the picture's position is the one the stages set.
    auto& food = Box(uneaten, "Food", { 0, -MealSize }, { MealSize, MealSize });
    food.Rect().anchorMin = food.Rect().anchorMax = { 0.5f, 1.5f };
    auto& picture = food.AddComponent<engine::Image>("🍖");
    picture.raycastTarget = false;
    // Tooth marks along the edge of the eaten part, in the location's colour.
    auto& teeth = Fill(mask, "Teeth");
    for (int i = 0; i < 5; ++i) {
        auto& scallop = Box(teeth, "Tooth" + std::to_string(i), { 52.0f + 104.0f * i, 0 }, { 120, 120 });
        auto& scallopImage = scallop.AddComponent<engine::Image>(Color { 158, 214, 165, 255 }, 60);
        scallopImage.raycastTarget = false;
        ui.biteMaskParts.push_back(&scallopImage);
    }
    teeth.SetActive(false);
    ui.biteTeeth = &teeth;

    BuildMealAnimator(frame, enemy, events);
    enemy.anim = frame.GetComponent<Animator>();
    ui.enemyImage = &picture;
    ui.foodImageTrans = &food;
    ui.biteTextureTrans = &mask;
    ui.foodImageHeight = static_cast<int>(MealSize);
    return frame;
}

engine::Slider& Bar(GameObject& parent, const char* name, Vector2 center, Vector2 size, Color fill)
{
    auto& slider = Box(parent, name, center, size).AddComponent<engine::Slider>();
    slider.fillColor = fill;
    slider.backgroundColor = { 0, 0, 0, 90 };
    slider.cornerRadius = size.y / 2;
    return slider;
}

void BuildTopBar(GameObject& hud, UIManager& ui)
{
    auto& bar = Box(hud, "TopBar", { 540, 1830 }, { 1040, 150 });
    Panel(bar, { 255, 255, 255, 110 }, 40);
    Picture(bar, "KoinIcon", { 70, 75 }, 90, "🪙");
    ui.coinsText = &Label(bar, "Koins", { 250, 75 }, { 260, 100 }, "0", 64, Ink);
    ui.coinsText->align = engine::TextAlign::Left;
    ui.coinsText->richText = true;
    Picture(bar, "JewelIcon", { 970, 75 }, 80, "💎");
    ui.jewlsNumbText = &Label(bar, "Jewels", { 830, 75 }, { 200, 100 }, "0", 60, Ink);
    ui.jewlsNumbText->align = engine::TextAlign::Right;
    ui.addingJewelsNumbText = &Label(bar, "JewelsAdding", { 830, -20 }, { 200, 60 }, "", 44, Berry);
    auto& jewelsAnim = ui.jewlsNumbText->gameObject().AddComponent<Animator>();
    jewelsAnim.updateUnscaled = true;
    jewelsAnim.AddState("Idle", Still("Idle"));
    jewelsAnim.AddState("Enter", Bounce("Enter", 1.2f, 0.3f));
    // The amount being added pops up beside the counter only while it is added.
    auto& adding = ui.addingJewelsNumbText->gameObject();
    adding.SetActive(false);
    auto add = Bounce("Add", 1.15f, 0.15f);
    add.duration = 0.6f;
    add.AddEvent(0, "ShowAdding", [&adding] { adding.SetActive(true); });
    add.AddEvent(0.6f, "HideAdding", [&adding] { adding.SetActive(false); });
    jewelsAnim.AddState("Add", std::move(add));
    jewelsAnim.AddTransition("Enter").OnTrigger("Enter");
    jewelsAnim.AddTransition("Add").OnTrigger("Add");
    jewelsAnim.AddTransition("Enter", "Idle").AtExitTime();
    jewelsAnim.AddTransition("Add", "Idle").AtExitTime();
    ui.jewlsAnim = &jewelsAnim;

    ui.locationNameText = &Label(hud, "LocationName", { 540, 1700 }, { 800, 80 }, "", 56, Ink);
    ui.locationNameText->richText = true;
    ui.foodEatenText = &Label(hud, "MealCounter", { 540, 1635 }, { 600, 60 }, "1 / 50", 44, Ink, false);
    ui.foodEatenText->richText = true;

    // Pinned by its left edge: with no Wish bonus to show beside it, it moves to the middle.
    auto& numbers = Box(hud, "BitePowerAndBPS", { 40, 1555 }, { 780, 80 });
    numbers.Rect().pivot = { 0, 0.5f };
    Panel(numbers, { 255, 255, 255, 90 }, 36);
    // Bite Power, BPS and what they pay a second, a third of the strip each.
    Picture(numbers, "BiteIcon", { 45, 40 }, 56, "👆");
    ui.tapDmgTotalText = &Label(numbers, "BitePower", { 160, 40 }, { 170, 70 }, "1", 42, Ink);
    Picture(numbers, "BpsIcon", { 305, 40 }, 56, "🐾");
    ui.dpsDmgTotalText = &Label(numbers, "BPS", { 420, 40 }, { 170, 70 }, "0", 42, Ink);
    Picture(numbers, "KoinsPerSecondIcon", { 555, 40 }, 52, "🪙");
    ui.koinsPerSecondText = &Label(numbers, "KoinsPerSecond", { 680, 40 }, { 190, 70 }, "0/s", 42, Ink);
    // Long numbers (1.18e12 in the scientific style) get smaller rather than run over the icons.
    for (engine::Text* number : { ui.tapDmgTotalText, ui.dpsDmgTotalText, ui.koinsPerSecondText })
        number->shrinkToFit = true;
    ui.pbPbsNumberBackgroundTransform = &numbers;
    // Beside the numbers, the two together in the middle of the screen.
    ui.wishBoostText1 = &Label(hud, "WishBonus", { 935, 1555 }, { 190, 60 }, "", 40, Berry);
    // What the percentage is, above it; shown with it.
    auto& caption = Label(ui.wishBoostText1->gameObject(), "Caption", { 95, 78 }, { 190, 30 }, "WISH BONUS", 22, Berry);
    caption.gameObject().SetActive(false);
    ui.wishBoostCaption = &caption.gameObject();
}

// Beside the health bar while the player taps fast: what the glow behind the meal
// means, and how much harder each bite is for it.
void BuildFrenzyMeter(GameObject& hud, UIManager& ui)
{
    auto& meter = Box(hud, "FrenzyMeter", { 1000, 1450 }, { 150, 96 });
    Panel(meter, { 255, 143, 0, 235 }, 30);
    ui.tapMultiplierText = &Label(meter, "Multiplier", { 75, 60 }, { 140, 50 }, "", 40, White);
    Label(meter, "Label", { 75, 22 }, { 140, 30 }, "FRENZY", 24, White);
    auto& animator = meter.AddComponent<Animator>();
    animator.AddState("Idle", Still("Idle"));
    animator.AddState("Multiplier", Bounce("Multiplier", 1.15f, 0.2f));
    animator.AddTransition("Multiplier").OnTrigger("Multiplier");
    animator.AddTransition("Multiplier", "Idle").AtExitTime();
    meter.SetActive(false);
    ui.tapMultiplierMeter = &meter;
    ui.tapMultiplierIndicatorAnim = &animator;
}

void BuildBars(GameObject& hud, UIManager& ui)
{
    ui.healthSlider = &Bar(hud, "HealthBar", { 540, 1450 }, { 760, 64 }, { 239, 83, 80, 255 });
    ui.enemyHelathText = &Label(ui.healthSlider->gameObject(), "HealthText", { 380, 32 }, { 700, 60 }, "", 44, White);
    ui.enemyHelathText->richText = true;

    auto& timerObject = Box(hud, "BossTimer", { 540, 1370 }, { 760, 44 });
    auto& timer = timerObject.AddComponent<engine::Slider>();
    timer.maxValue = 30;
    timer.value = 30;
    timer.fillColor = Gold;
    timer.cornerRadius = 22;
    Picture(timerObject, "TimerIcon", { -40, 22 }, 60, "⏱️");
    ui.bossTimerSlider = &timer;

    // The bars switch between the normal look and the Mega Meal look with its timer.
    auto& slidersAnim = hud.AddComponent<Animator>();
    AnimationClip normal("Normal");
    normal.duration = 0.1f;
    normal.AddEvent(0, "HideTimer", [&timerObject] { timerObject.SetActive(false); });
    AnimationClip mm("MM");
    mm.duration = 0.1f;
    mm.AddEvent(0, "ShowTimer", [&timerObject] { timerObject.SetActive(true); });
    slidersAnim.AddState("Normal", std::move(normal));
    slidersAnim.AddState("MM", std::move(mm));
    slidersAnim.AddTransition("Normal").OnTrigger("Normal");
    slidersAnim.AddTransition("MM").OnTrigger("MM");
    timerObject.SetActive(false);
    ui.slidersAnim = &slidersAnim;
    ui.bossTimerObject = &timerObject;
}

// Above everything else, so no panel hides that progress is being lost. It lies
// where the HUD has neither a control nor a text on any screen shape (the table
// only widens or moves down): on the table's front, between the boost buttons and
// the meal; while a bottom panel covers the table, in the sky between the meal's
// buttons and its health bar (where, in a Mega Meal, it lies over the timer bar).
void BuildSaveWarning(GameObject& root)
{
    auto& layer = Fill(root, "SaveWarning");
    auto& warning = layer.AddComponent<SaveWarningBanner>();
    warning.overTable = { 540, 430 };
    warning.abovePanel = { 615, 1363 };
    auto& banner = Box(layer, "Banner", warning.overTable, { 900, 100 });
    Panel(banner, { 183, 28, 28, 235 }, 30).raycastTarget = false; // taps go on through it
    warning.messageText = &Label(banner, "Message", { 450, 50 }, { 870, 100 }, "", 28, White, false);
    warning.banner = &banner;
    banner.SetActive(false);
}

void BuildMegaMealButtons(GameObject& hud, UIManager& ui, EnemyScript& enemy)
{
    auto& enter = Box(hud, "MegaMealButton", { 880, 1250 }, { 300, 110 });
    Panel(enter, { 255, 87, 34, 255 }, 55);
    enter.AddComponent<engine::Button>([&enemy] { enemy.EnteringBossFight(); });
    Picture(enter, "Fire", { 45, 55 }, 64, "🔥");
    Label(enter, "Label", { 170, 55 }, { 230, 100 }, "MEGA MEAL", 40, White);
    enter.SetActive(false);
    ui.megaMealButton = &enter;

    auto& exit = Box(hud, "ExitBossButton", { 900, 1250 }, { 260, 100 });
    Panel(exit, { 120, 120, 120, 230 }, 50);
    exit.AddComponent<engine::Button>([&enemy] { enemy.BossFailed(); });
    Label(exit, "Label", { 130, 50 }, { 250, 90 }, "✖ Give up", 40, White);
    exit.SetActive(false);
    ui.exitBossButton = &exit;
}

// The Mega Meal's entering panel, in its entering and its failed form.
void BuildEnteringPanel(GameObject& overlay, PanelsScript& panels, AnimationEventsScript& events)
{
    auto& panel = Fill(overlay, "EnteringMegaMealPanel");
    Backdrop(panel, Dim);
    auto& card = Box(panel, "Card", { 540, 1000 }, { 860, 760 });
    Panel(card, Cream, 60);

    auto& entering = Fill(card, "Entering");
    Label(entering, "Title", { 430, 660 }, { 800, 110 }, "MEGA MEAL!", 88, { 255, 87, 34, 255 });
    panels.megaMealEnterPanelImage = &Picture(entering, "MegaMealPicture", { 430, 400 }, 320, "🍖");
    panels.megaMealNameEnterText = &Label(entering, "Location", { 430, 200 }, { 800, 70 }, "", 52, Ink);
    Label(entering, "Hint", { 430, 110 }, { 800, 60 }, "Eat it within 30 seconds!", 44, Ink, false);

    auto& failed = Fill(card, "Failed");
    Label(failed, "Title", { 430, 620 }, { 800, 110 }, "TIME'S UP!", 88, { 120, 120, 120, 255 });
    Picture(failed, "Sad", { 430, 380 }, 280, "😵");
    Label(failed, "Hint", { 430, 150 }, { 800, 120 }, "Eat more meals, grow stronger\nand try the Mega Meal again!", 42, Ink, false);
    failed.SetActive(false);

    // The card pops in; the dimmed screen behind it stays as it is.
    auto& animator = card.AddComponent<Animator>();
    animator.updateUnscaled = true;
    animator.AddState("Closed", Still("Closed"));
    AnimationClip enter("Enter");
    enter.duration = 1.6f;
    enter.Scale(0, { 0.2f, 0.2f }, 0.3f, { 1, 1 }, engine::Ease::Out);
    enter.Fade(0, 0, 0.2f, 1);
    enter.Key(AnimatedProperty::Alpha, 1.3f, 1);
    enter.Key(AnimatedProperty::Alpha, 1.6f, 0);
    enter.AddEvent(0, "ShowEntering", [&entering, &failed] {
        entering.SetActive(true);
        failed.SetActive(false);
    });
    enter.AddEvent(0.3f, "MegaMealPopUp", [&events] { events.MegaMealPopUp(); });
    enter.AddEvent(1.6f, "ShowBoss", [&events] { events.ShowBoss(); });
    animator.AddState("Enter", std::move(enter));
    AnimationClip fail("Fail");
    fail.duration = 2.2f;
    fail.Scale(0, { 0.2f, 0.2f }, 0.3f, { 1, 1 }, engine::Ease::Out);
    fail.Fade(0, 0, 0.2f, 1);
    fail.AddEvent(0, "ShowFailed", [&entering, &failed] {
        entering.SetActive(false);
        failed.SetActive(true);
    });
    fail.AddEvent(2.2f, "AfterMegaMealFail", [&events] { events.AfterMegaMealFail(); });
    animator.AddState("Fail", std::move(fail));
    animator.AddTransition("Enter").OnTrigger("Enter");
    animator.AddTransition("Fail").OnTrigger("Fail");

    panel.SetActive(false);
    panels.enteringMegaMealPanel = &panel;
    panels.enteringMegaMealPanelAnim = &animator;
}

void BuildWonPanel(GameObject& overlay, PanelsScript& panels, PlayerScript& player)
{
    auto& panel = Fill(overlay, "MegaMealPanel");
    Backdrop(panel, Dim);
    // From the top: the title on one line, the location, the trophy, the pets (added
    // with the flow), the reward, and the two buttons.
    auto& card = Box(panel, "Card", { 540, 1000 }, { 860, 900 });
    Panel(card, Cream, 60);
    Label(card, "Title", { 430, 835 }, { 800, 90 }, "MEGA MEAL EATEN!", 60, { 76, 175, 80, 255 });
    panels.megaMealZoneText = &Label(card, "Location", { 430, 750 }, { 800, 70 }, "", 48, Ink);
    Picture(card, "Trophy", { 430, 600 }, 200, "🏆");
    Picture(card, "KoinIcon", { 250, 300 }, 80, "🪙");
    panels.megaMealEarningsText = &Label(card, "Earnings", { 490, 300 }, { 380, 90 }, "", 64, Ink);
    auto& jewels = Label(card, "Jewels", { 385, 200 }, { 150, 60 }, "+" + std::to_string(MealFormulas::MegaMealJewels), 48, Berry);
    jewels.align = engine::TextAlign::Right;
    Picture(card, "JewelIcon", { 510, 200 }, 60, "💎");
    auto& collect = Box(card, "CollectButton", { 220, 80 }, { 390, 110 });
    Panel(collect, Green, 55);
    collect.AddComponent<engine::Button>([&player] { player.CollectBossEarnings(1); });
    Label(collect, "Label", { 195, 55 }, { 370, 100 }, "COLLECT", 48, White);
    auto& doubled = Box(card, "DoubleButton", { 640, 80 }, { 390, 110 });
    Panel(doubled, Violet, 55);
    doubled.AddComponent<engine::Button>([&player] { player.DoubleCollectBoosEarning(); });
    Label(doubled, "Label", { 195, 55 }, { 370, 100 }, "VIDEO: x2", 48, White);
    panel.SetActive(false);
    panels.megaMealPanel = &panel;
}

// Each location's air: a few motes in its Mega Meal's colours drift up over the
// scene, and over the table, every couple of seconds; only the location's own show.
void BuildZoneEffects(GameObject& gameplay, GameObject& table, UIManager& ui)
{
    for (std::size_t k = 0; k < ui.art.foodImages.size(); ++k) {
        const auto& colors = ui.art.foodImages[k].foods[8].colors;
        for (int onTable = 0; onTable < 2; ++onTable) {
            auto& parent = onTable ? table : gameplay;
            const Vector2 at = onTable ? Vector2 { 540, 690 } : Vector2 { 540, 1250 };
            const std::string name = (onTable ? "TableZoneParticles" : "ZoneParticles") + std::to_string(k + 1);
            auto& motes = Sparks(parent, name.c_str(), at, onTable ? 4 : 6, colors[onTable ? 1 : 0]);
            motes.lifetime = 2.4f;
            motes.speed = onTable ? 60.0f : 90.0f;
            motes.gravity = 25;
            motes.size = 10;
            motes.spreadDegrees = 140;
            auto& animator = motes.gameObject().AddComponent<Animator>();
            AnimationClip drift("Drift", true);
            drift.duration = onTable ? 2.2f : 1.9f; // shorter than a mote lives: there is always one in the air
            drift.AddEvent(0, "Motes", [&motes] { motes.Play(); });
            animator.AddState("Drift", std::move(drift));
            motes.gameObject().SetActive(false);
            (onTable ? ui.tableZoneParticles : ui.zoneParticles).push_back(&motes.gameObject());
        }
    }
}

// The Mega Meal's warning: a red that is deepest at the screen's edges and fades
// evenly to nothing towards the middle, a gradient along each edge (they add up in
// the corners). It covers the whole screen, beyond the design.
void BuildVignette(GameObject& root, UIManager& ui)
{
    auto& vignette = Fill(root, "Vignette");
    vignette.AddComponent<CoverScreen>();
    constexpr float Reach = 300;
    constexpr Color EdgeRed { 200, 0, 0, 125 };
    struct Side {
        const char* name;
        engine::FadeEdge deepAt;
        Vector2 anchorMin, anchorMax, pivot, size;
    };
    for (const Side& side : { Side { "Top", engine::FadeEdge::Top, { 0, 1 }, { 1, 1 }, { 0.5f, 1 }, { 0, Reach } },
             Side { "Bottom", engine::FadeEdge::Bottom, { 0, 0 }, { 1, 0 }, { 0.5f, 0 }, { 0, Reach } },
             Side { "Left", engine::FadeEdge::Left, { 0, 0 }, { 0, 1 }, { 0, 0.5f }, { Reach, 0 } },
             Side { "Right", engine::FadeEdge::Right, { 1, 0 }, { 1, 1 }, { 1, 0.5f }, { Reach, 0 } } }) {
        auto& part = vignette.AddChild(side.name);
        auto& rect = part.Rect();
        rect.anchorMin = side.anchorMin;
        rect.anchorMax = side.anchorMax;
        rect.pivot = side.pivot;
        rect.anchoredPosition = { 0, 0 };
        rect.sizeDelta = side.size;
        part.AddComponent<engine::Gradient>(EdgeRed, side.deepAt);
    }
    vignette.SetActive(false);
    ui.vignette = &vignette;
}

void BuildFlyingLayer(GameObject& root, UIElementsAnimator& flying, GameObject& meal)
{
    // Its pools of coins, Jewels and numbers are built with the economy's scene parts.
    auto& layer = Fill(root, "FlyingLayer");
    flying.foodTrans = &meal;
    // Coins burst from just below the meal's middle; the screen fitting moves the
    // point down with the meal on a wide screen.
    flying.coinSpawner = &Box(layer, "CoinSpawner", { 540, 900 }, { 10, 10 });
}

// On a landscape screen the bottom menu stands open beside the table, and the
// counters' bar reaches across the whole top.
void BuildLandscapeLayout(GameObject& controllers, GameObject& root, GameObject& hud, PanelsScript& panels)
{
    auto& layout = controllers.AddComponent<LandscapeLayout>();
    // After the screen fitting has sized the table, and before the frame is drawn.
    layout.SetUpdateOrder(LayoutOrder);
    auto found = [](GameObject& from, std::initializer_list<const char*> paths) {
        std::vector<GameObject*> objects;
        for (const char* path : paths)
            if (auto* object = from.Find(path))
                objects.push_back(object);
            else
                engine::Debug::LogWarning(std::string("LandscapeLayout finds no ") + path);
        return objects;
    };
    layout.design = &root;
    layout.table = root.Find("Gameplay/Table");
    layout.tableInDesign = { 0, 0, TableSize.x, TableSize.y };
    layout.topBar = hud.Find("TopBar");
    layout.topBarRightEnd = found(hud, { "TopBar/JewelIcon", "TopBar/Jewels", "TopBar/JewelsAdding" });
    layout.menu = hud.Find("BottomMenu");
    layout.menuWide = found(hud, { "BottomMenu/Tabs", "BottomMenu/Body/Back", "BottomMenu/Body/UpgradePanel", "BottomMenu/Body/UpgradePanel/List" });
    layout.menuCentred = found(hud, { "BottomMenu/Body/SquadPanel", "BottomMenu/Body/BestiesPanel" });
    layout.tabs = found(hud, { "BottomMenu/Tabs/Tab0", "BottomMenu/Tabs/Tab1" });
    layout.gameSideCovers = found(root, { "Vignette" });
    layout.screenCentred = found(root, { "Panels" });
    if (auto* gift = root.Find("Gameplay/FlyingGift"); gift && gift->GetComponent<Animator>())
        layout.besideAnimators.push_back(gift->GetComponent<Animator>());
    else
        engine::Debug::LogWarning("LandscapeLayout finds no flying gift");
    layout.notBeside = found(hud, { "BottomMenu/Body/BackBand" });
    layout.panels = &panels;
    if (layout.menu)
        layout.menuView = layout.menu->GetComponent<BottomMenuView>();
    layout.menuHeight = EconomyScene::MenuHeight;
    if (layout.topBar) {
        const auto& bar = layout.topBar->Rect();
        layout.topBarBottom = bar.anchoredPosition.y - bar.sizeDelta.y * bar.pivot.y;
    }
}

void Build(const Options& options, GameObject& canvas, GameObject& root)
{
    auto& background = Fill(canvas, "Background");
    auto& controllers = Fill(root, "Controllers");
    auto& ui = controllers.AddComponent<UIManager>();
    ui.SetUpdateOrder(HudOrder);
    auto& panels = controllers.AddComponent<PanelsScript>();
    auto& flying = controllers.AddComponent<UIElementsAnimator>();
    flying.SetUpdateOrder(FlyingOrder);
    // The receiver of the animations' callbacks, made first so every clip can bind to it.
    auto& events = controllers.AddComponent<AnimationEventsScript>();
    std::string error;
    if (!LocationArt::Load(options.designFolder + "/locations.json", ui.art, error))
        engine::Debug::LogWarning(error);

    auto& gameplay = Fill(root, "Gameplay");
    auto& gameplayAnim = gameplay.AddComponent<Animator>();
    gameplayAnim.AddState("Still", Still("Still"));
    AnimationClip shake("Shake");
    shake.duration = 0.4f;
    for (int i = 0; i < 8; ++i)
        shake.Key(AnimatedProperty::PositionX, 0.05f * i, (i % 2 ? -1.0f : 1.0f) * (24 - 3 * i));
    shake.Key(AnimatedProperty::PositionX, 0.4f, 0);
    gameplayAnim.AddState("Shake", std::move(shake));
    gameplayAnim.AddTransition("Shake").OnTrigger("Shake");
    gameplayAnim.AddTransition("Shake", "Still").AtExitTime();
    ui.gameplayAnim = &gameplayAnim;

    // The location's colour lies behind the whole screen, beyond the design's edges too.
    auto& sky = background.AddComponent<engine::Image>(Color { 158, 214, 165, 255 }, 0);
    sky.raycastTarget = false;
    ui.locationImage = &sky;

    auto& table = Box(gameplay, "Table", TableSize / 2, TableSize);
    // Placed from the screen's middle, where the screen fitting moves it from.
    table.Rect().anchorMin = table.Rect().anchorMax = { 0.5f, 0.5f };
    table.Rect().anchoredPosition = { 0, 350 - 960 };
    auto& tableImage = table.AddComponent<engine::Image>(Color { 139, 90, 43, 255 }, 0);
    tableImage.raycastTarget = false;
    ui.tableImage = &tableImage;
    auto& tableTop = Box(table, "TableTop", { 0, -10 }, { 0, 60 });
    // Along the whole top edge, however wide the screen makes the table.
    tableTop.Rect().anchorMin = { 0, 1 };
    tableTop.Rect().anchorMax = { 1, 1 };
    tableTop.AddComponent<engine::Image>(Color { 255, 255, 255, 60 }, 0).raycastTarget = false;

    BuildZoneEffects(gameplay, table, ui);

    // The tap frenzy's glow: rings of a faint warm light, each smaller one over the
    // last, so it is strongest behind the meal and fades to nothing at its rim. The
    // whole is sized by the HUD's scale of the 2-unit box.
    auto& aura = Box(gameplay, "TapMultiplierAura", MealCenter, { 2, 2 });
    constexpr int GlowRings = 10;
    for (int ring = 0; ring < GlowRings; ++ring) {
        const float side = 2.0f - 1.2f * static_cast<float>(ring) / (GlowRings - 1);
        auto& light = Box(aura, "Glow" + std::to_string(ring), { 1, 1 }, { side, side });
        // A radius beyond half the side is drawn as half the side: a circle.
        light.AddComponent<engine::Image>(Color { 255, 214, 90, 12 }, 1e6f).raycastTarget = false;
    }
    aura.SetActive(false);
    ui.auraSize = &aura;

    auto& enemyObject = Fill(controllers, "Meal");
    auto& enemy = enemyObject.AddComponent<EnemyScript>();
    enemy.SetUpdateOrder(EnemyOrder);
    auto& meal = BuildMealArea(gameplay, ui, enemy, events);

    // The tap area over the meal belongs to the player logic.
    auto& tapArea = Box(gameplay, "TapArea", MealCenter, { 700, 700 });
    auto& player = tapArea.AddComponent<PlayerScript>();
    player.SetUpdateOrder(PlayerOrder);
    player.coll = &tapArea.AddComponent<engine::BoxCollider>();
    auto& seat = Fill(gameplay, "Seat");
    BuildSquad(seat, player);

    ui.crumbsParticles = &SceneArt::Sparks(gameplay, "Crumbs", MealCenter, 14, { 224, 160, 96, 255 });
    enemy.destroyParticle = &SceneArt::Sparks(gameplay, "Eaten", MealCenter, 30, White);
    enemy.smokeParticle = &SceneArt::Sparks(gameplay, "Smoke", MealCenter, 40, { 200, 200, 200, 255 });
    enemy.megaMealFailParticle = &SceneArt::Sparks(gameplay, "Failed", MealCenter, 30, { 90, 90, 90, 255 });

    // Under the HUD: what lies on the table stays behind the open bottom menu, in
    // front of it, and the coins flying home go into their counter.
    BuildFlyingLayer(root, flying, meal);

    auto& hud = Fill(root, "HUD");
    BuildTopBar(hud, ui);
    BuildBars(hud, ui);
    BuildFrenzyMeter(hud, ui);
    BuildMegaMealButtons(hud, ui, enemy);
    auto& megaMealPlace = Box(hud, "MegaMealPlace", { 880, 1250 }, { 10, 10 });

    BuildVignette(root, ui);

    auto& overlay = Fill(root, "Panels");
    BuildEnteringPanel(overlay, panels, events);
    BuildWonPanel(overlay, panels, player);
    panels.bossTimer = ui.bossTimerObject;
    EconomyScene::Build(options, { root, controllers, gameplay, table, hud, *root.Find("FlyingLayer"), overlay });

    ServicesScene::Build(options, controllers);
    FlowScene::Build(options, root, controllers, overlay);
    // Before the closet, which dresses the helpers' figures too.
    BoostScene::Build(root);
    ClosetScene::Build(options, { controllers, hud, overlay });
    controllers.AddChild("KoinsPerSecond").AddComponent<KoinsPerSecond>();
    controllers.AddChild("Keyboard").AddComponent<KeyboardShortcuts>().settingsButton = hud.Find("SettingsButton");
    if (options.tutorial)
        TutorialScene::Build(root, controllers);
    DebugScene::Build(options, controllers, hud, overlay);
    BuildSaveWarning(root);
    NoticeScene::Build(root, ui);

    auto& fitting = controllers.AddComponent<ResizeUIElements>();
    fitting.canvas = &canvas;
    fitting.background = &background;
    fitting.table = &table;
    fitting.player = &seat;
    fitting.enemy = &meal;
    fitting.foodMask = &meal;
    fitting.coinspawner = flying.coinSpawner;
    fitting.trainedPetBackground = overlay.Find("TrainedPetPanel/TrainedPetBackground");
    if (auto* back = hud.Find("BottomMenu/Body/BackBand/Wide"))
        fitting.panelBackgrounds.push_back(back);
    auto& safe = controllers.AddComponent<SafeScreenScript>();
    safe.mmTrans = &megaMealPlace;
    safe.megaMealButtonTrans = ui.megaMealButton;
    BuildLandscapeLayout(controllers, root, hud, panels);
}

} // namespace

void Build(const Options& options)
{
    auto& engine = engine::Engine::Current();
    // The save owner outlives the scene: it is made once, with the first scene.
    if (!SaveManager::Instance)
        engine.AddRoot("SaveManager").AddComponent<SaveManager>(options.dataFolder);
    // The screen behind the design: drawn first, as wide and tall as the screen.
    auto& canvas = Stretch(engine.AddRoot("Canvas"));
    // The game stands on the screen's bottom edge: the menu and the table stay within
    // a thumb's reach, and a tall screen has more sky above the counters.
    Build(options, canvas, DesignFrame(engine.AddRoot("GameScene"), 0));
    // A panel that pauses the game holds it still: the window need not draw it often.
    engine.SetCalmWhen([] {
        auto* panels = PanelsScript::Instance;
        return panels && panels->PausingPanelOpen();
    });
}

void Register(const Options& options)
{
    engine::SceneManager::RegisterScene(LoadingSceneIndex, [options] { FlowScene::BuildLoading(options); });
    engine::SceneManager::RegisterScene(GameSceneIndex, [options] { Build(options); });
}

} // namespace GameScene
