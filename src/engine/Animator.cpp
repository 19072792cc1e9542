#include "engine/Animator.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/OnActiveWalk.h"
#include "engine/Time.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Every animator alive; a destroyed one leaves a hole that the next one fills,
// so UpdateAll can walk the list while callbacks create or destroy animators.
std::vector<Animator*> g_animators;
std::vector<int> g_freeIndices;
// The registry indices of the animators whose objects were active when it was made, in
// order; good while no animator comes or goes and no object's activity changes.
std::vector<int> g_onActive;
std::uint64_t g_registryChanges = 0, g_onActiveRegistry = ~0ull, g_onActiveActivity = ~0ull;

int Register(Animator* animator)
{
    ++g_registryChanges;
    if (!g_freeIndices.empty()) {
        int index = g_freeIndices.back();
        g_freeIndices.pop_back();
        g_animators[static_cast<std::size_t>(index)] = animator;
        return index;
    }
    g_animators.push_back(animator);
    g_freeIndices.reserve(g_animators.capacity());
    g_onActive.reserve(g_animators.capacity());
    return static_cast<int>(g_animators.size()) - 1;
}

// A long frame on a short loop fires each pass's events, up to this many passes.
constexpr int MaxPassesPerStep = 100;

} // namespace

// The parameter a transition waits on exists from the moment the scene names it, so
// setting it in the middle of play never adds to the list.
Animator::Transition& Animator::Transition::OnTrigger(std::string name)
{
    if (m_owner)
        m_owner->GraphChanged();
    m_trigger = std::move(name);
    if (m_owner)
        m_triggerParameter = m_owner->ParameterIndex(m_trigger, true);
    return *this;
}

Animator::Transition& Animator::Transition::OnBool(std::string parameter, bool value)
{
    if (m_owner)
        m_owner->GraphChanged();
    m_bools.emplace_back(std::move(parameter), value);
    if (m_owner)
        m_boolParameters.push_back(m_owner->ParameterIndex(m_bools.back().first, false));
    return *this;
}

Animator::Transition& Animator::Transition::AtExitTime(float normalizedTime)
{
    if (m_owner)
        m_owner->GraphChanged();
    m_hasExitTime = true;
    m_exitTime = normalizedTime;
    return *this;
}

Animator::Animator()
{
    AddLayer("Base Layer");
    m_registryIndex = Register(this);
}

Animator::Animator(const Animator& other)
    : Component(other)
    , updateUnscaled(other.updateUnscaled)
    , m_layers(other.m_layers)
    , m_transitions(other.m_transitions)
    , m_parameters(other.m_parameters)
    , m_bindings(other.m_bindings)
    , m_animated(other.m_animated)
    , m_transitionListsStale(other.m_transitionListsStale)
{
    // A copy starts afresh in each layer's first state.
    for (auto& layer : m_layers)
        if (!layer.states.empty())
            Enter(layer, 0);
    m_registryIndex = Register(this);
}

Animator::~Animator()
{
    g_animators[static_cast<std::size_t>(m_registryIndex)] = nullptr;
    g_freeIndices.push_back(m_registryIndex);
    ++g_registryChanges;
}

int Animator::AddLayer(std::string name, float weight)
{
    Layer& layer = m_layers.emplace_back();
    ++m_changes;
    layer.name = std::move(name);
    layer.weight = std::clamp(weight, 0.0f, 1.0f);
    return static_cast<int>(m_layers.size()) - 1;
}

void Animator::AddState(std::string name, AnimationClip clip, int layer)
{
    assert(layer >= 0 && layer < static_cast<int>(m_layers.size()) && "no such animator layer");
    for (const auto& track : clip.Tracks())
        m_animated[static_cast<std::size_t>(track.property)] = true;
    Layer& target = m_layers[static_cast<std::size_t>(layer)];
    target.keyHints.resize(std::max(target.keyHints.size(), clip.Tracks().size()));
    target.states.push_back({ std::move(name), std::move(clip) });
    m_transitionListsStale = true;
    ++m_changes;
    target.sampledState = -1;
    if (target.current < 0)
        Enter(target, 0);
}

Animator::Transition& Animator::AddTransition(std::string_view to, int layer)
{
    int target = StateIndex(layer, to);
    assert(target >= 0 && "transition to a state the animator does not have");
    Transition& transition = m_transitions.emplace_back();
    m_transitionListsStale = true;
    ++m_changes;
    transition.m_owner = this;
    transition.m_layer = layer;
    transition.m_to = target;
    return transition;
}

