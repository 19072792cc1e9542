#pragma once

#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "support/TestScene.h"
#include "engine/TouchDispatcher.h"

#include <gtest/gtest.h>

// Whether `object` is `ancestor` or lies under it.
inline bool Within(const engine::GameObject* object, const engine::GameObject& ancestor)
{
    for (; object; object = object->Parent())
        if (object == &ancestor)
            return true;
    return false;
}

// What a finger can reach: a tap at the centre of a control that is shown, on the
// screen and not covered by anything else, through the engine's touch input.
// Use it as ASSERT_NO_FATAL_FAILURE(TapOnScreen(...)).
inline void TapOnScreen(engine::TestScene& scene, const engine::GameObject* control)
{
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->ActiveInHierarchy()) << control->Name() << " is hidden";
    const auto point = control->Rect().WorldRect().center();
    ASSERT_TRUE(point.x >= 0 && point.x <= engine::Screen::canvasWidth() && point.y >= 0 && point.y <= engine::Screen::canvasHeight())
        << control->Name() << " lies off the screen, at " << point.x << ", " << point.y;
    const auto* hit = engine::TouchDispatcher::HitTest(scene.engine().SceneRoot(), point);
    ASSERT_TRUE(Within(hit, *control)) << control->Name() << " is covered by " << (hit ? hit->Name() : "nothing");
    scene.Tap(point);
}
