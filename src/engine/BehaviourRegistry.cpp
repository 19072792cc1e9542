#include "engine/BehaviourRegistry.h"

#include "engine/Component.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace engine {
namespace {

constexpr int PendingSlot = -2;

bool Runs(const Behaviour* b) { return b && b->enabled && b->awake() && b->gameObject().ActiveInHierarchy(); }

} // namespace

BehaviourRegistry::BehaviourRegistry()
{
    list_.reserve(1024);
    pending_.reserve(64);
}

void BehaviourRegistry::Add(Behaviour& behaviour)
{
    behaviour.serial_ = nextSerial_++;
    behaviour.slot_ = PendingSlot;
    pending_.push_back(&behaviour);
}

void BehaviourRegistry::Remove(Behaviour& behaviour)
{
    if (behaviour.slot_ >= 0) {
        list_[static_cast<std::size_t>(behaviour.slot_)] = nullptr;
        dirty_ = true;
    } else if (behaviour.slot_ == PendingSlot) {
        std::erase(pending_, &behaviour);
    }
    behaviour.slot_ = -1;
}

std::size_t BehaviourRegistry::Count() const
{
    return pending_.size() + static_cast<std::size_t>(std::count_if(list_.begin(), list_.end(), [](auto* b) { return b != nullptr; }));
}

void BehaviourRegistry::Merge()
{
    if (!dirty_ && pending_.empty())
        return;
    std::erase(list_, nullptr);
    list_.insert(list_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    // An insertion sort: the list is sorted but for the few behaviours just added, and
    // unlike std::stable_sort it needs no buffer, so new behaviours cost no allocation.
    auto before = [](const Behaviour* a, const Behaviour* b) {
        return a->updateOrder() != b->updateOrder() ? a->updateOrder() < b->updateOrder() : a->serial_ < b->serial_;
    };
    for (std::size_t i = 1; i < list_.size(); ++i) {
        Behaviour* moving = list_[i];
        std::size_t j = i;
        for (; j > 0 && before(moving, list_[j - 1]); --j)
            list_[j] = list_[j - 1];
        list_[j] = moving;
    }
    for (std::size_t i = 0; i < list_.size(); ++i)
        list_[i]->slot_ = static_cast<int>(i);
    dirty_ = false;
}

void BehaviourRegistry::StartAndUpdate()
{
    Merge();
    // Indices, not iterators: a Start or Update may remove behaviours (holes)
    // or add them (to pending_), never move the list.
    // Most have started long ago: that is the cheapest thing to look at first.
    for (std::size_t i = 0; i < list_.size(); ++i) {
        Behaviour* b = list_[i];
        if (b && !b->started_ && Runs(b)) {
            b->started_ = true;
            b->Start();
        }
    }
    for (std::size_t i = 0; i < list_.size(); ++i) {
        Behaviour* b = list_[i];
        if (b && b->started_ && !b->updatesNothing_ && Runs(b))
            b->Update();
    }
}

void BehaviourRegistry::BroadcastPause(bool paused)
{
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (Behaviour* b = list_[i]; b && b->awake())
            b->OnApplicationPause(paused);
    for (std::size_t i = 0; i < pending_.size(); ++i)
        if (Behaviour* b = pending_[i]; b->awake())
            b->OnApplicationPause(paused);
}

} // namespace engine
