#include "scene/KeyboardShortcuts.h"

#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Required.h"

#include <array>
#include <string_view>

namespace {

// The names the screens give the controls that close their panel.
constexpr std::array<std::string_view, 3> CloseControlNames = { "CloseButton", "ExitButton", "ExitBottomPanelsButton" };

bool IsCloseControl(const engine::GameObject& object)
{
    for (auto name : CloseControlNames)
        if (object.Name() == name) {
            const auto* button = object.GetComponent<engine::Button>();
            return button && button->enabled && button->interactable;
        }
    return false;
}

// Drawing order: an object before its children, children in sibling order, so the
// last match is the one on top.
void FindLast(engine::GameObject& object, engine::GameObject*& found)
{
    if (!object.ActiveSelf() || object.IsDestroyQueued())
        return;
    if (IsCloseControl(object))
        found = &object;
    for (const auto& child : object.Children())
        FindLast(*child, found);
}

void TapCentre(const engine::GameObject& object, int finger)
{
    engine::Engine::Current().Tap(object.Rect().WorldRect().center(), finger);
}

// Fingers of their own, so a key press never ends a touch of the mouse or a finger.
constexpr int SpaceFinger = 1001;
constexpr int EscapeFinger = 1002;

} // namespace

engine::GameObject* KeyboardShortcuts::TopmostCloseControl(engine::GameObject& sceneRoot)
{
    engine::GameObject* found = nullptr;
    FindLast(sceneRoot, found);
    return found;
}

void KeyboardShortcuts::Update()
{
    if (engine::Input::GetKeyDown(engine::Key::Space))
        if (auto* player = engine::Required(PlayerScript::Instance))
            TapCentre(player->gameObject(), SpaceFinger);
    if (!engine::Input::GetKeyDown(engine::Key::Escape))
        return;
    auto& engine = engine::Engine::Current();
    if (auto* close = TopmostCloseControl(engine.SceneRoot())) {
        TapCentre(*close, EscapeFinger);
        return;
    }
    // Nothing to close: the settings, unless a panel that has no close (a prompt that
    // wants its answer, the offline earnings) is showing.
    auto* panels = PanelsScript::Instance;
    if (panels && panels->PausingPanelOpen())
        return;
    if (settingsButton && settingsButton->ActiveInHierarchy())
        TapCentre(*settingsButton, EscapeFinger);
}
