/*
 * Runs small scenes frame by frame and checks who is started, updated, paused, drawn and
 * destroyed, and in which order. Most tests give their objects a behaviour that writes its tag
 * into a shared journal, tick the scene, and compare the journal with the expected lines. The
 * journal is usually cleared just before the frame under test, since the first frame also holds
 * the start lines. The longer tests change objects in the middle of a frame or between frames and
 * check that the starts and updates still come in order. The last ones look at the draw commands,
 * text and the headless loop.
 */
#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/Sequence.h"
#include "support/TestScene.h"
#include "engine/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Writes its tag at each update, and the tag with a suffix such as ".start" or ".pause" for the
// other calls. The suffix lets a test tell these lines from plain updates. The journal is held by
// reference, so it has to outlive the frames the behaviour runs in; the tests declare it before
// the scene.
class Step : public Behaviour {
public:
    Step(std::vector<std::string>& journal, std::string tag, int order = 0)
        : m_journal(journal)
        , m_tag(std::move(tag))
    {
        // Lower orders update first. Steps left at the default 0 tie, and creation order decides
        // between them.
        SetUpdateOrder(order);
    }
    void Start() override { m_journal.push_back(m_tag + ".start"); }
    void Update() override
    {
        // The tag is written before the callback runs, so whatever the callback causes is
        // journalled after it.
        m_journal.push_back(m_tag);
        // Most steps have no callback, and calling an empty std::function throws.
        if (onUpdate)
            onUpdate();
    }
    void OnApplicationPause(bool paused) override { m_journal.push_back(m_tag + (paused ? ".pause" : ".resume")); }
    std::function<void()> onUpdate;

private:
    std::vector<std::string>& m_journal;
    std::string m_tag;
};

TEST(EngineFrame, UpdatesRunInUpdateOrderWithTiesInCreationOrder)
{
    std::vector<std::string> journal;
    TestScene scene;
    GameObject& root = scene.AddRoot("Root");
    root.AddComponent<Step>(journal, "late", 10);
    root.AddComponent<Step>(journal, "first", -5);
    root.AddChild("x").AddComponent<Step>(journal, "tieA");
    root.AddChild("y").AddComponent<Step>(journal, "tieB");
    // This frame takes the start lines, so the next one holds updates alone.
    scene.Tick();
    journal.clear();
    scene.Tick();
    EXPECT_EQ(journal, (std::vector<std::string> { "first", "tieA", "tieB", "late" }));

    // A changed order holds from the next frame.
    root.GetComponent<Step>()->SetUpdateOrder(-10);
    journal.clear();
    scene.Tick();
    // GetComponent gave the first Step added to root, the one tagged "late". Its order went from
    // 10 to -10, so it now passes "first" at -5, while the ties keep their places.
    EXPECT_EQ(journal, (std::vector<std::string> { "late", "first", "tieA", "tieB" }));
}

TEST(EngineFrame, BehaviourAddedDuringUpdateStartsOnTheNextFrame)
{
    std::vector<std::string> journal;
    TestScene scene;
    GameObject& root = scene.AddRoot("Root");
    auto& spawner = root.AddComponent<Step>(journal, "spawner");
    bool spawned = false;
    spawner.onUpdate = [&] {
        // exchange returns the old value, so the child is made in the first update only; otherwise
        // each frame would add another.
        if (!std::exchange(spawned, true))
            root.AddChild("New").AddComponent<Step>(journal, "new");
    };
    scene.Tick();
    EXPECT_EQ(journal, (std::vector<std::string> { "spawner.start", "spawner" }));
    journal.clear();
    scene.Tick();
    EXPECT_EQ(journal, (std::vector<std::string> { "new.start", "spawner", "new" }));
}

