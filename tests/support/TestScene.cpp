/*
 * Drives an engine frame by frame for tests, turning gestures given in canvas points into queued
 * screen-space input events. Each gesture runs the frames that deliver its events, so a test can
 * check results as soon as the call returns. Constructing a scene also silences the log echo and
 * empties the captured log.
 */
#include "support/TestScene.h"

#include "engine/Debug.h"
#include "engine/Input.h"

#include <cmath>

namespace engine {

TestScene::TestScene()
{
    Debug::SetEcho(false);
    Debug::ClearCapture();
}

TestScene::~TestScene() = default;

GameObject& TestScene::AddBox(GameObject& parent, std::string name, CanvasRect rect)
{
    GameObject& box = parent.AddChild(std::move(name));
    RectTransform& t = box.Rect();
    t.anchorMin = t.anchorMax = t.pivot = { 0, 0 };
    t.anchoredPosition = { rect.x, rect.y };
    t.sizeDelta = { rect.width, rect.height };
    return box;
}

void TestScene::Tick(int frames)
{
    for (int i = 0; i < frames; ++i)
        m_engine.Tick(FrameSeconds);
}

// The small subtraction absorbs float error: half a second may divide to 30.000002, which would
// otherwise round up to 31 frames.
void TestScene::RunSeconds(float seconds) { Tick(static_cast<int>(std::ceil(seconds / FrameSeconds - 1e-3f))); }

void TestScene::Tap(Vector2 canvasPoint)
{
    m_engine.Tap(canvasPoint);
    Tick(2);
}

void TestScene::Tap(const GameObject& object) { Tap(object.Rect().WorldRect().center()); }

void TestScene::Wheel(Vector2 canvasPoint, Vector2 notches)
{
    const Vector2 s = Input::ToScreen(canvasPoint);
    InputEvent wheel { InputEvent::Type::Wheel, 0, s.x, s.y };
    wheel.wheelX = notches.x;
    wheel.wheelY = notches.y;
    m_engine.QueueEvent(wheel);
    Tick();
}

void TestScene::Drag(Vector2 from, Vector2 to, int steps)
{
    auto event = [](InputEvent::Type type, Vector2 canvas) {
        Vector2 s = Input::ToScreen(canvas);
        return InputEvent { type, 0, s.x, s.y };
    };
    m_engine.QueueEvent(event(InputEvent::Type::TouchBegan, from));
    Tick();
    for (int i = 1; i <= steps; ++i) {
        // With 5 steps the moves land at 0.2, 0.4 and on to 1.0, so the finger is already at the
        // end point before it lifts.
        m_engine.QueueEvent(event(InputEvent::Type::TouchMoved, Vector2::Lerp(from, to, static_cast<float>(i) / steps)));
        Tick();
    }
    m_engine.QueueEvent(event(InputEvent::Type::TouchEnded, to));
    Tick();
}

bool TestScene::Shows(std::string_view text)
{
    for (const auto& command : Draw())
        if (command.kind == DrawCommand::Kind::Text && command.text == text)
            return true;
    return false;
}

} // namespace engine
