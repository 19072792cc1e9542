#pragma once

#include <cstdint>

namespace engine {

// Counts the changes that can make part of the tree block or clip touches where
// it did not: a component added, an object moved to another parent, a flag
// turned on. (A new object holds nothing until a component comes, and a copy gets
// its components one by one.) The hit test keeps, per object, whether nothing
// under it can take a touch, and trusts that only while this count stays the same.
class TouchShape {
public:
    static std::uint64_t Changes() { return m_changes; }
    static void Changed() { ++m_changes; }

private:
    // Starts above 0, the count an object that was never looked at holds.
    static inline std::uint64_t m_changes = 1;
};

// A component's "blocks touches" switch (an image's raycastTarget, an interactive
// slider). Reads and writes like a bool; turning it on tells TouchShape, so a
// subtree the hit test skipped as quiet is looked at again.
class TouchFlag {
public:
    explicit constexpr TouchFlag(bool on)
        : m_on(on) { }
    TouchFlag(const TouchFlag& other) = default;
    TouchFlag& operator=(const TouchFlag& other) { return *this = other.m_on; }
    TouchFlag& operator=(bool on)
    {
        if (on && !m_on)
            TouchShape::Changed();
        m_on = on;
        return *this;
    }
    operator bool() const { return m_on; }

private:
    bool m_on;
};

} // namespace engine
