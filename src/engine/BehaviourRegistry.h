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
    void OrderChanged() { m_dirty = true; }

    // Start for the ones that have not started, then Update, in update order.
    void StartAndUpdate();
    void BroadcastPause(bool paused);
    std::size_t Count() const;

private:
    void Merge();
    void RebuildStartList();
    void RebuildUpdateList();

    std::vector<Behaviour*> m_list;
    std::vector<Behaviour*> m_pending;
    std::vector<Behaviour*> m_toStart, m_toUpdate;
    bool m_updateHoles = false; // m_toUpdate lost members that turned out to update nothing
    // Bumped whenever m_toStart or m_toUpdate is made again.
    std::uint64_t m_startGeneration = 0, m_updateGeneration = 0;
    // Where in m_toUpdate the ones on active objects are, as of the generation and the
    // count of activity changes (GameObject::ActivityChanges) they were listed at.
    std::vector<int> m_onActive;
    std::uint64_t m_onActiveGeneration = ~0ull, m_onActiveActivity = ~0ull;
    // The last pass over m_toStart started nothing and found none held back only by
    // being disabled: until an object holding unstarted ones becomes active or the
    // list changes, none can start.
    bool m_startPassQuiet = false;
    std::uint64_t m_quietGeneration = 0, m_quietWakeups = 0;
    std::uint64_t m_nextSerial = 1;
    bool m_dirty = false;
};

} // namespace engine
