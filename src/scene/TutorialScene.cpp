#include "scene/TutorialScene.h"

#include "core/PanelsScript.h"
#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "onboarding/TutorialsScript.h"
#include "scene/Layout.h"
#include "scene/SceneArt.h"
#include "ui/UIManager.h"
#include "ui/UpgradeButtonScript.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using engine::AnimationClip;
using engine::Animator;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace Layout;
using namespace SceneArt;

namespace TutorialScene {
namespace {

constexpr float PointerSize = 130;
constexpr float RingWidth = 28;
constexpr float LargeTarget = 300; // the hand points into a large one (the meal), not at its edge
constexpr float FadeSeconds = 0.25f;
constexpr int LastStep = 24;
// Where the line's card may lie, in the design: under the meal (above the boost
// buttons), in the sky between the meal and the health bar's row is too narrow, so
// a control low on the screen has the line just under the stats, and nothing goes
// above the top of the sky, where the counters are.
constexpr float UnderTheMeal = 450, InTheSky = 1180, TopOfTheSky = 1400, LineGap = 20;
// A lesson's own button lies on the table, under the line in the sky, with the hand
// under it.
constexpr Vector2 OwnButtonPlace { 540, 760 }, OwnButtonSize { 520, 130 };

// What a step shows: the control its line names (copied into the overlay) and where
// the hand points. A step whose line says "tap anywhere" takes a tap on the whole
// screen; so does one whose control is not on screen, so no player is ever stuck.
struct StepLook {
    std::function<GameObject*()> control;
    std::function<GameObject*()> pointAt; // defaults to the control
    // A button of the lesson's own, for a line that names a button the game does not
    // show at that moment (the invitation to make a Wish).
    std::string_view ownButton = {};
};

GameObject* Shown(GameObject* object) { return object && object->ActiveInHierarchy() ? object : nullptr; }

// Keeps the overlay in step with the game: the copy sits where its control is and
// shows what it shows (a price that changes, a gift that flies).
class TutorialOverlay : public engine::Behaviour {
public:
    TutorialsScript* script = nullptr;
    GameObject* background = nullptr;
    GameObject* controls = nullptr;
    GameObject* lineCard = nullptr;
    engine::Image* pointer = nullptr;
    std::vector<StepLook> looks = std::vector<StepLook>(LastStep + 1);

    void Show(int step)
    {
        Clear();
        background->SetActive(true);
        background->GetComponent<engine::Image>()->raycastTarget = true;
        lineCard->SetActive(true);
        const auto& look = looks[static_cast<std::size_t>(step)];
        m_source = look.control ? Shown(look.control()) : nullptr;
        m_pointed = look.pointAt ? Shown(look.pointAt()) : m_source;
        if (m_source) {
            // A glow behind the copy, so the control stands out of the dimmed game.
            m_ring = &controls->AddChild("Ring");
            m_ring->AddComponent<engine::Image>(Color { 255, 214, 64, 200 }, 36).raycastTarget = false;
            m_copy = &controls->AddChild("Step" + std::to_string(step) + "Control");
            Mirror(*m_source, *m_copy);
        } else if (!look.ownButton.empty()) {
            m_copy = &Box(*controls, "Step" + std::to_string(step) + "Control", OwnButtonPlace, OwnButtonSize);
            Panel(*m_copy, Violet, OwnButtonSize.y / 2);
            Label(*m_copy, "Label", OwnButtonSize / 2, OwnButtonSize - Vector2 { 20, 10 }, look.ownButton, 56, White);
            m_pointed = m_copy;
        } else {
            m_copy = &Fill(*controls, "Step" + std::to_string(step) + "Control");
        }
        m_copy->AddComponent<engine::Button>([this, step] { script->ExitTutorial(step); });
        Follow();
    }

    // A step left lets the game have its taps at once; the backdrop fades on its own.
    void HideControls()
    {
        Clear();
        pointer->gameObject().SetActive(false);
        background->GetComponent<engine::Image>()->raycastTarget = false;
    }

    void Hide()
    {
        HideControls();
        background->SetActive(false);
        lineCard->SetActive(false);
    }

    void Update() override
    {
        if (m_copy)
            Follow();
    }

private:
    struct Pair {
        const GameObject* from;
        GameObject* to;
    };

    void Clear()
    {
        GameObject::Destroy(m_copy);
        GameObject::Destroy(m_ring);
        m_copy = m_ring = nullptr;
        m_source = m_pointed = nullptr;
        m_pairs.clear();
    }

