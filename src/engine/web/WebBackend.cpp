/*
 * Connects the game to the page's canvas and input. The page's listeners call the exported ms_web_
 * functions, which find the living backend through g_current and queue events in canvas
 * coordinates; PollEvents then hands the queue to the game. The canvas size is read at
 * construction and at each poll, and both Present and the pointer conversion use the size last
 * read.
 */
#include "engine/web/WebBackend.h"

#include "engine/Screen.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {

WebBackend* g_current = nullptr;

// clang-format off
EM_JS(void, ms_page_start, (const char* canvasId), {
    Module.msPage.start(document.getElementById(UTF8ToString(canvasId)));
});
// The painter's two numbers are written through the pointers; shifting an address right by two
// turns it into an index of 32-bit values.
EM_JS(void, ms_page_follow, (int* width, int* height), {
    const size = Module.msPainter.follow();
    HEAP32[width >> 2] = size[0];
    HEAP32[height >> 2] = size[1];
});
// clang-format on

} // namespace

WebBackend::WebBackend(const char* canvasId)
{
    // Set before the page starts its listeners, so that a call from them already finds this
    // backend.
    g_current = this;
    m_events.reserve(64);
    ms_page_start(canvasId);
    FollowCanvas();
}

WebBackend::~WebBackend()
{
    // A newer backend may have taken the place; its pointer must stay.
    if (g_current == this)
        g_current = nullptr;
}

WebBackend* WebBackend::Current() { return g_current; }

void WebBackend::FollowCanvas()
{
    int w = 0, h = 0;
    ms_page_follow(&w, &h);
    // An unchanged size stops here, so the redraw flag and the screen are touched only by a real
    // change.
    if (w == m_width && h == m_height)
        return;
    m_width = w;
    m_height = h;
    m_redraw = true;
    Screen::SetSize(w, h);
}

// Reading the flag clears it, so one change of size is reported to one caller.
bool WebBackend::TakeRedraw()
{
    const bool redraw = m_redraw;
    m_redraw = false;
    return redraw;
}

void WebBackend::PollEvents(std::vector<InputEvent>& out)
{
    FollowCanvas();
    out.insert(out.end(), m_events.begin(), m_events.end());
    // Emptied after copying, so no event is delivered twice.
    m_events.clear();
}

void WebBackend::Present(std::span<const DrawCommand> commands) { m_painter.Draw(commands, m_width, m_height); }

bool WebBackend::SaveScreenshot(std::span<const DrawCommand>, const std::string& path, std::string& error)
{
    error = "cannot write " + path + ": a web page has no files of its own";
    return false;
}

void WebBackend::Touch(InputEvent::Type type, int fingerId, float x, float y)
{
    // The canvas has the screen's proportions, so every point of it is on the canvas;
    // a pointer captured past its edge comes back to the nearest point.
    const CanvasPoint point = CanvasFit::ForOutput(static_cast<float>(m_width), static_cast<float>(m_height)).ToCanvasClamped(x, y);
    m_events.push_back({ type, fingerId, point.x, point.y });
}

void WebBackend::KeyDown(Key key) { m_events.push_back({ InputEvent::Type::KeyDown, 0, 0, 0, key }); }

void WebBackend::Wheel(float x, float y, float notchesX, float notchesY)
{
    const CanvasPoint point = CanvasFit::ForOutput(static_cast<float>(m_width), static_cast<float>(m_height)).ToCanvasClamped(x, y);
    InputEvent wheel { InputEvent::Type::Wheel, 0, point.x, point.y };
    wheel.wheelX = notchesX;
    wheel.wheelY = notchesY;
    m_events.push_back(wheel);
}

} // namespace engine

// Called by the page's listeners (page.js).
extern "C" {

// Phases 0, 1 and 2 are began, moved and ended; other values are dropped, as is a call when no
// backend lives.
EMSCRIPTEN_KEEPALIVE void ms_web_touch(int phase, int fingerId, float x, float y)
{
    using Type = engine::InputEvent::Type;
    auto* backend = engine::WebBackend::Current();
    if (!backend || phase < 0 || phase > 2)
        return;
    const Type type = phase == 0 ? Type::TouchBegan : phase == 1 ? Type::TouchMoved
                                                                 : Type::TouchEnded;
    backend->Touch(type, fingerId, x, y);
}

// Code 1 is Space and 2 is Escape; other codes are ignored.
EMSCRIPTEN_KEEPALIVE void ms_web_key(int code)
{
    auto* backend = engine::WebBackend::Current();
    if (backend && (code == 1 || code == 2))
        backend->KeyDown(code == 1 ? engine::Key::Space : engine::Key::Escape);
}

EMSCRIPTEN_KEEPALIVE void ms_web_wheel(float x, float y, float notchesX, float notchesY)
{
    if (auto* backend = engine::WebBackend::Current())
        backend->Wheel(x, y, notchesX, notchesY);
}

// Runs the callback directly instead of queueing an event, so its work is done before the page's
// call returns.
EMSCRIPTEN_KEEPALIVE void ms_web_visibility(int hidden)
{
    auto* backend = engine::WebBackend::Current();
    if (backend && backend->onVisibility)
        backend->onVisibility(hidden != 0);
}

} // extern "C"
