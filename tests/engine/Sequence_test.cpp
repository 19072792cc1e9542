/*
 * Drives coroutine sequences through a hand-made frame loop and checks when they resume, stop and
 * free their frames. Sequences::Start runs a task up to its first wait and returns a handle; later
 * frames move the clock and then resume what is due. The clock and the running sequences are
 * static state shared between tests, so the fixture clears both. The coroutines hold references to
 * logs and flags owned by the tests, which must outlive any suspended frame.
 */
#include "engine/Sequence.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Sets a flag when the coroutine frame that holds it is destroyed.
struct DestroyedFlag {
    bool* flag;
    ~DestroyedFlag() { *flag = true; }
};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override
    {
        // Suspended coroutines may still refer to `log`, so they are destroyed while the fixture
        // is alive.
        Sequences::StopEverything();
        Time::Reset();
    }
    // One frame of the engine's loop, as far as sequences are concerned.
    static void Frame(float dt = 1.0f / 60)
    {
        // The clock moves first, so waits are judged against the new time. A RunFrame without an
        // Advance counts as the same frame and resumes nothing that was started in it.
        Time::Advance(dt);
        Sequences::RunFrame();
    }
    // Frames run until `done` turns true, at most `limit`; the number run.
    static int FramesUntil(const bool& done, int limit = 1000, float dt = 1.0f / 60)
    {
        // `done` is a reference that the coroutine changes during Frame. If it never turns true
        // the result equals `limit`, which the scale 0 case below expects as 1000.
        int frames = 0;
        while (!done && frames < limit) {
            Frame(dt);
            ++frames;
        }
        return frames;
    }
    // Makes distinct owner keys from the addresses of plain ints. No GameObject exists there, so
    // the pointer may be compared but never dereferenced.
    GameObject* Owner(int i) { return reinterpret_cast<GameObject*>(&owners[i]); }
    int owners[3] = {};
    std::vector<std::string> log;
};

Task Logged(std::vector<std::string>& log)
{
    log.push_back("first");
    co_await WaitFrame();
    log.push_back("second");
    co_await WaitFrame();
    log.push_back("third");
}

TEST_F(SequenceTest, FirstStepRunsAtOnceAndEachWaitFrameTakesOneFrame)
{
    auto handle = Sequences::Start(Logged(log), nullptr);
    EXPECT_EQ(log, (std::vector<std::string> { "first" }));
    EXPECT_TRUE(handle.Running());
    // The frame loop may call RunFrame again in the frame that started it: no resume.
    Sequences::RunFrame();
    EXPECT_EQ(log.size(), 1u);
    Frame();
    EXPECT_EQ(log.back(), "second");
    Frame();
    EXPECT_EQ(log.back(), "third");
    EXPECT_FALSE(handle.Running());
    EXPECT_EQ(Sequences::RunningCount(), 0u);
}

// `wait` is taken by value so that the callable, with its captures, lives in this coroutine's
// frame. A task made by a capturing lambda reads those captures through the lambda object, so a
// reference to the caller's temporary would dangle after the first suspension.
Task WaitThenSet(std::function<Task()> wait, bool& done)
{
    co_await wait();
    done = true;
}

Task Seconds(float s) { co_await WaitSeconds(s); }
Task RealSeconds(float s) { co_await WaitRealSeconds(s); }

