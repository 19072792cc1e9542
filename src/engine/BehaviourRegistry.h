#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

// The live behaviours in frame order. Behaviours added during a frame wait in
// a side list until the next frame begins, so a frame's loop never sees its
// list grow or reorder under it; removed ones leave a hole until then.
//
// Most behaviours have started long ago and many have no Update of their own, so
// the frame walks two short lists kept in the same order: the ones not started
// yet, and the started ones that have an Update.
class BehaviourRegistry {
public:
    BehaviourRegistry();

    void Add(Behaviour& behaviour);
    void Remove(Behaviour& behaviour);
    void OrderChanged() { dirty_ = true; }

    // Start for the ones that have not started, then Update, in update order.
    void StartAndUpdate();
    void BroadcastPause(bool paused);
    std::size_t Count() const;

private:
    void Merge();
    void RebuildStartList();
    void RebuildUpdateList();

    std::vector<Behaviour*> list_;
    std::vector<Behaviour*> pending_;
    std::vector<Behaviour*> toStart_, toUpdate_;
    bool updateHoles_ = false; // toUpdate_ lost members that turned out to update nothing
    // Bumped whenever toStart_ or toUpdate_ is made again.
    std::uint64_t startGeneration_ = 0, updateGeneration_ = 0;
    // Where in toUpdate_ the ones on active objects are, as of the generation and the
    // count of activity changes (GameObject::ActivityChanges) they were listed at.
    std::vector<int> onActive_;
    std::uint64_t onActiveGeneration_ = ~0ull, onActiveActivity_ = ~0ull;
    // The last pass over toStart_ started nothing and found none held back only by
    // being disabled: until an object holding unstarted ones becomes active or the
    // list changes, none can start.
    bool startPassQuiet_ = false;
    std::uint64_t quietGeneration_ = 0, quietWakeups_ = 0;
    std::uint64_t nextSerial_ = 1;
    bool dirty_ = false;
};

} // namespace engine
