#include "engine/FramePacer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// FNV-1a, enough to tell two frames apart.
struct Digest {
    std::uint64_t value = 1469598103934665603ull;
    void Add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
    template <class T>
    void Add(const T& v)
    {
        Add(&v, sizeof v);
    }
};

} // namespace

FramePacer::Steps FramePacer::StepsFor(double elapsed)
{
    if (!(elapsed > 0))
        return {};
    const int count = std::min(MaxSteps, static_cast<int>(std::ceil(elapsed / MaxStep - 1e-9)));
    const double played = std::min(elapsed, static_cast<double>(MaxSteps) * MaxStep);
    return { count, static_cast<float>(played / count) };
}

std::uint64_t FramePacer::LookOf(std::span<const DrawCommand> commands)
{
    Digest digest;
    for (const DrawCommand& c : commands) {
        digest.Add(c.kind);
        digest.Add(c.rect);
        digest.Add(c.color);
        digest.Add(c.cornerRadius);
        digest.Add(c.rotationDegrees);
        digest.Add(c.flipX);
        digest.Add(c.flipY);
        digest.Add(c.text.data(), c.text.size());
        digest.Add(c.text.size());
        digest.Add(c.fontSize);
        digest.Add(c.align);
        digest.Add(c.bold);
        digest.Add(c.richText);
        digest.Add(c.outlineColor);
        digest.Add(c.outlineWidth);
        digest.Add(c.clip);
        if (c.clip)
            digest.Add(c.clipRect);
    }
    digest.Add(commands.size());
    return digest.value;
}

bool FramePacer::ShouldDraw(std::uint64_t look, bool forced, double now)
{
    const bool changed = !m_hasLook || look != m_look;
    if (changed) {
        m_look = look;
        m_hasLook = true;
        m_lookSince = now;
    }
    if (!changed && !forced)
        return false;
    ++m_drawn;
    return true;
}

double FramePacer::WaitSeconds(double refreshSeconds, double spent, bool visible, bool calm, double now) const
{
    const bool lively = now - m_lastInput < LivelyFor;
    const bool still = now - m_lookSince >= QuietAfter;
    const double frame = !visible || (!lively && (calm || still)) ? CalmSeconds : refreshSeconds;
    return std::max(0.0, frame - spent);
}

} // namespace engine