TEST_F(SequenceTest, TimedWaitsEndOnTheFrameTheirTimeIsReached)
{
    struct Case {
        const char* name;
        std::function<Task()> wait;
        float timeScale;
        int frames; // frames of 1/60 s until it resumes
    };
    const Case cases[] = {
        { "one game second", [] { return Seconds(1); }, 1, 60 },
        { "game time at half speed", [] { return Seconds(1); }, 0.5f, 120 },
        { "game time at double speed", [] { return Seconds(1); }, 2, 30 },
        { "zero seconds still yields a frame", [] { return Seconds(0); }, 1, 1 },
        { "negative seconds still yields a frame", [] { return Seconds(-3); }, 1, 1 },
        { "real time ignores the scale", [] { return RealSeconds(0.5f); }, 0, 30 },
        { "real time at double speed", [] { return RealSeconds(0.5f); }, 2, 30 },
        { "game time at scale 0 stands still", [] { return Seconds(0.1f); }, 0, 1000 },
    };
    for (const auto& c : cases) {
        // Clears the clock and scale left by the previous case. At scale 0.5 a frame adds 1/120 s
        // of game time, so one second takes 120 frames; at scale 2 it adds 1/30 s and takes 30.
        Time::Reset();
        Time::SetTimeScale(c.timeScale);
        bool done = false;
        Sequences::Start(WaitThenSet(c.wait, done), nullptr);
        EXPECT_EQ(FramesUntil(done), c.frames) << c.name;
        // The scale 0 case is still waiting here and refers to `done`, which goes out of scope at
        // the end of this pass.
        Sequences::StopEverything();
    }
}

TEST_F(SequenceTest, GameTimeWaitResumesWhenTheScaleComesBack)
{
    bool done = false;
    Sequences::Start(WaitThenSet([] { return Seconds(0.5f); }, done), nullptr);
    // Half of the 0.5 s passes here. The 100 frames at scale 0 add nothing, the 0.2 s step brings
    // the total to 0.45, and the last 0.05 completes it.
    Frame(0.25f);
    Time::SetTimeScale(0);
    for (int i = 0; i < 100; ++i)
        Frame(0.25f);
    EXPECT_FALSE(done);
    Time::SetTimeScale(1);
    Frame(0.2f);
    EXPECT_FALSE(done);
    Frame(0.05f);
    EXPECT_TRUE(done);
}

TEST_F(SequenceTest, PredicateWaitsCheckOncePerFrame)
{
    int checks = 0;
    bool open = false;
    bool untilDone = false, whileDone = false;
    Sequences::Start(WaitThenSet([&]() -> Task { co_await WaitUntil([&] { ++checks; return open; }); }, untilDone), nullptr);
    Sequences::Start(WaitThenSet([&]() -> Task { co_await WaitWhile([&] { return !open; }); }, whileDone), nullptr);
    Frame();
    Frame();
    EXPECT_FALSE(untilDone);
    EXPECT_FALSE(whileDone);
    // Two frames give two checks, so starting the sequence does not evaluate the predicate. The
    // third check sees `open` and resumes in that same frame.
    EXPECT_EQ(checks, 2);
    open = true;
    Frame();
    EXPECT_TRUE(untilDone);
    EXPECT_TRUE(whileDone);
    EXPECT_EQ(checks, 3);
}

TEST_F(SequenceTest, ConditionThatAlreadyHoldsStillYieldsAFrame)
{
    bool done = false;
    Sequences::Start(WaitThenSet([]() -> Task { co_await WaitUntil([] { return true; }); }, done), nullptr);
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done);
}

TEST_F(SequenceTest, PredicateWithStateKeepsItWhileWaiting)
{
    bool done = false;
    // The lambda's own counter lives in the waiting sequence.
    Sequences::Start(WaitThenSet([]() -> Task { co_await WaitUntil([n = 0]() mutable { return ++n == 5; }); }, done), nullptr);
    // The counter reaches 5 on the fifth check. If the predicate were copied afresh for each
    // check, it would return to 1 every time and run into the limit.
    EXPECT_EQ(FramesUntil(done), 5);
}

Task Inner(std::vector<std::string>& log, int id)
{
    log.push_back("inner " + std::to_string(id) + " start");
    co_await WaitSeconds(0.5f);
    log.push_back("inner " + std::to_string(id) + " end");
}

// With no wait in the body, co_return is what makes this function a coroutine. It finishes in the
// step that starts it.
Task Instant(std::vector<std::string>& log)
{
    log.push_back("instant");
    co_return;
}