    // The control's look, drawn by the overlay: its pictures and texts, child by child.
    void Mirror(const GameObject& from, GameObject& to)
    {
        m_pairs.push_back({ &from, &to });
        if (auto* image = from.GetComponent<engine::Image>())
            to.AddComponent<engine::Image>(*image).raycastTarget = false;
        if (auto* text = from.GetComponent<engine::Text>())
            to.AddComponent<engine::Text>(*text);
        // Hidden parts too: a price that becomes affordable shows its other face.
        for (const auto& child : from.Children()) {
            auto& mirrored = to.AddChild(child->Name());
            mirrored.Rect().CopyLayoutFrom(child->Rect());
            mirrored.SetActive(child->ActiveSelf());
            Mirror(*child, mirrored);
        }
    }

    // The overlay's own space: on a screen wider than the design it starts at the
    // design's column, not at the screen's edge, and copies are placed in it.
    engine::CanvasRect InOverlay(const GameObject& object) const
    {
        auto rect = object.Rect().WorldRect();
        const auto origin = controls->Rect().WorldRect();
        rect.x -= origin.x;
        rect.y -= origin.y;
        return rect;
    }

    void Follow()
    {
        if (m_source) {
            const auto rect = InOverlay(*m_source);
            auto& r = m_copy->Rect();
            r.anchorMin = r.anchorMax = { 0, 0 };
            r.pivot = { 0.5f, 0.5f };
            r.anchoredPosition = rect.center();
            // A control shown larger than the design (the menu beside the table on a
            // landscape screen) has its copy's insides grown as much.
            const auto size = m_source->Rect().Size();
            r.sizeDelta = size;
            r.localScale = { size.x > 0 ? rect.width / size.x : 1, size.y > 0 ? rect.height / size.y : 1 };
            auto& glow = m_ring->Rect();
            glow.anchorMin = glow.anchorMax = { 0, 0 };
            glow.anchoredPosition = rect.center();
            glow.sizeDelta = { rect.width + RingWidth, rect.height + RingWidth };
            for (auto [from, to] : m_pairs) {
                if (to != m_copy && to->ActiveSelf() != from->ActiveSelf())
                    to->SetActive(from->ActiveSelf());
                to->SetAlpha(from->alpha());
                if (auto* text = from->GetComponent<engine::Text>())
                    if (auto* shown = to->GetComponent<engine::Text>())
                        shown->SetText(text->text()); // copies only when the text changed
                if (auto* image = from->GetComponent<engine::Image>())
                    if (auto* shown = to->GetComponent<engine::Image>()) {
                        shown->emoji = image->emoji;
                        shown->color = image->color;
                    }
            }
        }
        PlacePointerAndLine();
    }

    void PlacePointerAndLine()
    {
        auto& hand = pointer->gameObject();
        // The line never lies over the counters and the bars at the top, nor over
        // what it points at or the panel that holds it: under the meal when it
        // points at the meal or at nothing, in the sky when the control is low.
        float lineY = UnderTheMeal;
        if (!m_pointed) {
            hand.SetActive(false);
        } else {
            const auto rect = InOverlay(*m_pointed);
            const bool below = rect.y - PointerSize > 40;
            pointer->emoji = below ? "👆" : "👇";
            float y = below ? rect.y - PointerSize / 2 : rect.y + rect.height + PointerSize / 2;
            if (rect.height > LargeTarget)
                y = rect.center().y - PointerSize / 2;
            hand.Rect().anchoredPosition = { rect.center().x, y };
            hand.SetActive(true);
            if (rect.height <= LargeTarget)
                lineY = rect.center().y > 1050 ? UnderTheMeal : InTheSky;
        }
        if (const GameObject* card = m_pointed ? PanelCardOf(*m_pointed) : nullptr) {
            // Above the panel's card when there is room below the counters, else under it.
            const auto r = InOverlay(*card);
            const float half = lineCard->Rect().sizeDelta.y / 2;
            lineY = r.y + r.height + LineGap + half + half <= TopOfTheSky ? r.y + r.height + LineGap + half
                                                                          : std::max(half + LineGap, r.y - LineGap - half);
        }
        lineCard->Rect().anchoredPosition.y = lineY;
    }

    // The card of the modal panel a control lies on, if any.
    static const GameObject* PanelCardOf(const GameObject& control)
    {
        for (const GameObject* at = control.Parent(); at; at = at->Parent())
            if (at->Name() == "Card" && at->Parent() && at->Parent()->Parent() && at->Parent()->Parent()->Name() == "Panels")
                return at;
        return nullptr;
    }

