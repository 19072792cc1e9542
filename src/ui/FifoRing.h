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
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }

    void Push(T value)
    {
        if (count_ == items_.size())
            Grow();
        items_[(head_ + count_) % items_.size()] = value;
        ++count_;
    }

    T Pop()
    {
        assert(count_ > 0);
        T value = items_[head_];
        head_ = (head_ + 1) % items_.size();
        --count_;
        return value;
    }

private:
    void Grow()
    {
        std::vector<T> grown(items_.empty() ? 8 : items_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i)
            grown[i] = items_[(head_ + i) % items_.size()];
        items_ = std::move(grown);
        head_ = 0;
    }

    std::vector<T> items_;
    std::size_t head_ = 0, count_ = 0;
};
