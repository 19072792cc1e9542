#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

// A first-in first-out queue over a vector that only grows when it is full, so a
// queue that has reached its busiest size pushes and pops without allocating
// (a std::deque gives its blocks back and takes new ones as it moves).
template <class T>
class FifoRing {
public:
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }

    void Push(T value)
    {
        if (m_count == m_items.size())
            Grow();
        m_items[(m_head + m_count) % m_items.size()] = value;
        ++m_count;
    }

    T Pop()
    {
        assert(m_count > 0);
        T value = m_items[m_head];
        m_head = (m_head + 1) % m_items.size();
        --m_count;
        return value;
    }

private:
    void Grow()
    {
        std::vector<T> grown(m_items.empty() ? 8 : m_items.size() * 2);
        for (std::size_t i = 0; i < m_count; ++i)
            grown[i] = m_items[(m_head + i) % m_items.size()];
        m_items = std::move(grown);
        m_head = 0;
    }

    std::vector<T> m_items;
    std::size_t m_head = 0, m_count = 0;
};
