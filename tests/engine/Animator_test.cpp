#include "engine/Animator.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float Frame = 1.0f / 60;

TEST(AnimationClipTest, SamplesKeysWithTheirEases)
{
    AnimationClip clip("c");
    clip.Key(AnimatedProperty::Alpha, 0, 0).Key(AnimatedProperty::Alpha, 1, 1);
    clip.Key(AnimatedProperty::ScaleX, 0, 0).Key(AnimatedProperty::ScaleX, 1, 1, Ease::InOut);
    clip.Key(AnimatedProperty::ScaleY, 0, 0).Key(AnimatedProperty::ScaleY, 1, 1, Ease::Out);
    clip.Key(AnimatedProperty::Rotation, 0.5f, 10).Key(AnimatedProperty::Rotation, 1, 20, Ease::Step);
    // Added out of order; an instant jump is two keys at one time.
    clip.Key(AnimatedProperty::PositionX, 1, 5).Key(AnimatedProperty::PositionX, 0, 3).Key(AnimatedProperty::PositionX, 1, 9);
    clip.SetActive(0.2f, false).SetActive(0, true);
    struct Case {
        AnimatedProperty property;
        float time, expected;
    };
    const Case cases[] = {
        { AnimatedProperty::Alpha, -1, 0 },
        { AnimatedProperty::Alpha, 0.25f, 0.25f },
        { AnimatedProperty::Alpha, 2, 1 },
        { AnimatedProperty::ScaleX, 0.25f, 0.15625f },
        { AnimatedProperty::ScaleX, 0.5f, 0.5f },
        { AnimatedProperty::ScaleY, 0.5f, 0.75f },
        { AnimatedProperty::Rotation, 0, 10 },
        { AnimatedProperty::Rotation, 0.99f, 10 },
        { AnimatedProperty::Rotation, 1, 20 },
        { AnimatedProperty::PositionX, 0.5f, 4 },
        { AnimatedProperty::PositionX, 1, 9 },
        { AnimatedProperty::Active, 0.1f, 1 },
        { AnimatedProperty::Active, 0.2f, 0 },
    };
    for (const auto& c : cases) {
        const auto* track = clip.FindTrack(c.property);
        ASSERT_NE(track, nullptr);
        EXPECT_NEAR(AnimationClip::Sample(*track, c.time), c.expected, 1e-5f)
            << "property " << static_cast<int>(c.property) << " at " << c.time;
    }
    EXPECT_FLOAT_EQ(clip.duration, 1);
}

TEST(AnimationClipTest, BadTimesAreLoggedAndLeftOut)
{
    Debug::SetEcho(false);
    Debug::ClearCapture();
    AnimationClip clip("Broken");
    clip.Fade(-1, 0, 0.5f, 1).AddEvent(std::numeric_limits<float>::quiet_NaN(), "Never");
    EXPECT_EQ(clip.FindTrack(AnimatedProperty::Alpha)->keys.size(), 1u);
    EXPECT_TRUE(clip.Events().empty());
    EXPECT_EQ(Debug::Captured().size(), 2u);
    EXPECT_FLOAT_EQ(clip.duration, 0.5f);
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Debug::SetEcho(false);
        Debug::ClearCapture();
    }
    void Run(float seconds, float dt = Frame)
    {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            engine.Tick(dt);
    }
    Engine engine;
    GameObject& panel = engine.AddRoot("Panel");
    Animator& animator = panel.AddComponent<Animator>();
    std::vector<std::string> log;
};

// The scene's usual panel: hidden, pops in on "Show", then tells the game.
void BuildPanel(Animator& animator, std::vector<std::string>& log)
{
    animator.AddState("Idle", AnimationClip("Idle"));
    AnimationClip show("Show");
    show.Scale(0, { 0, 0 }, 0.3f, { 1, 1 })
        .AddEvent(0.1f, "Early", [&log] { log.push_back("Early"); })
        .AddEvent(0.5f, "ShowBoss", [&log] { log.push_back("ShowBoss"); });
    animator.AddState("Show", std::move(show));
    animator.AddTransition("Show").OnTrigger("Show");
}

