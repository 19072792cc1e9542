#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

#include <string_view>

namespace engine {
class Animator;
class GameObject;
class Text;
} // namespace engine

// The lessons of a first run: one line at a time in an overlay that points at the
// control the line names. A game event starts a step and pauses play; the overlay's
// own copy of the control leaves the step, does the thing for the player and, in
// lessons of several steps, goes on to the next. Nothing of it is stored: the
// events themselves say when a lesson is due.
// Optional: a scene may be built without it, and its callers then skip it with a plain `if`.
// Reaches: AudioManager, GameManager, PanelsScript, PlayerScript, SaveManager, StoryScript, UIManager.
class TutorialsScript : public engine::Behaviour {
public:
    static TutorialsScript* Instance;

    // Scene references.
    engine::Text* tutText = nullptr;
    engine::Animator* anim = nullptr;                       // the overlay's; taken from this object when first enabled
    engine::GameObject* background = nullptr;               // shown by the overlay's clips while a step is up
    engine::GameObject* collectButton = nullptr;            // the gift panel's claim, shown by the gift step
    engine::GameObject* boostActivateButtonTrans = nullptr; // the boost panel's activate control

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void StartTutorial(int tutNumb);
    void ExitTutorial(int tutNumb);
    void ChangeText(int tutNumb);
    void CheckIfEnoughCouns();
    void WaitForAlienToArrive();

    // The step on screen, 0 when none.
    int ShownStep() const { return m_shownStep; }

    // The line of a step; empty for numbers that have none.
    static std::string_view Line(int tutNumb);

    static constexpr float CheckSeconds = 0.5f;
    static constexpr float GiftArrivalSeconds = 2.5f;

private:
    static bool AlreadyDone(int tutNumb);
    engine::Task EnoughCoinsForTap();
    engine::Task EnoughCoinsForPet();
    engine::Task WaitForAlien();
    void Chain(int tutNumb);
    void Show(int tutNumb);
    // Something other than a step holds the game paused: play stays paused behind it.
    static bool SomethingElsePauses();

    int m_shownStep = 0;
};
