#pragma once

#include "engine/GameObject.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Puts `index` into the sorted list `onActive`, or takes it out, as `active` says.
inline void MendOnActive(std::vector<int>& onActive, int index, bool active)
{
    const auto at = std::lower_bound(onActive.begin(), onActive.end(), index);
    const bool listed = at != onActive.end() && *at == index;
    if (active && !listed)
        onActive.insert(at, index);
    else if (!active && listed)
        onActive.erase(at);
}

// A list made when GameObject::ActivityChanges() was `listedAt`, still right but for
// the objects switched since (a tap's pooled copy): `mend` is given each of them,
// while the log still holds them all, and the list then stands for the count now.
template <class Mend>
void MendFromSwitchLog(std::uint64_t& listedAt, Mend mend)
{
    const std::uint64_t changes = GameObject::ActivityChanges();
    if (listedAt == changes || changes - listedAt > GameObject::SwitchLogSize)
        return;
    for (std::uint64_t change = listedAt; change != changes; ++change)
        if (const GameObject* switched = GameObject::Switched(change))
            mend(*switched);
    listedAt = changes;
}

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
