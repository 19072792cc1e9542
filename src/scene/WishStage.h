#pragma once

#include "engine/Backend.h"

#include <string>
#include <vector>

namespace engine {
class AnimationClip;
class GameObject;
} // namespace engine
class AnimateBlur;
class MoveBackgroundInHierarchy;

// The Wish's own little stage, behind the Wish panel's card: the squad member, the
// Wish's light and the pets, with a veil among them that the Wish's animation
// thickens and moves, so one of them at a time stands out before it.
namespace WishStage {

struct Parts {
    MoveBackgroundInHierarchy& layers;
    AnimateBlur& veil;
    engine::GameObject& member; // a figure "Figure0".."Figure4" a member, one shown
};

// Built under `panel`, after its backdrop and before its card; `petImages` are the
// pictures of the first pets, who stand in a row above the member.
Parts Build(engine::GameObject& panel, const std::vector<std::string>& petImages);

// Shows the figure of `squad` (0 to 4) among the member's, and no other.
void ShowMember(engine::GameObject& member, int squad);

// A veil over the whole screen in `color`, clear until its strength rises; touches
// go through it.
AnimateBlur& Veil(engine::GameObject& parent, std::string name, engine::Color color);

// Keys the veil's strength from `from` at `t0` to `to` at `t1`, ten steps a second,
// as events of `clip` (a clip moves objects, not a component's numbers).
void BlurRamp(engine::AnimationClip& clip, AnimateBlur& veil, float t0, float from, float t1, float to);

} // namespace WishStage
