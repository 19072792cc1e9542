#pragma once

#include "engine/Backend.h"
#include "engine/Component.h"
#include "engine/Vector2.h"

#include <vector>

namespace engine {

// A burst of coloured bits from the object's pivot: each flies off in a random
// direction within the spread, falls with gravity and fades out over its life.
// Particles live in the object's space (they move with it) and are drawn as
// small rounded squares. The particle buffer is sized by Play and reused, so a
// running system allocates nothing.
class ParticleSystem : public Component {
public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;
    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }

    int burstCount = 20;
    // Every burst's share of its count (reduced motion asks for fewer bits); at least one bit stays.
    static inline float burstScale = 1;
    float lifetime = 0.8f;       // seconds
    float speed = 600;           // canvas units per second; each bit gets 50 to 100 % of it
    float gravity = -1500;       // canvas units per second squared; negative falls (y is up)
    float size = 18;             // canvas units
    float directionDegrees = 90; // counter-clockwise from +x: 90 is up
    float spreadDegrees = 360;   // the full angle the bits scatter over
    Color startColor { 255, 200, 60, 255 };
    bool updateUnscaled = false;

    // Emits a burst (on top of any bits still flying).
    void Play();
    // Removes every bit at once.
    void Stop();
    bool isPlaying() const { return m_alive > 0; }
    int particleCount() const { return m_alive; }

    struct Particle {
        Vector2 position; // from the pivot, canvas units, y up
        Vector2 velocity;
        float age = 0;
    };
    // The live bits, for tests.
    const Particle* particles() const { return m_particles.data(); }

    void Step(float dt);
    static void UpdateAll();

    void AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const override;

private:
    std::vector<Particle> m_particles; // the first m_alive are live
    int m_alive = 0;
    bool m_flying = false; // in the list of systems with bits in flight
};

} // namespace engine
