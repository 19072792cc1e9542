#pragma once

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Text.h"

#include <string_view>

// Calls on scene references that a scene may have been built without: each does
// nothing when the reference is missing, so the game goes on without that piece.
namespace engine::NullSafe {

inline void SetActive(GameObject* object, bool active)
{
    if (object)
        object->SetActive(active);
}

inline void Trigger(Animator* animator, std::string_view trigger)
{
    if (animator)
        animator->SetTrigger(trigger);
}

inline void SetText(Text* text, std::string_view value)
{
    if (text)
        text->SetText(value);
}

inline void Play(ParticleSystem* particles)
{
    if (particles)
        particles->Play();
}

} // namespace engine::NullSafe
