#include "engine/ParticleSystem.h"

#include "engine/Debug.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// The systems with bits in flight, in no order: most systems rest most of the time.
// Room for every system is made when one is made, so a burst never allocates.
std::vector<ParticleSystem*> g_flying;
std::size_t g_systemCount = 0;

void Register()
{
    ++g_systemCount;
    if (g_flying.capacity() < g_systemCount)
        g_flying.reserve(std::max<std::size_t>(64, 2 * g_systemCount));
}

// A burst bigger than this is a data fault: it would stall the frame.
constexpr int MaxParticles = 2000;

} // namespace

namespace {
constexpr std::size_t DefaultCapacity = 64;
}

ParticleSystem::ParticleSystem()
{
    // Room for the usual bursts from the start, so the first burst in play does not allocate.
    m_particles.reserve(DefaultCapacity);
    Register();
}

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other)
    , burstCount(other.burstCount)
    , lifetime(other.lifetime)
    , speed(other.speed)
    , gravity(other.gravity)
    , size(other.size)
    , directionDegrees(other.directionDegrees)
    , spreadDegrees(other.spreadDegrees)
    , startColor(other.startColor)
    , updateUnscaled(other.updateUnscaled)
{
    m_particles.reserve(other.m_particles.capacity());
    Register();
}

ParticleSystem::~ParticleSystem()
{
    --g_systemCount;
    if (m_flying)
        std::erase(g_flying, this);
}

void ParticleSystem::Play()
{
    int count = burstCount;
    if (count < 0 || count > MaxParticles) {
        Debug::LogWarning("ParticleSystem: burst count " + std::to_string(count) + " is outside 0.." + std::to_string(MaxParticles));
        count = std::clamp(count, 0, MaxParticles);
    }
    if (burstScale < 1 && count > 0)
        count = std::max(1, static_cast<int>(static_cast<float>(count) * std::clamp(burstScale, 0.0f, 1.0f)));
    // Old bits make room for the new burst rather than growing past it.
    std::size_t needed = static_cast<std::size_t>(count);
    if (m_particles.size() < needed)
        m_particles.resize(needed);
    if (m_alive + count > static_cast<int>(m_particles.size()))
        m_alive = static_cast<int>(m_particles.size()) - count;
    constexpr float DegToRad = std::numbers::pi_v<float> / 180;
    for (int i = 0; i < count; ++i) {
        float angle = (directionDegrees + Random::Range(-0.5f, 0.5f) * spreadDegrees) * DegToRad;
        float v = speed * Random::Range(0.5f, 1.0f);
        Particle& p = m_particles[static_cast<std::size_t>(m_alive++)];
        p.position = {};
        p.velocity = { std::cos(angle) * v, std::sin(angle) * v };
        p.age = 0;
    }
    if (m_alive > 0 && !m_flying) {
        m_flying = true;
        g_flying.push_back(this);
    }
}

void ParticleSystem::Stop() { m_alive = 0; }

void ParticleSystem::Step(float dt)
{
    // In locals: the compiler cannot tell the bits from the settings, and would read them for every bit.
    const float life = lifetime;
    const float fall = gravity * dt;
    Particle* bits = m_particles.data();
    for (int i = 0; i < m_alive;) {
        Particle& p = bits[i];
        p.age += dt;
        if (p.age >= life) {
            // The last live bit takes the dead one's place; order does not matter.
            p = bits[--m_alive];
            continue;
        }
        p.velocity.y += fall;
        p.position += p.velocity * dt;
        ++i;
    }
}

void ParticleSystem::UpdateAll()
{
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    for (ParticleSystem* system : g_flying)
        if (system->m_alive > 0 && system->enabled && system->gameObject().ActiveInHierarchy())
            system->Step(system->updateUnscaled ? unscaled : scaled);
    // Landed or stopped ones leave the list until their next burst.
    std::erase_if(g_flying, [](ParticleSystem* system) {
        if (system->m_alive > 0)
            return false;
        system->m_flying = false;
        return true;
    });
}

void ParticleSystem::AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const
{
    if (m_alive == 0)
        return;
    const Vector2 pivot = gameObject().Rect().pivot;
    // The pivot on screen; the screen is y down.
    const float originX = rect.x + pivot.x * rect.w;
    const float originY = rect.y + (1 - pivot.y) * rect.h;
    const float half = size / 2;
    // Every bit is the same rounded square of the same colour; only its place and fading differ.
    DrawCommand bit = list.Prepared(DrawCommand::Kind::Rect, { 0, 0, size, size }, startColor);
    bit.cornerRadius = size * 0.3f;
    const std::span<DrawCommand> out = list.AddCopies(bit, static_cast<std::size_t>(m_alive));
    const Particle* bits = m_particles.data();
    const float lasts = lifetime;
    const std::uint8_t startAlpha = startColor.a;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Particle& p = bits[i];
        const float life = lasts > 0 ? 1 - p.age / lasts : 0;
        out[i].rect.x = originX + p.position.x - half;
        out[i].rect.y = originY - p.position.y - half;
        out[i].color.a = ScaledAlpha(startAlpha, alpha * life);
    }
}

} // namespace engine
