#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

// Timed sequences: C++20 coroutines that the scheduler (Sequences) starts and
// resumes once per frame. A sequence is written as a function returning Task:
//
//     engine::Task Countdown(Text& label)
//     {
//         for (int left = 3; left > 0; --left) {
//             label.SetText(std::to_string(left));
//             co_await engine::WaitSeconds(1);
//         }
//     }
//     object.StartSequence(Countdown(label));
//
// Every wait suspends until a later frame, even a wait of zero seconds or a
// condition that already holds, so a loop with a wait in it always yields.

namespace engine {

class GameObject;

namespace detail {
// Coroutine frames come from a small free-list pool, so a nested Task called
// from a running sequence (and a sequence started again later) reuses memory
// instead of allocating.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;
} // namespace detail

class [[nodiscard]] Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation; // the Task that co_awaits this one

        static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeFrame(frame, size); }

        Task get_return_object() noexcept { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept
            {
                auto next = self.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept { }
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept { }
        // The game does not use exceptions; one escaping a sequence is a bug.
        [[noreturn]] void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept
        : m_handle(std::exchange(other.m_handle, {})) { }
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            if (m_handle)
                m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task()
    {
        if (m_handle)
            m_handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(m_handle); }
    Handle Release() { return std::exchange(m_handle, {}); }

    // co_await of a Task runs it inside the awaiting sequence, to its end.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept
        {
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const noexcept { }
    };
    Awaiter operator co_await() const& noexcept { return { m_handle }; }
    Awaiter operator co_await() const&& noexcept { return { m_handle }; }

private:
    explicit Task(Handle handle)
        : m_handle(handle) { }
    Handle m_handle;
};

// Names a started sequence: {slot, generation}, so a handle to a finished
// sequence whose slot was reused reads as not running.
class SequenceHandle {
public:
    SequenceHandle() = default;
    void Stop() const;
    bool Running() const;
    explicit operator bool() const { return Running(); }

private:
    friend class Sequences;
    SequenceHandle(std::uint32_t slot, std::uint32_t generation)
        : m_slot(slot)
        , m_generation(generation) { }
    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0; // 0 never names a sequence
};

// The scheduler. GameObject::StartSequence and the frame loop call it.
class Sequences {
public:
    // Runs the first step at once (up to the first wait). `owner` may be null.
    static SequenceHandle Start(Task task, GameObject* owner);
    // Stops every sequence of `owner`, e.g. when it is destroyed or deactivated.
    static void StopAll(GameObject* owner);
    // Resumes every sequence whose wait is over; once per frame, after Time::Advance.
    static void RunFrame();
    // Sequences started and not yet finished or stopped.
    static std::size_t RunningCount();
    static std::size_t RunningCount(const GameObject* owner);
    // Destroys every sequence, for tests and the end of a run.
    static void StopEverything();

    // The awaitables' side of the scheduler.
    enum class WaitKind : std::uint8_t { Frame,
        GameTime,
        RealTime,
        Predicate };
    struct Wait {
        WaitKind kind = WaitKind::Frame;
        double until = 0;
        bool (*check)(void*) = nullptr;
        void* context = nullptr;
    };
    static void Suspend(std::coroutine_handle<> leaf, const Wait& wait) noexcept;
};

namespace detail {

struct TimedWait {
    Sequences::WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> leaf) const noexcept;
    void await_resume() const noexcept { }
};

template <class Predicate, bool Expected>
struct PredicateWait {
    Predicate predicate;
    // True when the wait is over.
    static bool Check(void* self) { return static_cast<bool>(static_cast<PredicateWait*>(self)->predicate()) == Expected; }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> leaf) noexcept
    {
        Sequences::Suspend(leaf, { Sequences::WaitKind::Predicate, 0, &Check, this });
    }
    void await_resume() const noexcept { }
};

} // namespace detail

// One frame: resumes in the next frame's sequence step.
inline detail::TimedWait WaitFrame() { return { Sequences::WaitKind::Frame, 0 }; }
// Game time: scaled, so it stands still at time scale 0.
inline detail::TimedWait WaitSeconds(float seconds) { return { Sequences::WaitKind::GameTime, seconds }; }
// Real time: unscaled, for panels that count down during a pause.
inline detail::TimedWait WaitRealSeconds(float seconds) { return { Sequences::WaitKind::RealTime, seconds }; }
// Checked once per frame; the predicate lives in the sequence while it waits.
template <class Predicate>
auto WaitUntil(Predicate&& predicate)
{
    return detail::PredicateWait<std::decay_t<Predicate>, true> { std::forward<Predicate>(predicate) };
}
template <class Predicate>
auto WaitWhile(Predicate&& predicate)
{
    return detail::PredicateWait<std::decay_t<Predicate>, false> { std::forward<Predicate>(predicate) };
}

} // namespace engine