TEST_F(AnimatorTest, PanelScalesInAndFiresItsEventOnce)
{
    BuildPanel(animator, log);
    engine.Tick(Frame);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.SetTrigger("Show");
    engine.Tick(0.15f);
    EXPECT_EQ(animator.CurrentStateName(), "Show");
    EXPECT_FALSE(animator.GetTrigger("Show")) << "the transition uses the trigger up";
    EXPECT_NEAR(panel.Rect().animation.scale.x, 0.5f, 1e-4f);
    EXPECT_EQ(log, (std::vector<std::string> { "Early" }));
    Run(1);
    EXPECT_EQ(log, (std::vector<std::string> { "Early", "ShowBoss" }));
    EXPECT_FLOAT_EQ(panel.Rect().animation.scale.y, 1);
}

TEST_F(AnimatorTest, LongFrameFiresEveryCrossedEventInOrder)
{
    BuildPanel(animator, log);
    animator.SetTrigger("Show");
    engine.Tick(5);
    EXPECT_EQ(log, (std::vector<std::string> { "Early", "ShowBoss" }));
    engine.Tick(5);
    EXPECT_EQ(log.size(), 2u);
}

// Frames of 1/60 s add up to a hair under the clip's length, which is already
// enough for the exit; an event at the very end must still fire, once.
TEST_F(AnimatorTest, EventAtTheEndFiresBeforeAnExitTimeTransition)
{
    animator.AddState("Idle", AnimationClip("Idle"));
    for (float length : { 2.5f, 1.6f, 0.35f }) {
        log.clear();
        AnimationClip fail("Fail" + std::to_string(length));
        fail.duration = length;
        fail.AddEvent(length, "End", [this] { log.push_back("End"); });
        animator.AddState(fail.name, fail);
        animator.AddTransition(fail.name).OnTrigger(fail.name);
        animator.AddTransition(fail.name, "Idle").AtExitTime();
        animator.SetTrigger(fail.name);
        Run(length + 1);
        EXPECT_EQ(animator.CurrentStateName(), "Idle") << length;
        EXPECT_EQ(log, (std::vector<std::string> { "End" })) << length;
    }
}

TEST_F(AnimatorTest, LoopFiresItsEventsOncePerPass)
{
    AnimationClip pulse("Pulse", true);
    pulse.duration = 1;
    pulse.AddEvent(0, "Start", [this] { log.push_back("Start"); });
    pulse.AddEvent(0.5f, "Half", [this] { log.push_back("Half"); });
    animator.AddState("Pulse", std::move(pulse));
    engine.Tick(0.25f);
    EXPECT_EQ(log, (std::vector<std::string> { "Start" }));
    engine.Tick(2.5f); // from 0.25 to 2.75: Half, Start, Half, Start, Half
    EXPECT_EQ(log, (std::vector<std::string> { "Start", "Half", "Start", "Half", "Start", "Half" }));
    EXPECT_NEAR(animator.CurrentStateTime(), 0.75f, 1e-4f);
}

