#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// A frame's walk over a list of components by index, most of which sit on
// switched-off objects: it goes over `onActive`, the indices whose objects were
// active when it was made (again, by `isOnActive`, when `good` says it is out of
// date). Once a step makes it out of date (something switched on or off, made or
// destroyed), the rest of the walk looks at every index after that one, as the
// list may miss some. `count` is read as the walk goes: a step may add to the end.
template <class Count, class IsOnActive, class Good, class Renew, class Step>
void WalkOnActive(std::vector<int>& onActive, Count count, IsOnActive isOnActive, Good good, Renew renew, Step step)
{
    if (!good()) {
        // Nothing runs while the list is made: the count holds.
        onActive.clear();
        const std::size_t all = count();
        for (std::size_t i = 0; i < all; ++i)
            if (isOnActive(i))
                onActive.push_back(static_cast<int>(i));
        renew();
    }
    for (std::size_t k = 0; k < onActive.size(); ++k) {
        const auto i = static_cast<std::size_t>(onActive[k]);
        step(i);
        if (!good()) {
            for (std::size_t j = i + 1; j < count(); ++j)
                step(j);
            return;
        }
    }
}

} // namespace engine
