#pragma once

#include "engine/Animator.h"
#include "scene/SceneArt.h"

#include <functional>

// The favourites beside the table (the pet and the bestie) come and go the same
// way: "Enter" slides one in from the right, "Exit" sends it out and brings the
// next in, "UnselectExit" sends it away for good. `changeImage` runs while the
// figure is still off to the side; `entered` once it has arrived.
namespace FavoriteFigure {

inline engine::Animator& Animate(engine::GameObject& spot, std::function<void()> changeImage, std::function<void()> entered = {})
{
    using engine::AnimatedProperty;
    using engine::AnimationClip;
    auto& animator = spot.AddComponent<engine::Animator>();
    animator.AddState("Gone", SceneArt::Invisible("Gone"));
    animator.AddState("Idle", SceneArt::Breathe("Idle", 1.6f, { 1.05f, 0.96f }));
    AnimationClip enter("Enter");
    enter.duration = 0.4f;
    enter.AddEvent(0, "ChangeImage", std::move(changeImage));
    if (entered)
        enter.AddEvent(0.4f, "Entered", std::move(entered));
    enter.Key(AnimatedProperty::PositionX, 0, 300);
    enter.Key(AnimatedProperty::PositionX, 0.4f, 0, engine::Ease::Out);
    enter.Fade(0, 0, 0.15f, 1);
    animator.AddState("Enter", std::move(enter));
    for (const char* name : { "Exit", "UnselectExit" }) {
        AnimationClip exit(name);
        exit.duration = 0.3f;
        exit.Key(AnimatedProperty::PositionX, 0, 0);
        exit.Key(AnimatedProperty::PositionX, 0.3f, 300, engine::Ease::InOut);
        exit.Fade(0, 1, 0.3f, 0);
        animator.AddState(name, std::move(exit));
    }
    animator.AddTransition("Enter").OnTrigger("Enter");
    animator.AddTransition("Exit").OnTrigger("Exit");
    animator.AddTransition("UnselectExit").OnTrigger("UnselectExit");
    animator.AddTransition("Enter", "Idle").AtExitTime();
    animator.AddTransition("Exit", "Enter").AtExitTime();
    animator.AddTransition("UnselectExit", "Gone").AtExitTime();
    return animator;
}

} // namespace FavoriteFigure
