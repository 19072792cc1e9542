#include "engine/BehaviourRegistry.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/OnActiveWalk.h"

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
    toStart_.reserve(1024);
    toUpdate_.reserve(1024);
    onActive_.reserve(1024);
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
        if (behaviour.startSlot_ >= 0)
            toStart_[static_cast<std::size_t>(behaviour.startSlot_)] = nullptr;
        if (behaviour.updateSlot_ >= 0)
            toUpdate_[static_cast<std::size_t>(behaviour.updateSlot_)] = nullptr;
        dirty_ = true;
    } else if (behaviour.slot_ == PendingSlot) {
        std::erase(pending_, &behaviour);
    }
    behaviour.slot_ = behaviour.startSlot_ = behaviour.updateSlot_ = -1;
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
    RebuildStartList();
    RebuildUpdateList();
}

// Makes `out` again from the ones of list_ that `keep` picks, in its order, with
// each one's place in it in its `slot` member.
template <class Keep>
void Relist(const std::vector<Behaviour*>& list, std::vector<Behaviour*>& out, int Behaviour::*slot, Keep keep)
{
    for (Behaviour* b : out)
        if (b)
            b->*slot = -1;
    out.clear();
    for (Behaviour* b : list)
        if (b && keep(*b)) {
            b->*slot = static_cast<int>(out.size());
            out.push_back(b);
        }
}

// The ones of list_ not started yet.
void BehaviourRegistry::RebuildStartList()
{
    ++startGeneration_;
    Relist(list_, toStart_, &Behaviour::startSlot_, [](const Behaviour& b) { return !b.started_; });
}

// The started ones of list_ that have not shown an empty Update.
void BehaviourRegistry::RebuildUpdateList()
{
    ++updateGeneration_;
    Relist(list_, toUpdate_, &Behaviour::updateSlot_, [](const Behaviour& b) { return b.started_ && !b.updatesNothing_; });
    updateHoles_ = false;
}

void BehaviourRegistry::StartAndUpdate()
{
    Merge();
    // Indices, not iterators: a Start or Update may remove behaviours (holes)
    // or add them (to pending_), never move the lists.
    bool startedAny = false;
    const bool startsNothing = startPassQuiet_ && quietGeneration_ == startGeneration_ && quietWakeups_ == GameObject::UnstartedWakeups();
    if (!startsNothing) {
        bool onlyAsleepOrHidden = true;
        for (std::size_t i = 0; i < toStart_.size(); ++i) {
            Behaviour* b = toStart_[i];
            if (b && Runs(b)) {
                toStart_[i] = nullptr;
                b->startSlot_ = -1;
                b->started_ = true;
                b->gameObject().NoteStarted();
                startedAny = true;
                b->Start();
            } else if (b && !b->enabled && b->awake() && b->gameObject().ActiveInHierarchy()) {
                onlyAsleepOrHidden = false; // enabling it needs no change of activity
            }
        }
        // A Start may have switched objects on: then the next frame looks again.
        startPassQuiet_ = !startedAny && onlyAsleepOrHidden;
        quietGeneration_ = startGeneration_;
        quietWakeups_ = GameObject::UnstartedWakeups();
    }
    // The ones just started update in this frame too, in their place in the order.
    if (startedAny) {
        std::erase(toStart_, nullptr);
        for (std::size_t i = 0; i < toStart_.size(); ++i)
            toStart_[i]->startSlot_ = static_cast<int>(i);
        ++startGeneration_;
        RebuildUpdateList();
    } else if (updateHoles_) {
        RebuildUpdateList();
    }
    auto update = [this](std::size_t i) {
        Behaviour* b = toUpdate_[i];
        if (b && Runs(b)) {
            b->Update();
            // One that keeps Behaviour's empty Update is not called again. Read
            // through the list: the Update may have removed it.
            if (toUpdate_[i] == b && b->updatesNothing_) {
                toUpdate_[i] = nullptr;
                b->updateSlot_ = -1;
                updateHoles_ = true;
            }
        }
    };
    // Many sit on switched-off objects (pooled copies, closed panels): the walk goes
    // over the ones on active objects while no object is switched on or off. A few
    // objects switched since the list was made mend it.
    if (onActiveGeneration_ == updateGeneration_)
        MendFromSwitchLog(onActiveActivity_, [this](const GameObject& object) {
            for (const auto& component : object.Components())
                if (const Behaviour* b = GameObject::AsBehaviour(component.get()); b && b->updateSlot_ >= 0)
                    MendOnActive(onActive_, b->updateSlot_, object.ActiveInHierarchy());
        });
    WalkOnActive(
        onActive_, [this] { return toUpdate_.size(); },
        [this](std::size_t i) { return toUpdate_[i] && toUpdate_[i]->gameObject().ActiveInHierarchy(); },
        [this] { return onActiveGeneration_ == updateGeneration_ && onActiveActivity_ == GameObject::ActivityChanges(); },
        [this] {
            onActiveGeneration_ = updateGeneration_;
            onActiveActivity_ = GameObject::ActivityChanges();
        },
        update);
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