// The frame keeps short lists of who starts and who updates; switching objects on
// and off, moving them and destroying them in the middle of a frame reach them
// exactly as a walk over every behaviour would.
TEST(EngineFrame, ObjectsSwitchedOnDuringAFrameStartInOrder)
{
    std::vector<std::string> journal;
    TestScene scene;
    GameObject& root = scene.AddRoot("Root");
    GameObject& early = root.AddChild("Early");
    early.AddComponent<Step>(journal, "early", -5);
    GameObject& late = root.AddChild("Late");
    late.AddComponent<Step>(journal, "late", 5);
    GameObject& byStart = root.AddChild("ByStart");
    byStart.AddComponent<Step>(journal, "byStart", 7);
    GameObject& byStartEarly = root.AddChild("ByStartEarly");
    byStartEarly.AddComponent<Step>(journal, "byStartEarly", -7);
    // Switched off before the first frame, so none of the four has started yet and each still owes
    // its start line.
    for (GameObject* o : { &early, &late, &byStart, &byStartEarly })
        o->SetActive(false);
    // Disabled from the start on an active object: enabling it is all it takes.
    auto& waiting = root.AddChild("Waiting").AddComponent<Step>(journal, "waiting", 3);
    waiting.enabled = false;
    // A behaviour whose Start switches two objects on: the one after it in the
    // order starts in the same frame, the one before it in the next.
    struct Opener : Behaviour {
        // The pointers are filled in after AddComponent. That is early enough, because Start runs
        // within a frame and the object stays off until frame 3.
        std::vector<std::string>* journal;
        GameObject* first;
        GameObject* second;
        void Start() override
        {
            journal->push_back("opener.start");
            first->SetActive(true);
            second->SetActive(true);
        }
    };
    GameObject& openerObject = root.AddChild("Opener");
    openerObject.SetActive(false);
    auto& opener = openerObject.AddComponent<Opener>();
    opener.journal = &journal;
    opener.first = &byStart;
    opener.second = &byStartEarly;
    auto& a = root.AddComponent<Step>(journal, "a");
    int frame = 0;
    // The callback reads the frame counter by reference. The loop below counts with this same
    // variable, so the index into the expected lists is also the frame the callback sees.
    a.onUpdate = [&] {
        if (frame == 1) {
            early.SetActive(true);
            late.SetActive(true);
        } else if (frame == 3) {
            openerObject.SetActive(true);
        } else if (frame == 6) {
            waiting.enabled = true; // after a frame in which nothing started or was switched
        }
    };
    // One list per frame, with the starts ahead of the updates. In frame 4 the opener, at order 0,
    // starts and wakes byStart at 7, which is still to come in that pass, and byStartEarly at -7,
    // whose turn has gone by; the latter starts in frame 5. The opener has no Update, so it leaves
    // only its start line.
    const std::vector<std::vector<std::string>> expected {
        { "a.start", "a" },
        { "a" }, // switched on after the starts: they start next frame
        { "early.start", "late.start", "early", "a", "late" },
        { "early", "a", "late" },
        { "opener.start", "byStart.start", "early", "a", "late", "byStart" },
        { "byStartEarly.start", "byStartEarly", "early", "a", "late", "byStart" },
        { "byStartEarly", "early", "a", "late", "byStart" },
        { "waiting.start", "byStartEarly", "early", "a", "waiting", "late", "byStart" },
    };
    for (frame = 0; frame < static_cast<int>(expected.size()); ++frame) {
        journal.clear();
        scene.Tick();
        EXPECT_EQ(journal, expected[static_cast<std::size_t>(frame)]) << "frame " << frame;
    }
}

