#pragma once

#include "engine/AnimationClip.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A small state machine of clips on one object. The scene adds states and
// transitions; the game drives it with triggers and bools:
//
//     auto& animator = panel.AddComponent<Animator>();
//     animator.AddState("Hidden", AnimationClip("Hidden").SetActive(0, false));
//     animator.AddState("Show", std::move(show));
//     animator.AddTransition("Show").OnTrigger("Show");                 // from any state
//     animator.AddTransition("Hidden", "Show").AtExitTime();            // back when it ends
//
// Each frame (Animator::UpdateAll, after the sequences) an animator takes at most
// one transition, advances its state's clip, fires the events the clip's time
// crossed (each once, in time order, however long the frame) and writes its
// tracks. Position, scale, rotation and alpha that any of its clips animate are
// written every frame (the layout value when the state's clip has no such track);
// the active flag only from the first key of a clip that keys it.
// A trigger stays set until a transition uses it. Transitions from any state
// that wait on a trigger may restart their own state; bool ones do not.
class Animator : public Component {
public:
    static constexpr int AnyState = -1;

    class Transition {
    public:
        Transition& OnTrigger(std::string trigger);
        Transition& OnBool(std::string parameter, bool value);
        // When the state's normalized time (1 = the end of one pass) reaches `normalizedTime`.
        Transition& AtExitTime(float normalizedTime = 1);

    private:
        friend class Animator;
        Animator* m_owner = nullptr; // the builder's animator; not used once built
        int m_layer = 0;
        int m_from = AnyState;
        int m_to = 0;
        std::string m_trigger;
        std::vector<std::pair<std::string, bool>> m_bools;
        // Where the parameters above sit in the animator's list (they never move), so
        // checking a transition every frame compares no names.
        int m_triggerParameter = -1;
        std::vector<int> m_boolParameters;
        bool m_hasExitTime = false;
        float m_exitTime = 1;
    };

    Animator();
    Animator(const Animator& other);
    ~Animator() override;
    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }

    // Panels that animate while the game is paused (time scale 0).
    bool updateUnscaled = false;

    // Layer 0 exists; the first state added to a layer is where it starts.
    int AddLayer(std::string name, float weight = 1);
    void AddState(std::string name, AnimationClip clip, int layer = 0);
    // From any state, or from a named state, to a named state. An unknown name is a bug.
    Transition& AddTransition(std::string_view to, int layer = 0);
    Transition& AddTransition(std::string_view from, std::string_view to, int layer = 0);
    // Binds the events of clips that were added without a callback.
    void BindEvent(std::string name, std::function<void()> callback);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const; // set and not yet used
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // Jumps to a state at its start, as a transition would.
    void Play(std::string_view state, int layer = 0);
    // Empty while the layer has no states.
    std::string_view CurrentStateName(int layer = 0) const;
    float CurrentStateTime(int layer = 0) const;

    // The last triggers received, oldest first, for tests ("the meal got Hit").
    bool WasTriggered(std::string_view name) const;
    std::vector<std::string> RecentTriggers() const;
    void ClearRecentTriggers();

    // One step of this animator by `dt` seconds.
    void Step(float dt);
    // Steps every enabled animator on an active object; once per frame.
    static void UpdateAll();

protected:
    void Attached() override { gameObject().CountActivityChanges(); }

private:
    struct State {
        std::string name;
        AnimationClip clip;
        // Nothing in this state depends on its time: no events, tracks that hold one
        // value from the start, no transition that waits for an exit time. Set with
        // the transition lists.
        bool timeless = false;
        // Its tracks hold one value from the start: what it writes does not depend on its time.
        bool valuesHold = false;
        // The earliest exit time of the transitions that wait for one and can leave it;
        // before that, while nothing else changes, none of them can be taken.
        float firstExit = 0;
    };
    struct Layer {
        std::string name;
        float weight = 1;
        std::vector<State> states;
        int current = -1;
        float time = 0;            // seconds into the current pass
        int passes = 0;            // loops completed
        std::size_t nextEvent = 0; // the first event of the pass not fired yet
        std::uint32_t serial = 0;  // changes on every state change
        // The transitions that can leave each state (from any state first), by
        // index, so a frame looks only at those; built again when the graph grows.
        std::vector<int> fromAny;
        std::vector<std::vector<int>> fromState;
        // The same lists keeping only the transitions that wait for an exit time: while
        // nothing has changed since a search found nothing, only those can be taken.
        std::vector<int> timedFromAny;
        std::vector<std::vector<int>> timedFromState;
        std::uint64_t searchedAt = ~0ull; // m_changes at the last search that took nothing
        // What the last Apply sampled, so a layer that stands still is not sampled again.
        int sampledState = -1;
        std::uint32_t sampledSerial = 0;
        float sampledTime = -1, sampledWeight = -1;
        // Each track's segment at the last sample (by track of the current clip): a clip
        // that plays on finds it again without a search. Sized for the layer's widest clip.
        std::vector<std::uint32_t> keyHints;
        // While the animator is settled: whether this layer's clip still counts on.
        bool advancesWhileSettled = false;
    };
    struct Parameter {
        std::string name;
        bool value = false;
        bool trigger = false;
    };

    Parameter& FindOrAddParameter(std::string_view name, bool trigger);
    void SetParameter(Parameter& parameter, bool value);
    int ParameterIndex(std::string_view name, bool trigger);
    const Parameter* FindParameter(std::string_view name) const;
    int StateIndex(int layer, std::string_view name) const;
    void Enter(Layer& layer, int state);
    bool TryTransition(int layerIndex);
    bool Conditions(const Transition& transition, const Layer& layer) const;
    void Advance(int layerIndex, float dt);
    static void CountOn(Layer& layer, const AnimationClip& clip, float dt);
    void Fire(const AnimationClip::Event& event);
    bool FireEventsBeforeExit(int layerIndex, const Transition& transition);
    void Apply();
    // Apply for a settled animator, which needs fewer checks.
    void ApplySettled();
    // Writes the sampled values to the object.
    void Write();
    void Sample();
    void BuildTransitionLists();
    bool AllLayersStill() const;
    static bool Ended(const Layer& layer);
    // A transition's conditions changed while it is built.
    void GraphChanged()
    {
        m_transitionListsStale = true;
        ++m_changes;
    }
    bool TakeTransition(int layerIndex, int transitionIndex);
    static void Mend(const GameObject& object);
    void StepSettled(float dt);
    [[gnu::noinline]] void StepChanging(float dt);

    std::vector<Layer> m_layers;
    std::deque<Transition> m_transitions; // a deque so that builders' references stay valid
    std::vector<Parameter> m_parameters;
    std::vector<std::pair<std::string, std::function<void()>>> m_bindings;
    std::array<bool, AnimatedPropertyCount> m_animated {};

    static constexpr std::size_t TriggerLogSize = 16;
    std::array<std::string, TriggerLogSize> m_triggerLog;
    std::size_t m_triggerLogCount = 0; // all received; the ring holds the last TriggerLogSize

    int m_registryIndex = -1;
    bool m_transitionListsStale = true;
    // Bumped by every change of parameters, states or the graph. An animator whose
    // clips have all ended and that took no transition stays as it is until then.
    std::uint64_t m_changes = 0, m_settledAt = 0;
    bool m_settled = false;
    // The last sampled values and active flag (-1: none), for layers that stand still.
    std::array<float, AnimatedPropertyCount> m_sampled { 0, 0, 1, 1, 0, 1, 1 };
    int m_sampledActive = -1;
};

} // namespace engine
