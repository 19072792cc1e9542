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
    m_list.reserve(1024);
    m_pending.reserve(64);
    m_toStart.reserve(1024);
    m_toUpdate.reserve(1024);
    m_onActive.reserve(1024);
}

void BehaviourRegistry::Add(Behaviour& behaviour)
{
    behaviour.m_serial = m_nextSerial++;
    behaviour.m_slot = PendingSlot;
    m_pending.push_back(&behaviour);
}

void BehaviourRegistry::Remove(Behaviour& behaviour)
{
    if (behaviour.m_slot >= 0) {
        m_list[static_cast<std::size_t>(behaviour.m_slot)] = nullptr;
        if (behaviour.m_startSlot >= 0)
            m_toStart[static_cast<std::size_t>(behaviour.m_startSlot)] = nullptr;
        if (behaviour.m_updateSlot >= 0)
            m_toUpdate[static_cast<std::size_t>(behaviour.m_updateSlot)] = nullptr;
        m_dirty = true;
    } else if (behaviour.m_slot == PendingSlot) {
        std::erase(m_pending, &behaviour);
    }
    behaviour.m_slot = behaviour.m_startSlot = behaviour.m_updateSlot = -1;
}

std::size_t BehaviourRegistry::Count() const
{
    return m_pending.size() + static_cast<std::size_t>(std::count_if(m_list.begin(), m_list.end(), [](auto* b) { return b != nullptr; }));
}

void BehaviourRegistry::Merge()
{
    if (!m_dirty && m_pending.empty())
        return;
    std::erase(m_list, nullptr);
    m_list.insert(m_list.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
    // An insertion sort: the list is sorted but for the few behaviours just added, and
    // unlike std::stable_sort it needs no buffer, so new behaviours cost no allocation.
    auto before = [](const Behaviour* a, const Behaviour* b) {
        return a->updateOrder() != b->updateOrder() ? a->updateOrder() < b->updateOrder() : a->m_serial < b->m_serial;
    };
    for (std::size_t i = 1; i < m_list.size(); ++i) {
        Behaviour* moving = m_list[i];
        std::size_t j = i;
        for (; j > 0 && before(moving, m_list[j - 1]); --j)
            m_list[j] = m_list[j - 1];
        m_list[j] = moving;
    }
    for (std::size_t i = 0; i < m_list.size(); ++i)
        m_list[i]->m_slot = static_cast<int>(i);
    m_dirty = false;
    RebuildStartList();
    RebuildUpdateList();
}

// Makes `out` again from the ones of m_list that `keep` picks, in its order, with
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

// The ones of m_list not started yet.
void BehaviourRegistry::RebuildStartList()
{
    ++m_startGeneration;
    Relist(m_list, m_toStart, &Behaviour::m_startSlot, [](const Behaviour& b) { return !b.m_started; });
}

// The started ones of m_list that have not shown an empty Update.
void BehaviourRegistry::RebuildUpdateList()
{
    ++m_updateGeneration;
    Relist(m_list, m_toUpdate, &Behaviour::m_updateSlot, [](const Behaviour& b) { return b.m_started && !b.m_updatesNothing; });
    m_updateHoles = false;
}

void BehaviourRegistry::StartAndUpdate()
{
    Merge();
    // Indices, not iterators: a Start or Update may remove behaviours (holes)
    // or add them (to m_pending), never move the lists.
    bool startedAny = false;
    const bool startsNothing = m_startPassQuiet && m_quietGeneration == m_startGeneration && m_quietWakeups == GameObject::UnstartedWakeups();
    if (!startsNothing) {
        bool onlyAsleepOrHidden = true;
        for (std::size_t i = 0; i < m_toStart.size(); ++i) {
            Behaviour* b = m_toStart[i];
            if (b && Runs(b)) {
                m_toStart[i] = nullptr;
                b->m_startSlot = -1;
                b->m_started = true;
                b->gameObject().NoteStarted();
                startedAny = true;
                b->Start();
            } else if (b && !b->enabled && b->awake() && b->gameObject().ActiveInHierarchy()) {
                onlyAsleepOrHidden = false; // enabling it needs no change of activity
            }
        }
        // A Start may have switched objects on: then the next frame looks again.
        m_startPassQuiet = !startedAny && onlyAsleepOrHidden;
        m_quietGeneration = m_startGeneration;
        m_quietWakeups = GameObject::UnstartedWakeups();
    }
    // The ones just started update in this frame too, in their place in the order.
    if (startedAny) {
        std::erase(m_toStart, nullptr);
        for (std::size_t i = 0; i < m_toStart.size(); ++i)
            m_toStart[i]->m_startSlot = static_cast<int>(i);
        ++m_startGeneration;
        RebuildUpdateList();
    } else if (m_updateHoles) {
        RebuildUpdateList();
    }
    auto update = [this](std::size_t i) {
        Behaviour* b = m_toUpdate[i];
        if (b && Runs(b)) {
            b->Update();
            // One that keeps Behaviour's empty Update is not called again. Read
            // through the list: the Update may have removed it.
            if (m_toUpdate[i] == b && b->m_updatesNothing) {
                m_toUpdate[i] = nullptr;
                b->m_updateSlot = -1;
                m_updateHoles = true;
            }
        }
    };
    // Many sit on switched-off objects (pooled copies, closed panels): the walk goes
    // over the ones on active objects while no object is switched on or off. A few
    // objects switched since the list was made mend it.
    if (m_onActiveGeneration == m_updateGeneration)
        MendFromSwitchLog(m_onActiveActivity, [this](const GameObject& object) {
            for (const auto& component : object.Components())
                if (const Behaviour* b = GameObject::AsBehaviour(component.get()); b && b->m_updateSlot >= 0)
                    MendOnActive(m_onActive, b->m_updateSlot, object.ActiveInHierarchy());
        });
    WalkOnActive(
        m_onActive, [this] { return m_toUpdate.size(); },
        [this](std::size_t i) { return m_toUpdate[i] && m_toUpdate[i]->gameObject().ActiveInHierarchy(); },
        [this] { return m_onActiveGeneration == m_updateGeneration && m_onActiveActivity == GameObject::ActivityChanges(); },
        [this] {
            m_onActiveGeneration = m_updateGeneration;
            m_onActiveActivity = GameObject::ActivityChanges();
        },
        update);
}

void BehaviourRegistry::BroadcastPause(bool paused)
{
    for (std::size_t i = 0; i < m_list.size(); ++i)
        if (Behaviour* b = m_list[i]; b && b->awake())
            b->OnApplicationPause(paused);
    for (std::size_t i = 0; i < m_pending.size(); ++i)
        if (Behaviour* b = m_pending[i]; b->awake())
            b->OnApplicationPause(paused);
}

} // namespace engine