TEST_F(AnimatorTest, TransitionsFollowTheirConditions)
{
    animator.AddState("Idle", AnimationClip("Idle"));
    animator.AddState("Hit", AnimationClip("Hit").Scale(0, { 1.2f, 1.2f }, 0.2f, { 1, 1 }));
    animator.AddState("Sad", AnimationClip("Sad", true).Rotate(0, 0, 1, 10));
    animator.AddState("Gone", AnimationClip("Gone"));
    animator.AddTransition("Hit").OnTrigger("Hit"); // any state, restarts itself
    animator.AddTransition("Hit", "Idle").AtExitTime();
    animator.AddTransition("Sad").OnBool("Sad", true); // any state, never restarts itself
    animator.AddTransition("Sad", "Idle").OnBool("Sad", false);
    animator.AddTransition("Idle", "Gone").OnTrigger("Leave"); // only from Idle

    animator.SetTrigger("Leave");
    animator.SetTrigger("Hit");
    engine.Tick(Frame);
    EXPECT_EQ(animator.CurrentStateName(), "Hit");
    EXPECT_TRUE(animator.GetTrigger("Leave")) << "not taken from Hit, so it stays set";
    engine.Tick(0.1f);
    animator.SetTrigger("Hit");
    engine.Tick(Frame);
    EXPECT_EQ(animator.CurrentStateName(), "Hit");
    EXPECT_NEAR(animator.CurrentStateTime(), Frame, 1e-5f) << "the trigger restarted the state";
    Run(0.3f);
    // Hit ended, back to Idle, where the waiting Leave trigger took it on.
    EXPECT_EQ(animator.CurrentStateName(), "Gone");
    EXPECT_FALSE(animator.GetTrigger("Leave"));

    animator.SetBool("Sad", true);
    Run(0.5f);
    EXPECT_EQ(animator.CurrentStateName(), "Sad");
    EXPECT_NEAR(animator.CurrentStateTime(), 0.5f, 1e-3f) << "a bool from any state does not restart its own state";
    animator.SetBool("Sad", false);
    engine.Tick(Frame);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_FALSE(animator.GetBool("Sad"));
}

