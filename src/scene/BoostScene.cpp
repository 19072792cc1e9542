#include "scene/BoostScene.h"

#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "economy/BoostButtonScript.h"
#include "economy/HelperScript.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Debug.h"
#include "scene/Layout.h"
#include "scene/SceneArt.h"
#include "core/save/SaveManager.h"
#include "ui/PriceLook.h"
#include "ui/UIManager.h"

#include <array>

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Animator;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace Layout;
using namespace SceneArt;

namespace BoostScene {
namespace {

constexpr Vector2 ButtonSize { 180, 130 };
// The slot number indexes the names, icons and colours alike, so the three tables must keep the
// same order. A new boost needs an entry in each, as a name or icon left out would be a null
// pointer.
constexpr std::array<const char*, PlayerDataShape::BoostCount> ButtonNames = { "HELPERS", "2X BPS", "2X KOINS" };
constexpr std::array<const char*, PlayerDataShape::BoostCount> ButtonIcons = { "🤝", "⚡", "💰" };
constexpr std::array<Color, PlayerDataShape::BoostCount> ButtonColors = { Color { 66, 165, 245, 255 }, Color { 255, 152, 0, 255 },
    Color { 255, 196, 0, 255 } };

// A boost's button in the row along the table's front: the button while the
// boost rests, an outline with the time left while it runs.
void BuildBoostButton(GameObject& row, int slot, PlayerScript& player)
{
    // The buttons are centred at x 330, 540 and 750. At 180 wide and 210 apart they leave 30
    // between neighbours.
    auto& spot = Box(row, "BoostButton" + std::to_string(slot), { 330 + 210.0f * static_cast<float>(slot), 250 }, ButtonSize);
    auto& script = spot.AddComponent<BoostButtonScript>();

    auto& tap = Fill(spot, "Button");
    Panel(tap, ButtonColors[static_cast<std::size_t>(slot)], 36);
    Picture(tap, "Icon", { ButtonSize.x / 2, 80 }, 70, ButtonIcons[static_cast<std::size_t>(slot)]);
    script.boostName = &Label(tap, "Name", { ButtonSize.x / 2, 24 }, { ButtonSize.x - 10, 40 }, ButtonNames[static_cast<std::size_t>(slot)], 28, White);
    script.boostName->richText = true;
    script.btn = &tap.AddComponent<engine::Button>([&player, slot] { player.OpenBoostPanel(slot); });

    // The running look: a ring in the boost's colour around the time left.
    auto& outline = Fill(spot, "InUseOutline");
    Panel(outline, ButtonColors[static_cast<std::size_t>(slot)], 36).raycastTarget = false;
    // The inner box is 16 smaller each way, 164 by 114 inside 180 by 130, so 8 of the boost's
    // colour stays visible on every side as the ring.
    auto& inside = Box(outline, "Inside", { ButtonSize.x / 2, ButtonSize.y / 2 }, { ButtonSize.x - 16, ButtonSize.y - 16 });
    inside.AddComponent<engine::Image>(Cream, 30).raycastTarget = false;
    script.boostNameActive = &Label(outline, "Name", { ButtonSize.x / 2, 28 }, { ButtonSize.x - 20, 36 }, "", 26, Ink);
    script.boostNameActive->richText = true;
    script.inUseOutline = &outline;
    // The time belongs to the spot and not to the outline, so hiding the outline does not hide it.
    // Being added last, it lies over both looks.
    script.remainingNumberText = &Label(spot, "RemainingTime", { ButtonSize.x / 2, 78 }, { ButtonSize.x - 12, 56 }, "", 34, Ink);

    // Runs after the script's references are set, so the first update finds the button, the
    // outline and the texts in place.
    script.UpdateButton(true);
    player.boostButtonsScripts[static_cast<std::size_t>(slot)] = &script;
}

// Sparkles over the table while a boost runs: a burst every half second.
void BuildBoostParticles(GameObject& table, int slot, PlayerScript& player)
{
    auto& spot = Box(table, "BoostParticles" + std::to_string(slot), { 340.0f + 200.0f * static_cast<float>(slot), 640 }, { 90, 90 });
    auto& icon = Picture(spot, "Icon", { 45, 45 }, 80, ButtonIcons[static_cast<std::size_t>(slot)]);
    auto& sparks = Sparks(spot, "Sparks", { 45, 45 }, 10, ButtonColors[static_cast<std::size_t>(slot)]);
    sparks.speed = 260;
    sparks.gravity = -200;
    auto& animator = spot.AddComponent<Animator>();
    AnimationClip glow("Glow", true);
    glow.duration = 0.5f;
    // Keys are offsets from the laid-out place, not table coordinates: the icon rises 12 above y
    // 640 in a quarter of a second and is back at 0 when the loop restarts, so there is no jump.
    glow.Key(AnimatedProperty::PositionY, 0, 0);
    glow.Key(AnimatedProperty::PositionY, 0.25f, 12, engine::Ease::InOut);
    glow.Key(AnimatedProperty::PositionY, 0.5f, 0, engine::Ease::InOut);
    glow.AddEvent(0, "Burst", [&sparks] { sparks.Play(); });
    animator.AddState("Glow", std::move(glow));
    icon.raycastTarget = false;
    // Hidden until its boost runs; PlayerScript gets the whole spot, so one switch covers the
    // icon, the sparks and the animator.
    spot.SetActive(false);
    player.boostParticles[static_cast<std::size_t>(slot)] = &spot;
}

// A helper figure at one side of the table: five members, one shown at a time.
// It slides in ("In"), slides out and comes back with another member ("Exit"),
// and slides out for good when the boost ends ("End").
void BuildHelperSide(GameObject& table, bool left, UIManager& ui)
{
    auto& side = Box(table, left ? "HelperLeft" : "HelperRight", { left ? 120.0f : 960.0f, 400 }, { 200, 200 });
    auto& figures = left ? ui.helpingSquadsLeft : ui.helpingSquadsRight;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        auto& figure = Picture(side, "Squad" + std::to_string(i), { 110, 110 }, 200, SquadFaces[i]);
        figure.gameObject().SetActive(false);
        figures[i] = &figure.gameObject();
    }
    auto& helper = side.AddComponent<HelperScript>();
    helper.left = left;
    const float away = left ? -320.0f : 320.0f;

