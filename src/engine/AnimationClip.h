#pragma once

#include "engine/Vector2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// What a clip's track drives on its object: the RectTransform's animation
// offset (position, scale, rotation), the object's alpha, its active flag.
enum class AnimatedProperty : std::uint8_t { PositionX,
    PositionY,
    ScaleX,
    ScaleY,
    Rotation,
    Alpha,
    Active };
inline constexpr int AnimatedPropertyCount = 7;

enum class Ease : std::uint8_t {
    Linear,
    InOut, // smoothstep
    Out,   // fast start, soft landing
    Step,  // holds the previous key's value until this key
};

// A short animation built by the scene: keyframe tracks and named events.
// Builders chain, so a panel that pops in and then calls the game reads as
//
//     AnimationClip show("Show");
//     show.Scale(0, { 0, 0 }, 0.3f, { 1, 1 }, Ease::Out)
//         .AddEvent(0.5f, "ShowBoss", [this] { ShowBoss(); });
//
// The duration grows to the last key or event; set `duration` for a longer one.
class AnimationClip {
public:
    struct Keyframe {
        float time = 0;
        float value = 0;
        Ease ease = Ease::Linear; // how the value gets here from the previous key
    };
    struct Track {
        AnimatedProperty property;
        std::vector<Keyframe> keys; // sorted by time
    };
    struct Event {
        float time = 0;
        std::string name;
        std::function<void()> callback; // empty: the Animator's binding for `name` is called
    };

    AnimationClip() = default;
    explicit AnimationClip(std::string name, bool loop = false)
        : name(std::move(name))
        , loop(loop) { }

    std::string name;
    float duration = 0; // seconds
    bool loop = false;

    AnimationClip& Key(AnimatedProperty property, float time, float value, Ease ease = Ease::Linear);
    // Two keys per axis, from one value at t0 to another at t1.
    AnimationClip& Move(float t0, Vector2 from, float t1, Vector2 to, Ease ease = Ease::Linear);
    AnimationClip& Scale(float t0, Vector2 from, float t1, Vector2 to, Ease ease = Ease::Linear);
    AnimationClip& Rotate(float t0, float fromDegrees, float t1, float toDegrees, Ease ease = Ease::Linear);
    AnimationClip& Fade(float t0, float fromAlpha, float t1, float toAlpha, Ease ease = Ease::Linear);
    // The object is shown or hidden from `time` on.
    AnimationClip& SetActive(float time, bool active);
    AnimationClip& AddEvent(float time, std::string eventName, std::function<void()> callback = {});

    const std::vector<Track>& Tracks() const { return m_tracks; }
    const std::vector<Event>& Events() const { return m_events; } // sorted by time
    const Track* FindTrack(AnimatedProperty property) const;
    // The track's value at `time` (clamped to its first and last keys).
    static float Sample(const Track& track, float time);
    // The same, starting from the key found last time (`hint`, updated): a clip that
    // plays on finds its segment again without a search.
    static float Sample(const Track& track, float time, std::uint32_t& hint)
    {
        // Still between the key before the hint and the hint: no search, no call.
        const auto& keys = track.keys;
        const std::size_t at = hint;
        if (at >= 1 && at < keys.size() && keys[at - 1].time <= time && time < keys[at].time)
            return Between(keys[at - 1], keys[at], time);
        return Search(track, time, hint);
    }

private:
    static float Search(const Track& track, float time, std::uint32_t& hint);
    // From `previous` to `next` (whose ease it takes), at `time` between them.
    static float Between(const Keyframe& previous, const Keyframe& next, float time)
    {
        float span = next.time - previous.time;
        float t = span > 0 ? (time - previous.time) / span : 1;
        return previous.value + (next.value - previous.value) * Eased(next.ease, t);
    }
    static float Eased(Ease ease, float t)
    {
        switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOut:
            return t * t * (3 - 2 * t);
        case Ease::Out:
            return 1 - (1 - t) * (1 - t);
        case Ease::Step:
            return t < 1 ? 0.0f : 1.0f;
        }
        return t;
    }

    std::vector<Track> m_tracks;
    std::vector<Event> m_events;
};

} // namespace engine