// A search that took nothing is not made again until something changes; what can
// still change by itself (an exit time) and what the scene adds later must show.
TEST_F(AnimatorTest, QuietFramesStillReachExitTimesAndLaterConditions)
{
    animator.AddState("Breathe", AnimationClip("Breathe", true).Scale(0, { 1, 1 }, 0.5f, { 1.1f, 1.1f }));
    animator.AddState("Done", AnimationClip("Done"));
    animator.AddState("Late", AnimationClip("Late"));
    animator.AddTransition("Breathe", "Done").OnBool("Full", true);
    animator.AddTransition("Breathe", "Done").AtExitTime(3);
    Run(1.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Breathe") << "a second of quiet frames";
    Run(0.55f);
    EXPECT_EQ(animator.CurrentStateName(), "Done") << "three passes of the loop";

    // A condition given to a transition once frames have run is looked at.
    Animator::Transition& late = animator.AddTransition("Done", "Late");
    Run(0.5f);
    EXPECT_EQ(animator.CurrentStateName(), "Done") << "nothing to wait for: never taken";
    late.OnTrigger("Go");
    Run(0.5f);
    EXPECT_EQ(animator.CurrentStateName(), "Done");
    animator.SetTrigger("Go");
    engine.Tick(Frame);
    EXPECT_EQ(animator.CurrentStateName(), "Late");
}

// A clip sampled frame after frame starts from the segment it found last time; a
// restart, or a state with another clip, must not be read from the old segment.
TEST_F(AnimatorTest, RestartedAndChangedClipsSampleFromTheirStart)
{
    animator.AddState("Pulse", AnimationClip("Pulse").Fade(0, 0, 0.5f, 1).Key(AnimatedProperty::Alpha, 1, 0.5f));
    animator.AddState("Short", AnimationClip("Short").Fade(0, 0.2f, 0.3f, 0.8f));
    animator.AddTransition("Pulse").OnTrigger("Pulse"); // may restart its own state
    animator.AddTransition("Short").OnTrigger("Short");
    engine.Tick(0.75f);
    EXPECT_NEAR(panel.alpha(), 0.75f, 1e-4f) << "the second segment";
    animator.SetTrigger("Pulse");
    engine.Tick(0.25f);
    EXPECT_NEAR(panel.alpha(), 0.5f, 1e-4f) << "restarted: the first segment again";
    engine.Tick(0.5f);
    animator.SetTrigger("Short");
    engine.Tick(0.15f);
    EXPECT_NEAR(panel.alpha(), 0.5f, 1e-4f) << "another clip, halfway";
    engine.Tick(1);
    EXPECT_NEAR(panel.alpha(), 0.8f, 1e-4f) << "held at its end";
}

// A looping state whose tracks hold one value is not sampled again each frame; what
// it writes still goes over what the game set, and a layer's weight still counts.
TEST_F(AnimatorTest, HeldValuesAreStillWrittenEveryFrame)
{
    int beats = 0;
    animator.AddState("Held", AnimationClip("Held", true).Fade(0, 0.4f, 0.5f, 0.4f).AddEvent(0.25f, "Beat", [&] { ++beats; }));
    int overlay = animator.AddLayer("Overlay", 0);
    animator.AddState("Lift", AnimationClip("Lift", true).Move(0, { 0, 40 }, 0.5f, { 0, 40 }), overlay);
    Run(1);
    EXPECT_EQ(beats, 2);
    EXPECT_NEAR(panel.alpha(), 0.4f, 1e-5f);
    panel.SetAlpha(1);
    engine.Tick(Frame);
    EXPECT_NEAR(panel.alpha(), 0.4f, 1e-5f) << "written over the game's value";
    animator.SetLayerWeight(overlay, 0.5f);
    engine.Tick(Frame);
    EXPECT_NEAR(panel.Rect().animation.position.y, 20, 1e-3f);
}

// An animator whose clips have all ended settles, and still writes its values every
// frame, over what the game set, following a layer's weight set meanwhile.
TEST_F(AnimatorTest, SettledAnimatorStillWritesAndFollowsLayerWeights)
{
    animator.AddState("Faded", AnimationClip("Faded").Fade(0, 1, 0.2f, 0.4f));
    int overlay = animator.AddLayer("Overlay", 1);
    animator.AddState("Lifted", AnimationClip("Lifted").Move(0, { 0, 0 }, 0.2f, { 0, 40 }), overlay);
    Run(1);
    EXPECT_NEAR(panel.alpha(), 0.4f, 1e-5f);
    EXPECT_NEAR(panel.Rect().animation.position.y, 40, 1e-3f);
    panel.SetAlpha(1);
    panel.Rect().animation.position.y = 5;
    engine.Tick(Frame);
    EXPECT_NEAR(panel.alpha(), 0.4f, 1e-5f) << "written over the game's value";
    EXPECT_NEAR(panel.Rect().animation.position.y, 40, 1e-3f);
    animator.SetLayerWeight(overlay, 0.5f);
    engine.Tick(Frame);
    EXPECT_NEAR(panel.Rect().animation.position.y, 20, 1e-3f);
    animator.SetLayerWeight(overlay, 0);
    engine.Tick(Frame);
    EXPECT_EQ(panel.Rect().animation.position.y, 0.0f);
}

// A held loop (one value, no events) settles too, but its time still counts: an
// exit time added later is reached after the passes it made while settled.
TEST_F(AnimatorTest, SettledHeldLoopKeepsCountingItsPasses)
{
    animator.AddState("Held", AnimationClip("Held", true).Fade(0, 0.5f, 0.5f, 0.5f));
    animator.AddState("Next", AnimationClip("Next"));
    Run(1.2f);
    EXPECT_NEAR(animator.CurrentStateTime(), 0.2f, 1e-3f);
    animator.AddTransition("Held", "Next").AtExitTime(3);
    Run(0.25f);
    EXPECT_EQ(animator.CurrentStateName(), "Held");
    Run(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Next") << "three passes of the loop";
}

// Exit times of several transitions: the earliest is reached first, whichever is
// listed first, and one from any state that would only restart its own state waits.
TEST_F(AnimatorTest, EarliestExitTimeIsTakenOnQuietFrames)
{
    animator.AddState("Wait", AnimationClip("Wait", true).Scale(0, { 1, 1 }, 0.5f, { 2, 2 }));
    animator.AddState("Late", AnimationClip("Late"));
    AnimationClip early("Early", true);
    early.duration = 10;
    animator.AddState("Early", std::move(early));
    animator.AddTransition("Wait").AtExitTime(0.5f); // from Wait itself: never
    animator.AddTransition("Wait", "Late").AtExitTime(4);
    animator.AddTransition("Wait", "Early").AtExitTime(2.5f);
    Run(1.2f);
    EXPECT_EQ(animator.CurrentStateName(), "Wait");
    Run(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Early") << "two and a half passes of the loop";
    Run(4.9f);
    EXPECT_EQ(animator.CurrentStateName(), "Early");
    Run(0.2f);
    EXPECT_EQ(animator.CurrentStateName(), "Wait") << "half of Early's pass";
}

// The walk over animators keeps a list of the ones on active objects; switching a
// parent, moving an object under a hidden one or adding an animator mid-game count.
TEST_F(AnimatorTest, AnimatorsFollowTheirObjectsOnAndOff)
{
    GameObject& holder = engine.AddRoot("Holder");
    GameObject& shelf = engine.AddRoot("Shelf");
    shelf.SetActive(false);
    GameObject& child = holder.AddChild("Child");
    auto fadeIn = [](Animator& a) { a.AddState("Fade", AnimationClip("Fade").Fade(0, 0, 1, 1)); };
    fadeIn(child.AddComponent<Animator>());
    engine.Tick(0.1f);
    holder.SetActive(false);
    engine.Tick(0.1f);
    holder.SetActive(true);
    child.SetParent(shelf);
    engine.Tick(0.1f);
    EXPECT_NEAR(child.alpha(), 0.1f, 1e-5f) << "hidden by its parent, then under a hidden one";
    child.SetParent(holder);
    GameObject& late = holder.AddChild("Late");
    fadeIn(late.AddComponent<Animator>());
    engine.Tick(0.1f);
    EXPECT_NEAR(child.alpha(), 0.2f, 1e-5f);
    EXPECT_NEAR(late.alpha(), 0.1f, 1e-5f) << "made in the middle of play";

    // An event that shows another animator's object: it runs from that frame or the next.
    GameObject& hidden = holder.AddChild("Hidden");
    fadeIn(hidden.AddComponent<Animator>());
    hidden.SetActive(false);
    animator.AddState("Reveal", AnimationClip("Reveal").AddEvent(0.05f, "Show", [&] { hidden.SetActive(true); }));
    Run(0.1f);
    EXPECT_TRUE(hidden.ActiveSelf());
    const float shown = hidden.alpha();
    engine.Tick(0.1f);
    EXPECT_NEAR(hidden.alpha() - shown, 0.1f, 1e-5f);
}

struct Idle : Behaviour { };

// Between frames the list of animators on active objects is mended from the objects
// switched since, rather than made again: whatever was switched, the ones on active
// objects still step, in the order of a frame before the switches.
TEST(AnimatorWalk, AnimatorsSwitchedBetweenFramesStepInTheirOrder)
{
    struct Scene {
        Engine& engine;
        std::vector<std::string>& log;
        GameObject& a = engine.AddRoot("A");
        GameObject& b = engine.AddRoot("B");
        GameObject& holder = engine.AddRoot("Holder");
        GameObject& c = holder.AddChild("C");
        GameObject& d = holder.AddChild("D");
        std::vector<Animator*> animators;
        explicit Scene(Engine& e, std::vector<std::string>& l)
            : engine(e)
            , log(l)
        {
            for (GameObject* o : { &a, &b, &c, &d }) {
                Animator& animator = o->AddComponent<Animator>();
                animator.AddState("Wait", AnimationClip("Wait"));
                const std::string name = o->Name();
                animator.AddState("Go", AnimationClip("Go").AddEvent(0, "Log", [this, name] { log.push_back(name); }));
                animator.AddTransition("Go").OnTrigger("Go");
                animators.push_back(&animator);
            }
        }
        // Which animators step, in their order, in a frame where all are told to go.
        std::vector<std::string> Stepping()
        {
            log.clear();
            for (Animator* animator : animators)
                animator->SetTrigger("Go");
            engine.Tick(Frame);
            for (Animator* animator : animators)
                animator->ResetTrigger("Go");
            return log;
        }
    };
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        void (*change)(Scene&);
        Names off;
    };
    const Case cases[] = {
        { "the first goes off", [](Scene& s) { s.a.SetActive(false); }, Names { "A" } },
        { "the first goes off and comes back after the others went off and on",
            [](Scene& s) {
                s.a.SetActive(false);
                s.engine.Tick(Frame);
                s.b.SetActive(false);
                s.d.SetActive(false);
                s.engine.Tick(Frame);
                s.d.SetActive(true);
                s.a.SetActive(true);
                s.b.SetActive(true);
            },
            Names {} },
        { "a parent goes off", [](Scene& s) { s.holder.SetActive(false); }, Names { "C", "D" } },
        { "a parent goes off and on, the first off, in one gap",
            [](Scene& s) {
                s.holder.SetActive(false);
                s.a.SetActive(false);
                s.holder.SetActive(true);
            },
            Names { "A" } },
        { "one that was off when the list was made comes on",
            [](Scene& s) {
                s.c.SetActive(false);
                s.engine.AddRoot("New").AddComponent<Animator>(); // a new animator: the list is made again
                s.engine.Tick(Frame);
                s.c.SetActive(true);
            },
            Names {} },
        { "one comes on, then more switches than the log keeps",
            [](Scene& s) {
                s.d.SetActive(false);
                s.engine.AddRoot("New").AddComponent<Animator>();
                s.engine.Tick(Frame);
                s.d.SetActive(true);
                for (int i = 0; i < 2 * static_cast<int>(GameObject::SwitchLogSize); ++i)
                    s.b.SetActive(i % 2 == 1);
            },
            Names {} },
        { "an object with no animator is switched after the animators and destroyed",
            [](Scene& s) {
                GameObject& other = s.engine.AddRoot("Other");
                other.AddComponent<Idle>(); // counted, like every object with a behaviour
                s.engine.Tick(Frame);
                s.b.SetActive(false);
                const int late = s.engine.AddLateStep([&other] {
                    other.SetActive(false);
                    GameObject::Destroy(&other);
                });
                s.engine.Tick(Frame); // b's switch is mended; other is gone at the end of the frame
                s.engine.RemoveLateStep(late);
                s.b.SetActive(true);
            },
            Names {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        std::vector<std::string> journal;
        Scene s(engine, journal);
        Names stepping = s.Stepping();
        ASSERT_EQ(stepping.size(), 4u);
        std::erase_if(stepping, [&](const std::string& name) { return std::find(c.off.begin(), c.off.end(), name) != c.off.end(); });
        c.change(s);
        EXPECT_EQ(s.Stepping(), stepping);
        EXPECT_EQ(s.Stepping(), stepping) << "a frame later";
    }
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingOne)
{
    BuildPanel(animator, log);
    animator.SetTrigger("Show");
    animator.ResetTrigger("Show");
    Run(1);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_TRUE(animator.WasTriggered("Show")) << "the log keeps what was received";
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTheGameIsPaused)
{
    GameObject& other = engine.AddRoot("Other");
    Animator& scaled = other.AddComponent<Animator>();
    for (Animator* a : { &animator, &scaled })
        a->AddState("Fade", AnimationClip("Fade").Fade(0, 0, 1, 1));
    animator.updateUnscaled = true;
    Time::SetTimeScale(0);
    Run(0.5f);
    EXPECT_NEAR(panel.alpha(), 0.5f, 1e-3f);
    EXPECT_EQ(other.alpha(), 0.0f);
}

TEST_F(AnimatorTest, TracksWriteDefaultsAndLayersBlendByWeight)
{
    animator.AddState("Faded", AnimationClip("Faded").Fade(0, 0.2f, 1, 0.2f).Move(0, { 0, 0 }, 1, { 100, 0 }));
    animator.AddState("Plain", AnimationClip("Plain"));
    animator.AddTransition("Plain").OnTrigger("Plain");
    int overlay = animator.AddLayer("Overlay", 0);
    animator.AddState("Lifted", AnimationClip("Lifted").Move(0, { 0, 40 }, 1, { 0, 40 }), overlay);

    engine.Tick(0.5f);
    EXPECT_NEAR(panel.alpha(), 0.2f, 1e-5f);
    EXPECT_NEAR(panel.Rect().animation.position.x, 50, 1e-3f);
    EXPECT_NEAR(panel.Rect().animation.position.y, 0, 1e-3f) << "a layer of weight 0 adds nothing";
    animator.SetLayerWeight(overlay, 0.5f);
    engine.Tick(Frame);
    EXPECT_NEAR(panel.Rect().animation.position.y, 20, 1e-3f);
    animator.SetLayerWeight(overlay, 0);
    // A state whose clip has no alpha or position track puts back the layout values.
    animator.SetTrigger("Plain");
    engine.Tick(Frame);
    EXPECT_EQ(panel.alpha(), 1.0f);
    EXPECT_EQ(panel.Rect().animation.position.x, 0.0f);
    // Nothing animates scale, so the animator leaves it to the game.
    panel.Rect().animation.scale = { 2, 2 };
    engine.Tick(Frame);
    EXPECT_EQ(panel.Rect().animation.scale.x, 2.0f);
}

TEST_F(AnimatorTest, ClipCanHideItsObject)
{
    animator.AddState("Hide", AnimationClip("Hide").Fade(0, 1, 0.2f, 0).SetActive(0.2f, false));
    Run(0.1f);
    EXPECT_TRUE(panel.ActiveSelf());
    Run(0.2f);
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(AnimatorTest, EventsWithoutCallbackUseBindingsOrWarn)
{
    animator.AddState("A", AnimationClip("A").AddEvent(0, "Bound").AddEvent(0.1f, "Loose"));
    animator.BindEvent("Bound", [this] { log.push_back("Bound"); });
    Run(0.5f);
    EXPECT_EQ(log, (std::vector<std::string> { "Bound" }));
    EXPECT_TRUE(Debug::Contains("Animator on 'Panel': event 'Loose' has no receiver"));
}

TEST_F(AnimatorTest, InactiveOrDisabledAnimatorsStandStill)
{
    animator.AddState("Fade", AnimationClip("Fade").Fade(0, 0, 1, 1));
    engine.Tick(0.1f);
    panel.SetActive(false);
    Run(0.5f);
    panel.SetActive(true);
    animator.enabled = false;
    Run(0.5f);
    animator.enabled = true;
    engine.Tick(0.1f);
    EXPECT_NEAR(panel.alpha(), 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, TriggerLogKeepsTheLatestTriggers)
{
    for (int i = 0; i < 40; ++i)
        animator.SetTrigger("T" + std::to_string(i));
    auto recent = animator.RecentTriggers();
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent.back(), "T39");
    EXPECT_TRUE(animator.WasTriggered("T39"));
    EXPECT_FALSE(animator.WasTriggered("T0"));
    animator.ClearRecentTriggers();
    EXPECT_FALSE(animator.WasTriggered("T39"));
    EXPECT_TRUE(animator.RecentTriggers().empty());
}

TEST_F(AnimatorTest, CopiesAnimateOnTheirOwnAndDestroyedOnesAreDropped)
{
    BuildPanel(animator, log);
    GameObject& parent = engine.AddRoot("Pool");
    GameObject& copy = GameObject::Instantiate(panel, parent);
    Animator* copied = copy.GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    copied->SetTrigger("Show");
    Run(1);
    EXPECT_EQ(copied->CurrentStateName(), "Show");
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(log, (std::vector<std::string> { "Early", "ShowBoss" }));
    GameObject::Destroy(&copy);
    engine.Tick(Frame);
    animator.SetTrigger("Show");
    Run(1); // steps the survivor; the destroyed copy is gone from the list
    EXPECT_EQ(log.size(), 4u);
}

} // namespace
