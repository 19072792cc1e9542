#include "engine/Sequence.h"

#include "engine/Time.h"

#include <cassert>
#include <new>
#include <vector>

namespace engine {
namespace detail {
namespace {

// Frames are rounded up to 64-byte classes; a freed frame goes on its class's
// list and the next frame of that class takes it. Larger frames are rare and
// go to the global heap.
constexpr std::size_t Granule = 64;
constexpr std::size_t PooledClasses = 64; // up to 4 KiB

struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* g_freeLists[PooledClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + Granule - 1) / Granule - 1; }

} // namespace

void* AllocateFrame(std::size_t size)
{
    std::size_t cls = ClassOf(size);
    if (cls >= PooledClasses)
        return ::operator new(size);
    if (FreeBlock* block = g_freeLists[cls]) {
        g_freeLists[cls] = block->next;
        return block;
    }
    return ::operator new((cls + 1) * Granule);
}

void FreeFrame(void* frame, std::size_t size) noexcept
{
    std::size_t cls = ClassOf(size);
    if (cls >= PooledClasses) {
        ::operator delete(frame);
        return;
    }
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = g_freeLists[cls];
    g_freeLists[cls] = block;
}

} // namespace detail

namespace {

constexpr std::uint32_t NoSlot = ~0u;

struct Slot {
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf; // the innermost suspended Task, resumed next
    GameObject* owner = nullptr;
    std::uint32_t generation = 0;
    bool live = false;
    bool running = false;       // its step is on the stack right now
    bool stopRequested = false; // stopped during its own step; destroyed when the step ends
    std::int64_t suspendedFrame = 0;
    Sequences::Wait wait;
};

std::vector<Slot> g_slots;
std::vector<std::uint32_t> g_freeSlots;
// Live sequences in the order they were started, which is the order they
// resume in; entries of finished ones are dropped at the end of RunFrame.
struct Started {
    std::uint32_t slot, generation;
};
std::vector<Started> g_order;
std::uint32_t g_current = NoSlot; // the sequence whose step is running
std::size_t g_live = 0;

void Release(std::uint32_t index)
{
    Slot& slot = g_slots[index];
    auto root = slot.root;
    slot.root = {};
    slot.leaf = {};
    slot.owner = nullptr;
    slot.live = false;
    slot.running = false;
    slot.stopRequested = false;
    slot.wait.check = nullptr;
    slot.wait.context = nullptr;
    ++slot.generation;
    if (slot.generation == 0)
        slot.generation = 1;
    g_freeSlots.push_back(index); // reserved in Start, so this does not allocate
    --g_live;
    // Destroying the frame last: its locals' destructors may start or stop sequences.
    if (root)
        root.destroy();
}

void Step(std::uint32_t index)
{
    auto previous = g_current;
    g_current = index;
    g_slots[index].running = true;
    g_slots[index].leaf.resume();
    g_current = previous;
    // Re-read: the step may have started sequences and grown the table.
    Slot& slot = g_slots[index];
    slot.running = false;
    if (slot.root.done() || slot.stopRequested)
        Release(index);
}

bool WaitIsOver(const Slot& slot)
{
    if (Time::frameCount() <= slot.suspendedFrame)
        return false;
    // A hair of slack, so a wait of 1 s at 60 frames per second ends on frame 60
    // and not one frame late through rounding.
    constexpr double Slack = 1e-6;
    switch (slot.wait.kind) {
    case Sequences::WaitKind::Frame:
        return true;
    case Sequences::WaitKind::GameTime:
        return Time::timeAsDouble() + Slack >= slot.wait.until;
    case Sequences::WaitKind::RealTime:
        return Time::unscaledTimeAsDouble() + Slack >= slot.wait.until;
    case Sequences::WaitKind::Predicate:
        return slot.wait.check(slot.wait.context);
    }
    return true;
}

bool Alive(Started s)
{
    const Slot& slot = g_slots[s.slot];
    return slot.live && slot.generation == s.generation;
}

void Stop(std::uint32_t index)
{
    Slot& slot = g_slots[index];
    if (slot.running)
        slot.stopRequested = true;
    else
        Release(index);
}

} // namespace

SequenceHandle Sequences::Start(Task task, GameObject* owner)
{
    auto handle = task.Release();
    if (!handle)
        return {};
    std::uint32_t index;
    if (!g_freeSlots.empty()) {
        index = g_freeSlots.back();
        g_freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(g_slots.size());
        g_slots.emplace_back();
        g_slots.back().generation = 1;
        g_freeSlots.reserve(g_slots.capacity());
    }
    if (g_order.size() >= 2 * g_live + 16)
        std::erase_if(g_order, [](Started s) { return !Alive(s); });
    g_order.push_back({ index, g_slots[index].generation });
    Slot& slot = g_slots[index];
    slot.root = handle;
    slot.leaf = handle;
    slot.owner = owner;
    slot.live = true;
    slot.wait = {};
    slot.suspendedFrame = Time::frameCount();
    ++g_live;
    SequenceHandle result(index, slot.generation);
    Step(index);
    return result;
}

void Sequences::Suspend(std::coroutine_handle<> leaf, const Wait& wait) noexcept
{
    assert(g_current != NoSlot && "sequence waits are only for Tasks run by Sequences::Start");
    Slot& slot = g_slots[g_current];
    slot.leaf = leaf;
    slot.wait = wait;
    slot.suspendedFrame = Time::frameCount();
}

void detail::TimedWait::await_suspend(std::coroutine_handle<> leaf) const noexcept
{
    Sequences::Wait wait;
    wait.kind = kind;
    if (kind == Sequences::WaitKind::GameTime)
        wait.until = Time::timeAsDouble() + seconds;
    else if (kind == Sequences::WaitKind::RealTime)
        wait.until = Time::unscaledTimeAsDouble() + seconds;
    Sequences::Suspend(leaf, wait);
}

void Sequences::RunFrame()
{
    // Sequences started during this loop have run their first step and carry
    // this frame's number, so WaitIsOver skips them until the next frame.
    for (std::size_t i = 0; i < g_order.size(); ++i) {
        Started s = g_order[i];
        const Slot& slot = g_slots[s.slot];
        if (Alive(s) && !slot.running && !slot.stopRequested && WaitIsOver(slot))
            Step(s.slot);
    }
    std::erase_if(g_order, [](Started s) { return !Alive(s); });
}

void Sequences::StopAll(GameObject* owner)
{
    for (std::uint32_t i = 0; i < g_slots.size(); ++i)
        if (g_slots[i].live && g_slots[i].owner == owner && !g_slots[i].stopRequested)
            Stop(i);
}

void Sequences::StopEverything()
{
    for (std::uint32_t i = 0; i < g_slots.size(); ++i)
        if (g_slots[i].live && !g_slots[i].stopRequested)
            Stop(i);
}

std::size_t Sequences::RunningCount() { return g_live; }

std::size_t Sequences::RunningCount(const GameObject* owner)
{
    std::size_t count = 0;
    for (const Slot& slot : g_slots)
        if (slot.live && !slot.stopRequested && slot.owner == owner)
            ++count;
    return count;
}

void SequenceHandle::Stop() const
{
    if (Running())
        engine::Stop(m_slot);
}

bool SequenceHandle::Running() const
{
    if (m_generation == 0 || m_slot >= g_slots.size())
        return false;
    const Slot& slot = g_slots[m_slot];
    return slot.live && slot.generation == m_generation && !slot.stopRequested;
}

} // namespace engine
