// What the page tells tests and tools (window.munchSquad in index.html): the state
// line the headless run prints, and where a control is on the page, so a test can
// put a real pointer there.

#include "app/lib/GameRunner.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/TouchDispatcher.h"
#include "engine/sdl/CanvasFit.h"

#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

namespace {

// The first object, depth first, whose path from its root ends with `suffix`
// ("Card/AcceptButton"), preferring one that is shown.
const engine::GameObject* FindBySuffix(const engine::GameObject& object, std::string path, std::string_view suffix,
    const engine::GameObject*& hidden)
{
    path = path.empty() ? object.Name() : path + "/" + object.Name();
    if (path.ends_with(suffix) && (path.size() == suffix.size() || path[path.size() - suffix.size() - 1] == '/')) {
        if (object.ActiveInHierarchy())
            return &object;
        if (!hidden)
            hidden = &object;
    }
    for (const auto& child : object.Children())
        if (const auto* found = FindBySuffix(*child, path, suffix, hidden))
            return found;
    return nullptr;
}

std::string& Cover()
{
    static std::string name;
    return name;
}

bool Within(const engine::GameObject* object, const engine::GameObject& ancestor)
{
    for (; object; object = object->Parent())
        if (object == &ancestor)
            return true;
    return false;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ms_web_state()
{
    static std::string state;
    state = GameRunner::StateJson();
    return state.c_str();
}

// `out` gets x, y, width and height in the canvas element's CSS pixels, then 1 when
// the object is shown and 1 when a touch at its centre reaches it: no other control
// covers it (the meal's tap area is a collider, under no control at all).
// False when no object has that path.
EMSCRIPTEN_KEEPALIVE int ms_web_place(const char* suffix, float* out, float devicePixelRatio)
{
    if (!engine::Engine::HasCurrent())
        return 0;
    auto& engine = engine::Engine::Current();
    const engine::GameObject* hidden = nullptr;
    const engine::GameObject* found = nullptr;
    for (const auto& root : engine.SceneRoot().Children())
        if ((found = FindBySuffix(*root, {}, suffix, hidden)))
            break;
    if (!found)
        found = hidden;
    if (!found)
        return 0;
    const auto rect = found->Rect().WorldRect(); // y up, as the layout has it
    const auto fit = engine::CanvasFit::ForOutput(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    const auto page = fit.ToOutput({ rect.x, engine::Screen::canvasHeight() - rect.y - rect.height, rect.width, rect.height });
    out[0] = page.x / devicePixelRatio;
    out[1] = page.y / devicePixelRatio;
    out[2] = page.w / devicePixelRatio;
    out[3] = page.h / devicePixelRatio;
    out[4] = found->ActiveInHierarchy() ? 1 : 0;
    const auto* hit = engine::TouchDispatcher::HitTest(engine.SceneRoot(), rect.center());
    out[5] = found->ActiveInHierarchy() && (!hit || Within(hit, *found)) ? 1 : 0;
    Cover() = hit && !Within(hit, *found) ? hit->Name() : std::string();
    return 1;
}

// The text shown by the object whose path ends with `suffix`; empty when it has none.
EMSCRIPTEN_KEEPALIVE const char* ms_web_text(const char* suffix)
{
    static std::string shown;
    shown.clear();
    if (!engine::Engine::HasCurrent())
        return shown.c_str();
    const engine::GameObject* hidden = nullptr;
    for (const auto& root : engine::Engine::Current().SceneRoot().Children()) {
        const auto* found = FindBySuffix(*root, {}, suffix, hidden);
        if (!found)
            continue;
        if (const auto* text = found->GetComponent<engine::Text>())
            shown = text->text();
        break;
    }
    return shown.c_str();
}

// What covered the centre of the last object asked for, for a test's message.
EMSCRIPTEN_KEEPALIVE const char* ms_web_cover() { return Cover().c_str(); }

} // extern "C"