    auto& animator = side.AddComponent<Animator>();
    AnimationClip out("Out", true);
    out.duration = 0.1f;
    out.Key(AnimatedProperty::PositionX, 0, away);
    animator.AddState("Out", std::move(out));
    AnimationClip in("In");
    in.duration = 0.35f;
    in.Key(AnimatedProperty::PositionX, 0, away);
    in.Key(AnimatedProperty::PositionX, 0.35f, 0, engine::Ease::Out);
    animator.AddState("In", std::move(in));
    animator.AddState("Eat", SceneArt::Breathe("Eat", 0.4f, { 1.08f, 0.95f }));
    AnimationClip exit("Exit");
    exit.duration = 0.3f;
    exit.Key(AnimatedProperty::PositionX, 0, 0);
    exit.Key(AnimatedProperty::PositionX, 0.3f, away, engine::Ease::InOut);
    exit.AddEvent(0.3f, "EnterTheScreen", [&helper] { helper.EnterTheScreen(); });
    animator.AddState("Exit", std::move(exit));
    AnimationClip end("End");
    end.duration = 0.15f;
    end.Key(AnimatedProperty::PositionX, 0, 0);
    end.Key(AnimatedProperty::PositionX, 0.15f, away, engine::Ease::InOut);
    animator.AddState("End", std::move(end));
    animator.AddTransition("In").OnTrigger("In");
    animator.AddTransition("Exit").OnTrigger("Exit");
    animator.AddTransition("End").OnTrigger("End");
    animator.AddTransition("In", "Eat").AtExitTime();
    animator.AddTransition("End", "Out").AtExitTime();
    (left ? ui.leftHelperAnim : ui.rightHelperAnim) = &animator;
    // The script was enabled before its animator was added, so it found none: a
    // helper sent out by a switch would never slide back in.
    helper.anim = &animator;
}

// The boost panel's Jewel and video buttons start the boost of the slot it shows,
// and its Jewel counter shows what there is to pay with.
void BindBoostPanel(PanelsScript& panels, PlayerScript& player, UIManager& ui)
{
    if (!panels.boostPanel || !panels.boostVideoButton) {
        engine::Debug::LogWarning("BoostScene: the boost panel is not built");
        return;
    }
    if (auto* buy = panels.boostPanel->Find("Card/BuyButton"))
        if (auto* button = buy->GetComponent<engine::Button>()) {
            button->onClick = [&player] { player.TryActivatingBoostWithJewls(); };
            PriceLook::Attach(*buy, [&player] {
                auto* save = SaveManager::Instance;
                const auto slot = static_cast<std::size_t>(player.boostPanelOpen);
                return save && player.boostPanelOpen >= 0 && slot < save->State().boostCosts.size() ? save->State().boostCosts[slot] : 0;
            });
        }
    if (auto* button = panels.boostVideoButton->GetComponent<engine::Button>())
        button->onClick = [&player] { player.ActivateBoost(); };
    if (auto* card = panels.boostPanel->Find("Card")) {
        auto& counter = Box(*card, "Jewels", { 760, 720 }, { 200, 70 });
        Panel(counter, { 255, 255, 255, 200 }, 35).raycastTarget = false;
        Picture(counter, "Icon", { 35, 35 }, 54, "💎");
        ui.jewelsNumbBoostPanel = &Label(counter, "Number", { 120, 35 }, { 130, 60 }, "0", 40, Ink);
        ui.jewelsNumbBoostPanel->richText = true;
    }
}

} // namespace

void Build(GameObject& root)
{
    auto* hud = root.Find("HUD");
    auto* table = root.Find("Gameplay/Table");
    auto* tapArea = root.Find("Gameplay/TapArea");
    // The player logic sits on the tap area, not on the controllers, and a missing tap area simply
    // gives a null player, which the check below catches.
    auto* player = tapArea ? tapArea->GetComponent<PlayerScript>() : nullptr;
    auto* controllers = root.Find("Controllers");
    auto* ui = controllers ? controllers->GetComponent<UIManager>() : nullptr;
    auto* panels = controllers ? controllers->GetComponent<PanelsScript>() : nullptr;
    if (!hud || !table || !player || !ui || !panels) {
        engine::Debug::LogWarning("BoostScene needs the HUD, the table, the player logic, the HUD controller and the panels");
        return;
    }
    // Under the rest of the HUD, so the open bottom menu covers the row.
    auto& row = Stretch(hud->AddChild("BoostButtons"));
    row.SetAsFirstSibling();
    for (int slot = 0; slot < PlayerDataShape::BoostCount; ++slot) {
        BuildBoostButton(row, slot, *player);
        BuildBoostParticles(*table, slot, *player);
    }
    BuildHelperSide(*table, true, *ui);
    BuildHelperSide(*table, false, *ui);
    // Comes last and may give up with a warning; the row, the sparkles and the helpers stay built
    // in that case.
    BindBoostPanel(*panels, *player, *ui);
}

} // namespace BoostScene
