#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

// The live behaviours in frame order. Behaviours added during a frame wait in
// a side list until the next frame begins, so a frame's loop never sees its
// list grow or reorder under it; removed ones leave a hole until then.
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

    std::vector<Behaviour*> list_;
    std::vector<Behaviour*> pending_;
    std::uint64_t nextSerial_ = 1;
    bool dirty_ = false;
};

} // namespace engine
