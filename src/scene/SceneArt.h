#pragma once

#include "engine/AnimationClip.h"
#include "engine/Backend.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "scene/Layout.h"

#include <array>

// The game screen's shared looks: its colours and the short clips and effects that
// every part of the screen uses, so the parts built in different files match.
namespace SceneArt {

inline constexpr engine::Color White { 255, 255, 255, 255 };
inline constexpr engine::Color Ink { 60, 40, 30, 255 };
inline constexpr engine::Color Cream { 255, 248, 236, 255 };
inline constexpr engine::Color Dim { 0, 0, 0, 150 };
inline constexpr engine::Color Green { 76, 175, 80, 255 };
inline constexpr engine::Color Grey { 150, 150, 150, 255 };
inline constexpr engine::Color Gold { 255, 196, 0, 255 };
inline constexpr engine::Color Berry { 233, 30, 99, 255 };
inline constexpr engine::Color Violet { 126, 87, 194, 255 };
inline constexpr engine::Color Sky { 66, 165, 245, 255 };

// Each squad member's face, by SquadMember.
inline constexpr std::array<const char*, 5> SquadFaces = { "🐰", "🦊", "🐶", "🐱", "🐲" };

// A state that shows the layout as it is.
inline engine::AnimationClip Still(const char* name)
{
    engine::AnimationClip clip(name);
    clip.duration = 0.1f;
    return clip;
}

// A state that keeps its object faded out, for effects that only show when triggered.
inline engine::AnimationClip Invisible(const char* name)
{
    engine::AnimationClip clip(name, true);
    clip.duration = 0.1f;
    clip.Fade(0, 0, 0.1f, 0);
    return clip;
}

// A quick bounce to `scale` and back, the usual answer of a figure or a row to a touch.
inline engine::AnimationClip Bounce(const char* name, float scale, float seconds)
{
    engine::AnimationClip clip(name);
    clip.duration = seconds;
    clip.Scale(0, { 1, 1 }, seconds * 0.4f, { scale, scale }, engine::Ease::Out);
    clip.Scale(seconds * 0.4f, { scale, scale }, seconds, { 1, 1 }, engine::Ease::InOut);
    return clip;
}

// A looping breath: the figure swells to `scale` and settles back over `seconds`.
inline engine::AnimationClip Breathe(const char* name, float seconds, engine::Vector2 scale)
{
    engine::AnimationClip clip(name, true);
    clip.duration = seconds;
    clip.Scale(0, { 1, 1 }, seconds / 2, scale, engine::Ease::InOut);
    clip.Scale(seconds / 2, scale, seconds, { 1, 1 }, engine::Ease::InOut);
    return clip;
}

// A panel growing into place as it fades in.
inline engine::AnimationClip PopIn(const char* name, float seconds = 0.3f)
{
    engine::AnimationClip clip(name);
    clip.duration = seconds;
    clip.Scale(0, { 0.6f, 0.6f }, seconds, { 1, 1 }, engine::Ease::Out);
    clip.Fade(0, 0, seconds * 0.6f, 1);
    return clip;
}

// A burst of coloured bits from a point.
inline engine::ParticleSystem& Sparks(engine::GameObject& parent, const char* name, engine::Vector2 at, int count, engine::Color color)
{
    auto& particles = Layout::Box(parent, name, at, { 10, 10 }).AddComponent<engine::ParticleSystem>();
    particles.burstCount = count;
    particles.startColor = color;
    return particles;
}

} // namespace SceneArt