Task Outer(std::vector<std::string>& log)
{
    log.push_back("outer start");
    co_await Inner(log, 1);
    log.push_back("between");
    co_await Instant(log);
    co_await Inner(log, 2);
    log.push_back("outer end");
}

TEST_F(SequenceTest, AwaitingATaskRunsItToItsEndInsideTheSequence)
{
    bool done = false;
    auto handle = Sequences::Start(WaitThenSet([this] { return Outer(log); }, done), nullptr);
    EXPECT_EQ(log, (std::vector<std::string> { "outer start", "inner 1 start" }));
    // Each Inner waits 0.5 s, which is 30 frames, and Instant costs none. `done` is set in frame
    // 60 itself, so returning from a nested task adds no extra frame.
    EXPECT_EQ(FramesUntil(done), 60);
    EXPECT_EQ(log, (std::vector<std::string> { "outer start", "inner 1 start", "inner 1 end", "between", "instant", "inner 2 start", "inner 2 end", "outer end" }));
    EXPECT_FALSE(handle.Running());
}

// The guard fires both when the body ends and when the frame is destroyed while suspended;
// `resumed` tells the two apart.
Task Guarded(bool& destroyed, bool& resumed)
{
    DestroyedFlag guard { &destroyed };
    co_await WaitSeconds(1);
    resumed = true;
}

Task GuardedOuter(bool& outerDestroyed, bool& innerDestroyed, bool& resumed)
{
    DestroyedFlag guard { &outerDestroyed };
    co_await Guarded(innerDestroyed, resumed);
    resumed = true;
}

TEST_F(SequenceTest, StoppingASuspendedSequenceDestroysItsFramesAndNeverResumes)
{
    bool outerDestroyed = false, innerDestroyed = false, resumed = false;
    auto handle = Sequences::Start(GuardedOuter(outerDestroyed, innerDestroyed, resumed), Owner(0));
    Frame();
    // Destruction happens inside Stop and reaches the awaited inner frame as well, so the flags
    // can be read without another frame.
    handle.Stop();
    EXPECT_TRUE(outerDestroyed);
    EXPECT_TRUE(innerDestroyed);
    EXPECT_FALSE(handle.Running());
    // 120 frames are two seconds, well past the one second wait that would have resumed it.
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_FALSE(resumed);
    handle.Stop(); // a second stop is harmless
}

TEST_F(SequenceTest, StopAllStopsOnlyThatOwnersSequences)
{
    bool d0 = false, d1 = false, r0 = false, r1 = false;
    auto a = Sequences::Start(Guarded(d0, r0), Owner(0));
    auto b = Sequences::Start(Guarded(d1, r1), Owner(1));
    EXPECT_EQ(Sequences::RunningCount(Owner(0)), 1u);
    Sequences::StopAll(Owner(0));
    EXPECT_TRUE(d0);
    EXPECT_FALSE(d1);
    EXPECT_FALSE(a.Running());
    EXPECT_TRUE(b.Running());
    // One second lets the other owner's sequence finish, which shows that it was left running and
    // not merely kept in the list.
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_FALSE(r0);
    EXPECT_TRUE(r1);
}

// The handle is taken by reference because a victim may be started after this task. The first wait
// leaves time for the caller to fill it in.
Task Stopper(SequenceHandle& victim, std::vector<std::string>& log)
{
    co_await WaitFrame();
    victim.Stop();
    log.push_back("stopper");
}