Animator::Transition& Animator::AddTransition(std::string_view from, std::string_view to, int layer)
{
    int source = StateIndex(layer, from);
    assert(source >= 0 && "transition from a state the animator does not have");
    Transition& transition = AddTransition(to, layer);
    transition.m_from = source;
    return transition;
}

void Animator::BindEvent(std::string name, std::function<void()> callback)
{
    for (auto& binding : m_bindings)
        if (binding.first == name) {
            binding.second = std::move(callback);
            return;
        }
    m_bindings.emplace_back(std::move(name), std::move(callback));
}

Animator::Parameter& Animator::FindOrAddParameter(std::string_view name, bool trigger)
{
    for (auto& parameter : m_parameters)
        if (parameter.name == name)
            return parameter;
    return m_parameters.emplace_back(Parameter { std::string(name), false, trigger });
}

int Animator::ParameterIndex(std::string_view name, bool trigger)
{
    const Parameter& parameter = FindOrAddParameter(name, trigger);
    return static_cast<int>(&parameter - m_parameters.data());
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const
{
    for (const auto& parameter : m_parameters)
        if (parameter.name == name)
            return &parameter;
    return nullptr;
}

void Animator::SetTrigger(std::string_view name)
{
    SetParameter(FindOrAddParameter(name, true), true);
    m_triggerLog[m_triggerLogCount % TriggerLogSize].assign(name);
    ++m_triggerLogCount;
}

void Animator::ResetTrigger(std::string_view name) { SetParameter(FindOrAddParameter(name, true), false); }

void Animator::SetParameter(Parameter& parameter, bool value)
{
    // Scripts set the same value frame after frame; only a change can wake a settled animator.
    if (parameter.value != value) {
        parameter.value = value;
        ++m_changes;
    }
}

bool Animator::GetTrigger(std::string_view name) const
{
    const Parameter* parameter = FindParameter(name);
    return parameter && parameter->trigger && parameter->value;
}

void Animator::SetBool(std::string_view name, bool value) { SetParameter(FindOrAddParameter(name, false), value); }

bool Animator::GetBool(std::string_view name) const
{
    const Parameter* parameter = FindParameter(name);
    return parameter && !parameter->trigger && parameter->value;
}

void Animator::SetLayerWeight(int layer, float weight)
{
    if (layer < 0 || layer >= static_cast<int>(m_layers.size())) {
        Debug::LogWarning("Animator: no layer " + std::to_string(layer));
        return;
    }
    m_layers[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const
{
    if (layer < 0 || layer >= static_cast<int>(m_layers.size()))
        return 0;
    return m_layers[static_cast<std::size_t>(layer)].weight;
}

void Animator::Play(std::string_view state, int layer)
{
    int index = layer >= 0 && layer < static_cast<int>(m_layers.size()) ? StateIndex(layer, state) : -1;
    if (index < 0) {
        Debug::LogWarning("Animator: no state '" + std::string(state) + "' in layer " + std::to_string(layer));
        return;
    }
    Enter(m_layers[static_cast<std::size_t>(layer)], index);
}

std::string_view Animator::CurrentStateName(int layer) const
{
    if (layer < 0 || layer >= static_cast<int>(m_layers.size()))
        return {};
    const Layer& l = m_layers[static_cast<std::size_t>(layer)];
    return l.current < 0 ? std::string_view() : std::string_view(l.states[static_cast<std::size_t>(l.current)].name);
}

float Animator::CurrentStateTime(int layer) const
{
    if (layer < 0 || layer >= static_cast<int>(m_layers.size()))
        return 0;
    return m_layers[static_cast<std::size_t>(layer)].time;
}

bool Animator::WasTriggered(std::string_view name) const
{
    std::size_t kept = std::min(m_triggerLogCount, TriggerLogSize);
    for (std::size_t i = 0; i < kept; ++i)
        if (m_triggerLog[i] == name)
            return true;
    return false;
}

std::vector<std::string> Animator::RecentTriggers() const
{
    std::vector<std::string> out;
    std::size_t kept = std::min(m_triggerLogCount, TriggerLogSize);
    for (std::size_t i = m_triggerLogCount - kept; i < m_triggerLogCount; ++i)
        out.push_back(m_triggerLog[i % TriggerLogSize]);
    return out;
}

void Animator::ClearRecentTriggers() { m_triggerLogCount = 0; }

int Animator::StateIndex(int layer, std::string_view name) const
{
    const auto& states = m_layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void Animator::Enter(Layer& layer, int state)
{
    ++m_changes;
    layer.current = state;
    layer.time = 0;
    layer.passes = 0;
    layer.nextEvent = 0;
    ++layer.serial;
}

bool Animator::Conditions(const Transition& transition, const Layer& layer) const
{
    if (transition.m_trigger.empty() && transition.m_bools.empty() && !transition.m_hasExitTime)
        return false; // nothing to wait for: never taken
    if (!transition.m_trigger.empty()) {
        const bool set = transition.m_triggerParameter >= 0
            ? m_parameters[static_cast<std::size_t>(transition.m_triggerParameter)].trigger
                && m_parameters[static_cast<std::size_t>(transition.m_triggerParameter)].value
            : GetTrigger(transition.m_trigger);
        if (!set)
            return false;
    }
    for (std::size_t i = 0; i < transition.m_bools.size(); ++i) {
        const bool known = i < transition.m_boolParameters.size();
        const Parameter* parameter = known ? &m_parameters[static_cast<std::size_t>(transition.m_boolParameters[i])] : nullptr;
        const bool value = known ? !parameter->trigger && parameter->value : GetBool(transition.m_bools[i].first);
        if (value != transition.m_bools[i].second)
            return false;
    }
    if (transition.m_hasExitTime) {
        const AnimationClip& clip = layer.states[static_cast<std::size_t>(layer.current)].clip;
        float normalized = clip.duration > 0 ? static_cast<float>(layer.passes) + layer.time / clip.duration : 1.0f;
        if (normalized + 1e-5f < transition.m_exitTime)
            return false;
    }
    return true;
}

void Animator::BuildTransitionLists()
{
    for (auto& layer : m_layers) {
        layer.fromAny.clear();
        layer.fromState.assign(layer.states.size(), {});
        layer.timedFromAny.clear();
        layer.timedFromState.assign(layer.states.size(), {});
        layer.searchedAt = ~0ull;
    }
    for (std::size_t i = 0; i < m_transitions.size(); ++i) {
        const Transition& transition = m_transitions[i];
        if (transition.m_layer < 0 || transition.m_layer >= static_cast<int>(m_layers.size()))
            continue;
        if (transition.m_trigger.empty() && transition.m_bools.empty() && !transition.m_hasExitTime)
            continue; // nothing to wait for: never taken
        Layer& layer = m_layers[static_cast<std::size_t>(transition.m_layer)];
        if (transition.m_from == AnyState) {
            layer.fromAny.push_back(static_cast<int>(i));
            if (transition.m_hasExitTime)
                layer.timedFromAny.push_back(static_cast<int>(i));
        } else if (transition.m_from >= 0 && transition.m_from < static_cast<int>(layer.fromState.size())) {
            layer.fromState[static_cast<std::size_t>(transition.m_from)].push_back(static_cast<int>(i));
            if (transition.m_hasExitTime)
                layer.timedFromState[static_cast<std::size_t>(transition.m_from)].push_back(static_cast<int>(i));
        }
    }
    auto waitsForTime = [&](const std::vector<int>& list) {
        return std::any_of(list.begin(), list.end(), [&](int i) { return m_transitions[static_cast<std::size_t>(i)].m_hasExitTime; });
    };
    auto holdsOneValue = [](const AnimationClip::Track& track) {
        return track.keys.empty()
            || (track.keys.front().time <= 0
                && std::all_of(track.keys.begin(), track.keys.end(), [&](const AnimationClip::Keyframe& k) { return k.value == track.keys.front().value; }));
    };
    for (auto& layer : m_layers)
        for (std::size_t s = 0; s < layer.states.size(); ++s) {
            State& state = layer.states[s];
            const AnimationClip& clip = state.clip;
            state.valuesHold = std::all_of(clip.Tracks().begin(), clip.Tracks().end(), holdsOneValue);
            state.timeless = clip.Events().empty() && state.valuesHold && !waitsForTime(layer.fromAny) && !waitsForTime(layer.fromState[s]);
            // A NaN exit time passes the check at any time: it makes the earliest one NaN,
            // which never lets a search be skipped.
            state.firstExit = std::numeric_limits<float>::infinity();
            auto earlier = [&](const Transition& transition) {
                if (!(transition.m_exitTime >= state.firstExit))
                    state.firstExit = transition.m_exitTime;
            };
            for (int i : layer.timedFromAny) {
                const Transition& transition = m_transitions[static_cast<std::size_t>(i)];
                if (!(transition.m_to == static_cast<int>(s) && transition.m_trigger.empty())) // never restarts its own state
                    earlier(transition);
            }
            for (int i : layer.timedFromState[s])
                earlier(m_transitions[static_cast<std::size_t>(i)]);
        }
    m_transitionListsStale = false;
}

bool Animator::TakeTransition(int layerIndex, int transitionIndex)
{
    const Transition& transition = m_transitions[static_cast<std::size_t>(transitionIndex)];
    const Layer& layer = m_layers[static_cast<std::size_t>(layerIndex)];
    if (transition.m_from == AnyState && transition.m_to == layer.current && transition.m_trigger.empty())
        return false;
    if (!Conditions(transition, layer))
        return false;
    if (transition.m_triggerParameter >= 0)
        m_parameters[static_cast<std::size_t>(transition.m_triggerParameter)].value = false;
    else if (!transition.m_trigger.empty())
        FindOrAddParameter(transition.m_trigger, true).value = false;
    if (transition.m_hasExitTime && !FireEventsBeforeExit(layerIndex, transition))
        return true; // an event's callback changed the state itself
    Enter(m_layers[static_cast<std::size_t>(layerIndex)], transition.m_to);
    return true;
}

bool Animator::TryTransition(int layerIndex)
{
    if (m_transitionListsStale)
        BuildTransitionLists();
    const Layer& layer = m_layers[static_cast<std::size_t>(layerIndex)];
    if (layer.current < 0)
        return false;
    // Transitions from any state go first, then the current state's, each in the order added.
    // Taking one ends the search, so the lists are not read after a callback. A
    // transition that waits only on parameters and the state stays untaken until one
    // of them changes (every change counts in m_changes).
    const bool unchanged = layer.searchedAt == m_changes;
    const auto current = static_cast<std::size_t>(layer.current);
    if (unchanged) {
        // Only the exit times can have come; not before the first of them. (The same
        // sum as Conditions makes, so the answer is the one it would give.)
        const State& state = layer.states[current];
        const AnimationClip& clip = state.clip;
        const float normalized = clip.duration > 0 ? static_cast<float>(layer.passes) + layer.time / clip.duration : 1.0f;
        if (normalized + 1e-5f < state.firstExit)
            return false;
    }
    for (int index : unchanged ? layer.timedFromAny : layer.fromAny)
        if (TakeTransition(layerIndex, index))
            return true;
    for (int index : unchanged ? layer.timedFromState[current] : layer.fromState[current])
        if (TakeTransition(layerIndex, index))
            return true;
    m_layers[static_cast<std::size_t>(layerIndex)].searchedAt = m_changes;
    return false;
}

bool Animator::FireEventsBeforeExit(int layerIndex, const Transition& transition)
{
    // The exit may come a frame's rounding before the clip's last instant (the time
    // sums 1/60 s steps); the events up to the exit still belong to this state.
    auto layerAt = [&]() -> Layer& { return m_layers[static_cast<std::size_t>(layerIndex)]; };
    const std::uint32_t serial = layerAt().serial;
    const AnimationClip& clip = layerAt().states[static_cast<std::size_t>(layerAt().current)].clip;
    const float until = (transition.m_exitTime - static_cast<float>(layerAt().passes)) * clip.duration + 1e-4f;
    const auto& events = clip.Events();
    while (layerAt().nextEvent < events.size() && events[layerAt().nextEvent].time <= until) {
        Fire(events[layerAt().nextEvent++]);
        if (layerAt().serial != serial)
            return false;
    }
    return true;
}

void Animator::Fire(const AnimationClip::Event& event)
{
    if (event.callback) {
        event.callback();
        return;
    }
    for (const auto& [name, callback] : m_bindings)
        if (name == event.name && callback) {
            callback();
            return;
        }
    Debug::LogWarning("Animator on '" + gameObject().Name() + "': event '" + event.name + "' has no receiver");
}

// No callback can run: the sums of Advance, without looking for events.
inline void Animator::CountOn(Layer& layer, const AnimationClip& clip, float dt)
{
    const float duration = clip.duration;
    float t = layer.time + std::max(0.0f, dt);
    if (clip.loop && duration > 0) {
        for (int passes = 0; t >= duration; ++passes) {
            if (passes == MaxPassesPerStep) {
                t = std::fmod(t, duration);
                break;
            }
            t -= duration;
            layer.nextEvent = 0;
            ++layer.passes;
        }
    } else {
        t = std::min(t, duration);
    }
    layer.time = t;
}

void Animator::Advance(int layerIndex, float dt)
{
    auto layerAt = [&]() -> Layer& { return m_layers[static_cast<std::size_t>(layerIndex)]; };
    if (layerAt().current < 0)
        return;
    const std::uint32_t serial = layerAt().serial;
    const AnimationClip& clip = layerAt().states[static_cast<std::size_t>(layerAt().current)].clip;
    const auto& events = clip.Events();
    const float duration = clip.duration;
    const bool loops = clip.loop && duration > 0;
    if (events.empty()) {
        CountOn(layerAt(), clip, dt);
        return;
    }

    // Fires the pass's events up to `until`; false when a callback changed the state.
    auto fireUpTo = [&](float until) {
        while (layerAt().nextEvent < events.size() && events[layerAt().nextEvent].time <= until) {
            const auto& event = events[layerAt().nextEvent++];
            Fire(event);
            if (layerAt().serial != serial)
                return false;
        }
        return true;
    };

    float t = layerAt().time + std::max(0.0f, dt);
    if (loops) {
        for (int passes = 0; t >= duration; ++passes) {
            if (passes == MaxPassesPerStep) {
                t = std::fmod(t, duration);
                break;
            }
            if (!fireUpTo(duration))
                return;
            t -= duration;
            layerAt().nextEvent = 0;
            ++layerAt().passes;
        }
    } else {
        t = std::min(t, duration);
    }
    layerAt().time = t;
    fireUpTo(t);
}

// Layout values, then each layer blended over the ones below by its weight.
void Animator::Sample()
{
    std::array<float, AnimatedPropertyCount> values = { 0, 0, 1, 1, 0, 1, 1 };
    int active = -1;
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        Layer& layer = m_layers[i];
        // The base layer always counts in full, as in the engine we model.
        float weight = i == 0 ? 1.0f : layer.weight;
        layer.sampledState = layer.current;
        layer.sampledSerial = layer.serial;
        layer.sampledTime = layer.time;
        layer.sampledWeight = weight;
        if (layer.current < 0)
            continue;
        if (weight <= 0)
            continue;
        const AnimationClip& clip = layer.states[static_cast<std::size_t>(layer.current)].clip;
        const auto& tracks = clip.Tracks();
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            const auto& track = tracks[t];
            float value = t < layer.keyHints.size() ? AnimationClip::Sample(track, layer.time, layer.keyHints[t])
                                                    : AnimationClip::Sample(track, layer.time);
            auto p = static_cast<std::size_t>(track.property);
            if (track.property == AnimatedProperty::Active) {
                // Before its first key the clip leaves the flag to the game.
                if (weight >= 0.5f && !track.keys.empty() && layer.time >= track.keys.front().time)
                    active = value >= 0.5f ? 1 : 0;
            } else {
                values[p] += (value - values[p]) * weight;
            }
        }
    }
    m_sampled = values;
    m_sampledActive = active;
}

inline void Animator::Write()
{
    const auto& values = m_sampled;
    const int active = m_sampledActive;
    GameObject& object = gameObject();
    auto& offset = object.Rect().animation;
    auto animated = [&](AnimatedProperty p) { return m_animated[static_cast<std::size_t>(p)]; };
    auto value = [&](AnimatedProperty p) { return values[static_cast<std::size_t>(p)]; };
    if (animated(AnimatedProperty::PositionX))
        offset.position.x = value(AnimatedProperty::PositionX);
    if (animated(AnimatedProperty::PositionY))
        offset.position.y = value(AnimatedProperty::PositionY);
    if (animated(AnimatedProperty::ScaleX))
        offset.scale.x = value(AnimatedProperty::ScaleX);
    if (animated(AnimatedProperty::ScaleY))
        offset.scale.y = value(AnimatedProperty::ScaleY);
    if (animated(AnimatedProperty::Rotation))
        offset.rotation = value(AnimatedProperty::Rotation);
    if (animated(AnimatedProperty::Alpha))
        object.SetAlpha(value(AnimatedProperty::Alpha));
    if (active >= 0 && object.ActiveSelf() != (active == 1))
        object.SetActive(active == 1);
}

void Animator::Apply()
{
    // Layers that stand still (a clip that has ended, a state held, one whose tracks
    // hold one value) give what they gave.
    bool still = true;
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        const Layer& layer = m_layers[i];
        const float weight = i == 0 ? 1.0f : layer.weight;
        if (layer.sampledState != layer.current || layer.sampledSerial != layer.serial || layer.sampledWeight != weight
            || (layer.sampledTime != layer.time
                && (m_transitionListsStale || layer.current < 0 || !layer.states[static_cast<std::size_t>(layer.current)].valuesHold))) {
            still = false;
            break;
        }
    }
    if (!still)
        Sample();
    Write();
}

void Animator::ApplySettled()
{
    // Since the Apply of the step that settled it, no state, graph or (in a clip whose
    // values follow its time) time has changed: only a layer's weight can have.
    for (std::size_t i = 1; i < m_layers.size(); ++i)
        if (m_layers[i].sampledWeight != m_layers[i].weight) {
            Sample();
            break;
        }
    Write();
}

// The layer's clip plays once and is over, events and all.
bool Animator::Ended(const Layer& layer)
{
    if (layer.current < 0)
        return true;
    const AnimationClip& clip = layer.states[static_cast<std::size_t>(layer.current)].clip;
    return !(clip.loop && clip.duration > 0) && layer.time >= clip.duration && layer.nextEvent >= clip.Events().size();
}

// Each layer's clip has ended, or its state does not depend on time.
bool Animator::AllLayersStill() const
{
    if (m_transitionListsStale)
        return false;
    for (const Layer& layer : m_layers) {
        if (layer.current < 0)
            continue;
        if (!Ended(layer) && !layer.states[static_cast<std::size_t>(layer.current)].timeless)
            return false;
    }
    return true;
}

void Animator::Step(float dt)
{
    // Nothing has changed since a step that changed nothing: no transition can be
    // taken. Time still runs (a held loop goes on counting), and the values are
    // still written, over anything the game set meanwhile. Most animators on screen
    // are settled: their step is kept apart from the long one, which saves and
    // restores more registers.
    if (m_settled && m_settledAt == m_changes)
        StepSettled(dt);
    else
        StepChanging(dt);
}

inline void Animator::StepSettled(float dt)
{
    // A clip that has ended stays at its end with no event left: only held loops count
    // on, in timeless states, whose clips have no events. (One that ends while settled
    // stays where Advance leaves it.)
    for (Layer& layer : m_layers)
        if (layer.advancesWhileSettled)
            CountOn(layer, layer.states[static_cast<std::size_t>(layer.current)].clip, dt);
    ApplySettled();
}

void Animator::StepChanging(float dt)
{
    // Still before the step too: the transitions then looked at what they will see
    // again (an exit time may be reached only now).
    const std::uint64_t before = m_changes;
    const bool stillBefore = AllLayersStill();
    for (int i = 0; i < static_cast<int>(m_layers.size()); ++i) {
        TryTransition(i);
        Advance(i, dt);
    }
    Apply();
    m_settled = stillBefore && m_changes == before && AllLayersStill();
    m_settledAt = m_changes;
    if (m_settled)
        for (Layer& layer : m_layers)
            layer.advancesWhileSettled = !Ended(layer);
}

// Puts the animators of an object that was switched on or off into the list of
// the ones on active objects, or takes them out, in registry order.
void Animator::Mend(const GameObject& object)
{
    for (const auto& component : object.Components())
        if (const auto* animator = dynamic_cast<const Animator*>(component.get()))
            MendOnActive(g_onActive, animator->m_registryIndex, object.ActiveInHierarchy());
}

void Animator::UpdateAll()
{
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    auto step = [&](std::size_t i) {
        Animator* animator = g_animators[i];
        if (animator && animator->enabled && animator->gameObject().ActiveInHierarchy())
            animator->Step(animator->updateUnscaled ? unscaled : scaled);
    };
    // Most animators sit on switched-off objects (closed panels, pooled copies): the
    // walk goes over the ones on active objects while nothing has come, gone or been
    // switched on or off since the list was made. A few objects switched since (a
    // tap's pooled copy) mend it.
    if (g_onActiveRegistry == g_registryChanges)
        MendFromSwitchLog(g_onActiveActivity, Mend);
    WalkOnActive(
        g_onActive, [] { return g_animators.size(); },
        [](std::size_t i) { return g_animators[i] && g_animators[i]->gameObject().ActiveInHierarchy(); },
        [] { return g_onActiveRegistry == g_registryChanges && g_onActiveActivity == GameObject::ActivityChanges(); },
        [] {
            g_onActiveRegistry = g_registryChanges;
            g_onActiveActivity = GameObject::ActivityChanges();
        },
        step);
}

} // namespace engine