// The pass over unstarted behaviours is skipped while none of their objects has
// come on, however many started ones come and go (as pooled copies do every tap).
// Each way a waiting behaviour becomes able to run must still start it the next frame.
TEST(EngineFrame, AWaitingBehaviourStartsWhileStartedOnesComeAndGo)
{
    // Members are initialised in the order they are declared, so the scene must stand before the
    // references to objects made in it.
    struct Scene {
        std::vector<std::string> journal;
        TestScene scene;
        GameObject& root = scene.AddRoot("Root");
        GameObject& pooled = root.AddChild("Pooled");
        GameObject& hidden = root.AddChild("Hidden");
        GameObject& holder = hidden.AddChild("Holder");
        GameObject& other = root.AddChild("Other");
        Scene()
        {
            pooled.AddComponent<Step>(journal, "pooled");
            other.AddComponent<Step>(journal, "other");
            // Holder sits under this object, so a behaviour added to Holder waits although
            // Holder's own flag is on.
            hidden.SetActive(false);
        }
        // Frames in which only a started object goes off and on.
        void Churn()
        {
            for (int i = 0; i < 4; ++i) {
                // Goes off, on, off, on, so four rounds leave the object active, as they found it.
                pooled.SetActive(i % 2 == 1);
                scene.Tick();
            }
        }
    };
    struct Case {
        const char* what;
        void (*wait)(Scene&); // the behaviour "x" is made to wait
        void (*wake)(Scene&);
    };
    const Case cases[] = {
        { "its object comes on", [](Scene& s) { s.holder.AddComponent<Step>(s.journal, "x"); },
            [](Scene& s) { s.hidden.SetActive(true); } },
        { "its object moves under an active one", [](Scene& s) { s.holder.AddComponent<Step>(s.journal, "x"); },
            [](Scene& s) { s.holder.SetParent(s.root); } },
        { "it is added to a started object while that is off",
            [](Scene& s) {
                s.other.SetActive(false);
                s.other.AddComponent<Step>(s.journal, "x");
            },
            [](Scene& s) { s.other.SetActive(true); } },
        { "it is enabled beside a started one while their object is off",
            [](Scene& s) {
                auto& x = s.other.AddComponent<Step>(s.journal, "x");
                // The two halves of waking are split here: x is enabled while its object is off,
                // so enabling alone cannot start it. When the object comes on, y beside it has
                // already started, and x must still be noticed.
                x.enabled = false;
                s.other.AddComponent<Step>(s.journal, "y");
                s.scene.Tick(); // y starts beside x, which waits, disabled
                s.other.SetActive(false);
                s.scene.Tick();
                x.enabled = true;
            },
            [](Scene& s) { s.other.SetActive(true); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        // Starts "pooled" and "other", so from here on only x can be waiting.
        s.scene.Tick();
        c.wait(s);
        // Churning on both sides of a quiet frame covers a wait that began just now as well as one
        // that has lasted a while.
        s.Churn();
        s.scene.Tick();
        s.Churn();
        // The journal has not been cleared since the scene was made, so this covers all the frames
        // so far.
        EXPECT_EQ(std::count(s.journal.begin(), s.journal.end(), "x.start"), 0) << "nothing woke it yet";
        c.wake(s);
        s.journal.clear();
        s.scene.Tick();
        // Exactly one start is asked for: 0 means the wake was missed, 2 that it started twice.
        // Counting leaves out the update lines of the other steps.
        EXPECT_EQ(std::count(s.journal.begin(), s.journal.end(), "x.start"), 1);
    }
}

// Between frames the list of behaviours on active objects is mended from the objects
// switched since, rather than made again: the ones on active objects still update,
// in their order, whatever was switched.
TEST(EngineFrame, BehavioursSwitchedBetweenFramesUpdateInTheirOrder)
{
    struct Scene {
        std::vector<std::string> journal;
        TestScene scene;
        GameObject& a = scene.AddRoot("A");
        GameObject& b = scene.AddRoot("B");
        GameObject& holder = scene.AddRoot("Holder");
        GameObject& c = holder.AddChild("C");
        GameObject& d = holder.AddChild("D");
        Scene()
        {
            // The object's name serves as the tag, so the expected lists read as object names.
            // Holder has no step and never shows up in them.
            for (GameObject* o : { &a, &b, &c, &d })
                o->AddComponent<Step>(journal, o->Name());
            // The start lines are used up here, so later frames show updates only, apart from the
            // behaviour that Remake adds.
            scene.Tick();
        }
        std::vector<std::string> Updating()
        {
            journal.clear();
            scene.Tick();
            return journal;
        }
        // A behaviour added elsewhere: the list is made again next frame.
        void Remake()
        {
            // The added object stays in the scene. It was created last, so "new" ends the expected
            // lists of the cases that call this.
            scene.AddRoot("New").AddComponent<Step>(journal, "new");
            scene.Tick();
            std::erase(journal, "new.start");
            std::erase(journal, "new");
        }
    };
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        void (*change)(Scene&);
        Names updating;
    };
    const Case cases[] = {
        { "the first goes off", [](Scene& s) { s.a.SetActive(false); }, Names { "B", "C", "D" } },
        { "the first goes off and comes back after others went off and on",
            [](Scene& s) {
                // The objects go off over two frames and come back in the order D, A, B. The
                // result must still be A, B, C, D: the order of switching has no say in the order
                // of updating.
                s.a.SetActive(false);
                s.scene.Tick();
                s.b.SetActive(false);
                s.d.SetActive(false);
                s.scene.Tick();
                s.d.SetActive(true);
                s.a.SetActive(true);
                s.b.SetActive(true);
            },
            Names { "A", "B", "C", "D" } },
        { "a parent goes off and on, the first off, in one gap",
            [](Scene& s) {
                // C and D go off and on again with their parent before any frame runs, so they
                // must be neither lost nor listed twice, while A stays out.
                s.holder.SetActive(false);
                s.a.SetActive(false);
                s.holder.SetActive(true);
            },
            Names { "B", "C", "D" } },
        { "one that was off when the list was made comes on",
            [](Scene& s) {
                // The list is made while C is off, so C is not in it and has to be put in between
                // B and D, not at the end.
                s.c.SetActive(false);
                s.Remake();
                s.c.SetActive(true);
            },
            Names { "A", "B", "C", "D", "new" } },
        { "one comes on, then more switches than the log keeps",
            [](Scene& s) {
                s.d.SetActive(false);
                s.Remake();
                s.d.SetActive(true);
                // Twice SwitchLogSize is even, so the last round has an odd i and leaves B on. By
                // then D's own switch lies further back than the log reaches, yet D must still
                // update.
                for (int i = 0; i < 2 * static_cast<int>(GameObject::SwitchLogSize); ++i)
                    s.b.SetActive(i % 2 == 1);
            },
            Names { "A", "B", "C", "D", "new" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        ASSERT_EQ(s.Updating(), (Names { "A", "B", "C", "D" }));
        c.change(s);
        EXPECT_EQ(s.Updating(), c.updating);
        // A second frame without changes shows that the mended list lasts.
        EXPECT_EQ(s.Updating(), c.updating) << "a frame later";
    }
}

TEST(EngineFrame, BehavioursSwitchedOffMovedOrDestroyedDuringAFrame)
{
    std::vector<std::string> journal;
    TestScene scene;
    GameObject& root = scene.AddRoot("Root");
    GameObject& shelf = root.AddChild("Shelf");
    shelf.SetActive(false);
    // Order -1 puts the boss ahead of the others, so what its callback changes takes effect before
    // their turns in the same frame.
    auto& boss = root.AddComponent<Step>(journal, "boss", -1);
    GameObject& hidden = root.AddChild("Hidden");
    hidden.AddComponent<Step>(journal, "hidden");
    auto& disabled = root.AddChild("Disabled").AddComponent<Step>(journal, "disabled");
    GameObject& moved = root.AddChild("Moved");
    moved.AddComponent<Step>(journal, "moved");
    GameObject& doomed = root.AddChild("Doomed");
    doomed.AddComponent<Step>(journal, "doomed");
    // One that keeps the empty Update between them: dropped, the rest keep their order.
    struct Idle : Behaviour {
        std::vector<std::string>* journal;
        void Start() override { journal->push_back("idle.start"); }
    };
    root.AddChild("Idle").AddComponent<Idle>().journal = &journal;
    GameObject& after = root.AddChild("After");
    after.AddComponent<Step>(journal, "after");
    int frame = 0;
    boss.onUpdate = [&] {
        if (frame == 1) {
            hidden.SetActive(false);
            disabled.enabled = false;
            // The shelf is inactive, so moving the object under it stops its updates without
            // touching its own flag.
            moved.SetParent(shelf);
            GameObject::Destroy(&doomed);
        } else if (frame == 3) {
            // All three come back before their turns, so they update in this very frame, in their
            // old order and without a second start line.
            hidden.SetActive(true);
            disabled.enabled = true;
            moved.SetParent(root);
        }
    };
    const std::vector<std::vector<std::string>> expected {
        { "boss.start", "hidden.start", "disabled.start", "moved.start", "doomed.start", "idle.start", "after.start", "boss", "hidden",
            "disabled", "moved", "doomed", "after" },
        { "boss", "doomed", "after" }, // queued for destruction: it goes at the end of the frame
        { "boss", "after" },
        { "boss", "hidden", "disabled", "moved", "after" },
        { "boss", "hidden", "disabled", "moved", "after" },
    };
    for (frame = 0; frame < static_cast<int>(expected.size()); ++frame) {
        journal.clear();
        scene.Tick();
        EXPECT_EQ(journal, expected[static_cast<std::size_t>(frame)]) << "frame " << frame;
    }
    EXPECT_EQ(root.Find("Doomed"), nullptr);
}

// Never returns by itself; it runs until its sequence is stopped. The wait comes before the line
// is written, so each line belongs to a frame that resumed it.
Task Mark(std::vector<std::string>& journal)
{
    for (;;) {
        co_await WaitFrame();
        journal.push_back("sequence");
    }
}

TEST(EngineFrame, TheFrameRunsInItsFixedOrder)
{
    std::vector<std::string> journal;
    TestScene scene;
    GameObject& root = scene.AddRoot("Root");
    root.AddComponent<Step>(journal, "update");
    (void)root.StartSequence(Mark(journal));
    // Late steps belong to the engine and not to an object; they run after the sequences and
    // before queued objects are destroyed.
    scene.engine().AddLateStep([&] { journal.push_back("late"); });
    GameObject& doomed = root.AddChild("Doomed");
    struct Goner : Behaviour {
        std::vector<std::string>* journal;
        void OnDestroy() override { journal->push_back("destroy"); }
    };
    doomed.AddComponent<Goner>().journal = &journal;
    // Gets the start line out of the way, so the next frame shows one full round.
    scene.Tick();
    journal.clear();
    // Queued before the frame begins, yet its line comes last: destruction is the frame's closing
    // step.
    GameObject::Destroy(&doomed);
    scene.Tick();
    EXPECT_EQ(journal, (std::vector<std::string> { "update", "sequence", "late", "destroy" }));
}

TEST(EngineFrame, RemovedLateStepStopsRunning)
{
    TestScene scene;
    int runs = 0;
    int id = scene.engine().AddLateStep([&] { ++runs; });
    // Two frames with the step and two after its removal: the count must stay at 2, where a step
    // still running would give 4.
    scene.Tick(2);
    scene.engine().RemoveLateStep(id);
    scene.Tick(2);
    EXPECT_EQ(runs, 2);
}

TEST(EngineFrame, PauseResumeAndQuitReachEveryBehaviourOnce)
{
    std::vector<std::string> journal;
    TestScene scene;
    GameObject& root = scene.AddRoot("Root");
    root.AddComponent<Step>(journal, "a");
    GameObject& off = root.AddChild("Off");
    off.AddComponent<Step>(journal, "b");
    off.SetActive(false); // woken, then hidden: still told
    scene.Tick();
    journal.clear();

    // Events are only queued here; the next Tick delivers them. Both pauses therefore arrive in
    // the same frame.
    auto send = [&](InputEvent::Type type) { scene.engine().QueueEvent({ type }); };
    send(InputEvent::Type::Pause);
    send(InputEvent::Type::Pause); // a repeat is not news
    scene.Tick();
    EXPECT_TRUE(Application::isPaused());
    send(InputEvent::Type::Resume);
    scene.Tick();
    EXPECT_FALSE(Application::isPaused());
    send(InputEvent::Type::Quit);
    scene.Tick();
    EXPECT_TRUE(scene.engine().quitRequested());
    // Keeps the lines with a dot, which leaves out the plain update lines of "a". A start line has
    // a dot too, which is why the journal was cleared after the first frame.
    std::vector<std::string> told;
    for (auto& line : journal)
        if (line.find('.') != std::string::npos)
            told.push_back(line);
    // The last pair comes from quitting: a game that is running is told to pause on its way out.
    // The two pause events at the start give one line per behaviour.
    EXPECT_EQ(told, (std::vector<std::string> { "a.pause", "b.pause", "a.resume", "b.resume", "a.pause", "b.pause" }));
}

TEST(EngineFrame, DrawListFollowsTheActiveTreeWithInheritedAlpha)
{
    TestScene scene;
    GameObject& root = scene.AddRoot("Root");
    root.AddComponent<Image>(Color { 255, 0, 0, 200 });
    root.SetAlpha(0.5f);
    GameObject& label = root.AddChild("Label");
    label.AddComponent<Text>("hello");
    label.SetAlpha(0.5f);
    GameObject& hidden = root.AddChild("Hidden");
    hidden.AddComponent<Text>("hidden");
    hidden.SetActive(false);
    GameObject& faded = root.AddChild("Faded");
    faded.AddComponent<Text>("faded");
    faded.SetAlpha(0);
    root.AddChild("Top").AddComponent<Image>("🍔");

    const auto& commands = scene.Draw();
    // Root, Label and Top each give one command. The inactive object and the one with alpha 0 give
    // none.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Rect);
    // The image's own alpha of 200 times the object's 0.5.
    EXPECT_EQ(commands[0].color.a, 100);
    EXPECT_EQ(commands[1].text, "hello");
    // The exact product is 63.75, so alpha is rounded and not cut off.
    EXPECT_EQ(commands[1].color.a, 64); // 255 x 0.5 x 0.5
    EXPECT_EQ(commands[2].kind, DrawCommand::Kind::Emoji);
    EXPECT_EQ(commands[2].text, "🍔");
}

// A frame with more commands than the list keeps room for is drawn whole and in
// order, and so is the next one, with fewer.
TEST(EngineFrame, AFrameOfManyCommandsIsDrawnWhole)
{
    TestScene scene;
    GameObject& root = scene.AddRoot("Root");
    constexpr int Pictures = 2500;
    for (int i = 0; i < Pictures; ++i) {
        GameObject& box = root.AddChild("Box");
        box.Rect().anchoredPosition = { static_cast<float>(i % 100), static_cast<float>(i / 100) };
        // The colour carries the picture's number. Picture 2499 gets red 195 and green 9, and 195
        // + 256 x 9 gives 2499 again in the check below.
        box.AddComponent<Image>(Color { static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 256), 0, 255 });
        if (i % 10 == 0)
            box.AddComponent<Text>("n");
    }
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        const auto& commands = scene.Draw();
        // Every tenth box has a label, so the first frame has 2500 + 250 = 2750 commands. The
        // labels are then disabled and the second frame has 2500.
        const int expected = frame == 0 ? Pictures + Pictures / 10 : Pictures;
        ASSERT_EQ(commands.size(), static_cast<std::size_t>(expected));
        int picture = 0;
        for (const DrawCommand& command : commands) {
            // Labels carry no number, so they are passed over without moving the picture count on.
            if (command.kind == DrawCommand::Kind::Text)
                continue;
            ASSERT_EQ(command.color.r + 256 * command.color.g, picture) << "in drawing order";
            EXPECT_FLOAT_EQ(command.rect.x, 540 - 50 + static_cast<float>(picture % 100));
            ++picture;
        }
        EXPECT_EQ(picture, Pictures);
        // Next frame: the labels are hidden.
        for (int i = 0; i < Pictures; i += 10)
            root.Child(i).GetComponent<Text>()->enabled = false;
    }
}

TEST(EngineFrame, TextSetToTheSameValueKeepsItsBuffer)
{
    Text text("12 K");
    const char* before = text.text().data();
    text.SetText(std::string("12 K"));
    EXPECT_EQ(text.text().data(), before);
    text.SetText("13 K");
    EXPECT_EQ(text.text(), "13 K");
}

TEST(EngineFrame, RunHeadlessStopsAtQuit)
{
    TestScene scene;
    int frames = 0;
    scene.engine().AddLateStep([&] {
        // The count is raised before it is compared, so the third frame asks to quit, from inside
        // a late step. A count still at 3 afterwards shows that no further frame ran.
        if (++frames == 3)
            Application::Quit();
    });
    scene.engine().RunHeadless(nullptr, 100);
    EXPECT_EQ(frames, 3);
}

} // namespace
} // namespace engine