TEST_F(SequenceTest, StoppingAnotherFromInsideAStepIsSafeWhicheverRunsFirst)
{
    for (bool victimFirst : { true, false }) {
        log.clear();
        bool destroyed = false, resumed = false;
        SequenceHandle victim;
        SequenceHandle stopper;
        // Both wait one frame: the victim would resume in the same RunFrame.
        if (victimFirst) {
            // The flag is passed as a parameter and not captured: parameters are kept in the
            // coroutine frame, while this lambda object is gone at the end of the statement.
            victim = Sequences::Start([](bool& r) -> Task { co_await WaitFrame(); r = true; }(resumed), nullptr);
            stopper = Sequences::Start(Stopper(victim, log), nullptr);
        } else {
            stopper = Sequences::Start(Stopper(victim, log), nullptr);
            victim = Sequences::Start(Guarded(destroyed, resumed), nullptr);
        }
        Frame();
        EXPECT_EQ(log, (std::vector<std::string> { "stopper" }));
        EXPECT_FALSE(victim.Running());
        // Sequences resume in the order they were started. A victim ahead of the stopper has set
        // its flag by then; one behind it is still suspended and is destroyed.
        EXPECT_EQ(resumed, victimFirst) << "a victim that ran before the stop finished its step";
        if (!victimFirst) {
            EXPECT_TRUE(destroyed);
        }
        Sequences::StopEverything();
    }
}

// StopAll is called here from the sequence's own running step. The frame cannot be freed under
// code that is executing, so the step goes on to its next wait and the frame is destroyed there.
Task SelfStopping(GameObject* owner, std::vector<std::string>& log, bool& destroyed)
{
    DestroyedFlag guard { &destroyed };
    co_await WaitFrame();
    // As a sequence that deactivates its own object does.
    Sequences::StopAll(owner);
    log.push_back("rest of the step");
    co_await WaitFrame();
    log.push_back("never");
}

TEST_F(SequenceTest, ASequenceThatStopsItselfEndsAtItsNextWait)
{
    bool destroyed = false;
    auto handle = Sequences::Start(SelfStopping(Owner(0), log, destroyed), Owner(0));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string> { "rest of the step" }));
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(handle.Running());
    Frame();
    EXPECT_EQ(log.size(), 1u);
}

Task Starter(std::vector<std::string>& log)
{
    co_await WaitFrame();
    log.push_back("starter");
    // Started mid-RunFrame: its first step runs now and it must not resume again this frame.
    Sequences::Start(Logged(log), nullptr);
    log.push_back("starter after start");
}

TEST_F(SequenceTest, SequenceStartedDuringTheFrameRunsItsFirstStepOnceThere)
{
    Sequences::Start(Starter(log), nullptr);
    Frame();
    // Start runs the new task's first step before it returns, so "first" falls between the two
    // starter lines. "second" has to wait for the following frame.
    EXPECT_EQ(log, (std::vector<std::string> { "starter", "first", "starter after start" }));
    Frame();
    EXPECT_EQ(log.back(), "second");
}

TEST_F(SequenceTest, HandleOfAFinishedSequenceStaysDeadWhenItsSlotIsReused)
{
    // Instant ends inside Start, so the handle is already dead when it is returned. Later calls
    // through it must leave the newer sequence alone.
    auto finished = Sequences::Start(Instant(log), nullptr);
    EXPECT_FALSE(finished.Running());
    bool d = false, r = false;
    auto reused = Sequences::Start(Guarded(d, r), nullptr);
    EXPECT_TRUE(reused.Running());
    EXPECT_FALSE(finished.Running());
    finished.Stop(); // must not stop the new one
    EXPECT_TRUE(reused.Running());
    EXPECT_FALSE(SequenceHandle().Running());
    reused.Stop(); // its frame points at this test's locals
}

TEST_F(SequenceTest, TaskIsLazyUntilStarted)
{
    {
        Task task = Logged(log);
        // Moving passes on the only ownership of the coroutine. `moved` then dies unstarted, and
        // the empty log shows that no part of the body ran.
        Task moved = std::move(task);
        EXPECT_FALSE(task.Valid());
        EXPECT_TRUE(moved.Valid());
    }
    EXPECT_TRUE(log.empty());
    // An empty task is accepted without a crash and gives a handle that is not running.
    EXPECT_FALSE(Sequences::Start(Task(), nullptr).Running());
}

} // namespace