    GameObject* m_copy = nullptr;
    GameObject* m_ring = nullptr;
    const GameObject* m_source = nullptr;
    const GameObject* m_pointed = nullptr;
    std::vector<Pair> m_pairs;
};

// The controls each step names, found in the built game screen.
void DescribeSteps(TutorialOverlay& overlay, TutorialsScript& script, GameObject& root, UIManager& ui)
{
    auto at = [&root](std::string path) { return [&root, path] { return root.Find(path); }; };
    auto row = [&ui](std::size_t n) {
        return [&ui, n]() -> GameObject* {
            auto* script = ui.upgradeButtonsScripts[n];
            return script && script->btn ? &script->btn->gameObject() : nullptr;
        };
    };
    const auto petsTab = at("HUD/BottomMenu/Tabs/Tab0");
    auto& looks = overlay.looks;
    // The first lesson's tap anywhere bites: the whole screen is the meal, and no hand
    // singles out a place.
    looks[1] = {};
    looks[2] = { petsTab, {} };
    looks[3] = { row(0), {} };
    looks[4] = { petsTab, {} };
    looks[5] = { row(1), {} };
    looks[6] = { {}, petsTab };
    looks[7] = { at("HUD/BottomMenu/Tabs/Tab1"), {} };
    looks[8] = { at("HUD/BottomMenu/Body/SquadPanel/MemberEmber/UseButton/SelectButton"), {} };
    looks[9] = { at("Gameplay/FlyingGift/Gift"), {} };
    looks[12] = { at("HUD/ClosetButton"), {} };
    looks[13] = { [&ui] { return ui.customizeCanvas ? ui.customizeCanvas->Find("Tabs/Tab1") : nullptr; }, {} };
    looks[16] = { {}, [&ui] { return ui.megaMealButton; } };
    // "Tap on the Wish button": the panel with the WISH! button opens from this one.
    looks[17] = { {}, {}, "✨ WISH" };
    looks[15] = { petsTab, {} };
    looks[19] = { {}, at("HUD/BoostButtons/BoostButton1") };
    looks[20] = { {}, at("HUD/BoostButtons/BoostButton1") };
    looks[21] = { at("HUD/BoostButtons/BoostButton2"), {} };
    looks[22] = { [&script] { return script.boostActivateButtonTrans; }, {} };
    looks[23] = { at("HUD/BestiesButton"), {} };
    looks[24] = { {}, at("HUD/BottomMenu/Body/BestiesPanel/Bestie0") };
}

void BuildAnimations(Animator& anim, TutorialOverlay& overlay)
{
    anim.AddState("Hidden", Still("Hidden"));
    for (int step = 1; step <= LastStep; ++step) {
        if (TutorialsScript::Line(step).empty())
            continue;
        const std::string name = "Tut" + std::to_string(step);
        AnimationClip show(name);
        show.Fade(0, 0, FadeSeconds, 1, engine::Ease::Out);
        show.AddEvent(0, "ShowStep", [&overlay, step] { overlay.Show(step); });
        anim.AddState(name, std::move(show));
        anim.AddTransition(name).OnTrigger(name);
    }
    AnimationClip exit("Exit");
    exit.Fade(0, 1, FadeSeconds, 0);
    exit.AddEvent(0, "HideControls", [&overlay] { overlay.HideControls(); });
    exit.AddEvent(FadeSeconds, "HideOverlay", [&overlay] { overlay.Hide(); });
    anim.AddState("Exit", std::move(exit));
    anim.AddTransition("Exit").OnBool("Exit", true);
}

} // namespace

void Build(GameObject& root, GameObject& controllers)
{
    auto& ui = *controllers.GetComponent<UIManager>();
    auto& object = Fill(root, "Tutorial");
    auto& anim = object.AddComponent<Animator>();
    // Steps come up over the closet too, which stops game time.
    anim.updateUnscaled = true;
    auto& overlay = object.AddComponent<TutorialOverlay>();
    auto& script = object.AddComponent<TutorialsScript>();
    script.anim = &anim;
    overlay.script = &script;

    auto& background = Backdrop(object, Dim, "Background").gameObject();
    overlay.background = &background;
    script.background = &background;
    overlay.controls = &Fill(object, "Controls");

    auto& card = Box(object, "Line", { 540, UnderTheMeal }, { 980, 260 });
    Panel(card, Cream, 44).raycastTarget = false;
    script.tutText = &Label(card, "Text", { 490, 130 }, { 920, 230 }, "", 44, Ink, false);
    overlay.lineCard = &card;
    overlay.pointer = &Picture(object, "Pointer", { 540, 700 }, PointerSize, "👆");

    if (auto* panels = controllers.GetComponent<PanelsScript>()) {
        script.collectButton = panels->alienCollectButton;
        script.boostActivateButtonTrans = panels->boostVideoButton;
    }
    DescribeSteps(overlay, script, root, ui);
    BuildAnimations(anim, overlay);
    overlay.Hide();
}

} // namespace TutorialScene
