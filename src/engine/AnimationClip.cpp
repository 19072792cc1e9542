/*
 * Builds animation clips from keyframes and events and reads a track's value at a given time. The
 * move, scale, rotate, fade and active helpers all add their keys through Key, which keeps each
 * track sorted by time. Search depends on that order for its binary search. The building calls
 * return the clip itself, so they can be chained, and the duration grows to the latest key or
 * event.
 */
#include "engine/AnimationClip.h"

#include "engine/Debug.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool ValidTime(float time, const std::string& clip, const char* what)
{
    // A NaN time would break the sorted order the searches need, so it is turned away along with
    // infinite and negative times.
    if (std::isfinite(time) && time >= 0)
        return true;
    Debug::LogWarning("Animation clip '" + clip + "': " + what + " at time " + std::to_string(time) + " ignored");
    return false;
}

} // namespace

AnimationClip& AnimationClip::Key(AnimatedProperty property, float time, float value, Ease ease)
{
    if (!ValidTime(time, name, "a key"))
        return *this;
    auto track = std::find_if(m_tracks.begin(), m_tracks.end(), [&](const Track& t) { return t.property == property; });
    if (track == m_tracks.end()) {
        m_tracks.push_back({ property, {} });
        // push_back may move the tracks in memory, so the iterator is taken afresh.
        track = m_tracks.end() - 1;
    }
    auto& keys = track->keys;
    // After any key at the same time, so a jump can be written as two keys at one time.
    auto at = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    // Active is on or off, so its keys are Step whatever ease was passed.
    keys.insert(at, { time, value, property == AnimatedProperty::Active ? Ease::Step : ease });
    duration = std::max(duration, time);
    return *this;
}

AnimationClip& AnimationClip::Move(float t0, Vector2 from, float t1, Vector2 to, Ease ease)
{
    // The ease passed in goes to the two end keys only.
    return Key(AnimatedProperty::PositionX, t0, from.x)
        .Key(AnimatedProperty::PositionX, t1, to.x, ease)
        .Key(AnimatedProperty::PositionY, t0, from.y)
        .Key(AnimatedProperty::PositionY, t1, to.y, ease);
}

AnimationClip& AnimationClip::Scale(float t0, Vector2 from, float t1, Vector2 to, Ease ease)
{
    return Key(AnimatedProperty::ScaleX, t0, from.x)
        .Key(AnimatedProperty::ScaleX, t1, to.x, ease)
        .Key(AnimatedProperty::ScaleY, t0, from.y)
        .Key(AnimatedProperty::ScaleY, t1, to.y, ease);
}

AnimationClip& AnimationClip::Rotate(float t0, float fromDegrees, float t1, float toDegrees, Ease ease)
{
    return Key(AnimatedProperty::Rotation, t0, fromDegrees).Key(AnimatedProperty::Rotation, t1, toDegrees, ease);
}

AnimationClip& AnimationClip::Fade(float t0, float fromAlpha, float t1, float toAlpha, Ease ease)
{
    return Key(AnimatedProperty::Alpha, t0, fromAlpha).Key(AnimatedProperty::Alpha, t1, toAlpha, ease);
}

AnimationClip& AnimationClip::SetActive(float time, bool active)
{
    return Key(AnimatedProperty::Active, time, active ? 1.0f : 0.0f);
}

AnimationClip& AnimationClip::AddEvent(float time, std::string eventName, std::function<void()> callback)
{
    if (!ValidTime(time, name, ("event '" + eventName + "'").c_str()))
        return *this;
    auto at = std::upper_bound(m_events.begin(), m_events.end(), time, [](float t, const Event& e) { return t < e.time; });
    m_events.insert(at, { time, std::move(eventName), std::move(callback) });
    duration = std::max(duration, time);
    return *this;
}

// The pointer leads into m_tracks, so use it only until a key for a new property is added.
const AnimationClip::Track* AnimationClip::FindTrack(AnimatedProperty property) const
{
    for (const auto& track : m_tracks)
        if (track.property == property)
            return &track;
    return nullptr;
}

float AnimationClip::Sample(const Track& track, float time)
{
    // A hint of 0 never passes the check in Search, so this form cannot skip the binary search
    // there.
    std::uint32_t hint = 0;
    return Sample(track, time, hint);
}

float AnimationClip::Search(const Track& track, float time, std::uint32_t& hint)
{
    const auto& keys = track.keys;
    if (keys.empty())
        return 0;
    // Past this test at least one key is not later than the time, so keys[at - 1] below exists.
    if (time < keys.front().time)
        return keys.front().value;
    // The first key later than `time`; the segment ends there. The hint is it when the
    // key before it is not later than `time` and it is (or it is the end).
    const std::size_t count = keys.size();
    std::size_t at = hint;
    // The range tests come first and guard the indexing, so a stale hint costs a search, not a
    // wrong value. With keys at 0, 1, 1 and 2, time 1 gives at = 3, and the later of the two keys
    // at 1 starts the segment.
    if (!(at >= 1 && at <= count && keys[at - 1].time <= time && (at == count || time < keys[at].time))) {
        at = static_cast<std::size_t>(
            std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; }) - keys.begin());
        hint = static_cast<std::uint32_t>(at);
    }
    if (at == count)
        return keys.back().value;
    return Between(keys[at - 1], keys[at], time);
}

} // namespace engine
