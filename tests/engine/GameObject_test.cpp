/*
 * Exercises the tree of game objects: finding, ordering, moving, switching on and off, copying and
 * destroying. Small behaviours record the calls they get, in a journal or a counter, so a test can
 * tell which calls came at once and which waited for a frame. Switching an object on wakes its
 * behaviours straight away, while starts, updates and queued destruction happen inside Tick. The
 * sequence tests use a coroutine that counts frames and check that it stops with its object.
 */
#include "engine/Debug.h"
#include "engine/Image.h"
#include "engine/Sequence.h"
#include "support/TestScene.h"
#include "engine/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Writes what happens to it into a shared journal.
class Probe : public Behaviour {
public:
    Probe(std::vector<std::string>& journal, std::string tag)
        : m_journal(&journal)
        , m_tag(std::move(tag)) { }
    // The copy takes over the journal pointer and the tag, so a copied object writes to the same
    // journal under the same name.
    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
    void Awake() override { Note("awake"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    std::vector<std::string>* m_journal;
    std::string m_tag;

private:
    void Note(const char* what) { m_journal->push_back(m_tag + ":" + what); }
};

// Lists the direct children only, in sibling order.
std::vector<std::string> Names(const GameObject& parent)
{
    std::vector<std::string> names;
    for (const auto& c : parent.Children())
        names.push_back(c->Name());
    return names;
}

TEST(GameObject, FindWalksRelativePathsAndMissesCleanly)
{
    TestScene scene;
    GameObject& root = scene.AddRoot("Canvas");
    GameObject& c = root.AddChild("A").AddChild("B").AddChild("C");
    c.SetActive(false);
    EXPECT_EQ(root.Find("A/B/C"), &c); // inactive objects are found too
    // The engine's search starts at the roots, so the path names the root first; an object's own
    // search starts below itself.
    EXPECT_EQ(scene.engine().Find("Canvas/A/B/C"), &c);
    EXPECT_EQ(root.Find("A/X/C"), nullptr);
    EXPECT_EQ(root.Find("A/B/C/D"), nullptr);
    EXPECT_EQ(root.Find(""), &root);
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(c.Parent()->Name(), "B");
}

TEST(GameObject, SiblingIndexMovesAndClamps)
{
    struct Case {
        // The target is the place the child ends up in: moving "a" from 0 to 2 gives b, c, a, d.
        // Of four children, 99 is held to the last place, 3, and -5 to the first, 0.
        int from, to;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        { 0, 2, { "b", "c", "a", "d" } },
        { 3, 0, { "d", "a", "b", "c" } },
        { 1, 99, { "a", "c", "d", "b" } },
        { 2, -5, { "c", "a", "b", "d" } },
        { 1, 1, { "a", "b", "c", "d" } },
    };
    for (const Case& c : cases) {
        // Each case needs a fresh scene, because a move changes the order the next one would start
        // from.
        TestScene scene;
        GameObject& root = scene.AddRoot("Root");
        for (const char* n : { "a", "b", "c", "d" })
            root.AddChild(n);
        root.Child(c.from).SetSiblingIndex(c.to);
        EXPECT_EQ(Names(root), c.order) << c.from << " -> " << c.to;
    }
    TestScene scene;
    GameObject& root = scene.AddRoot("Root");
    GameObject& a = root.AddChild("a");
    root.AddChild("b");
    a.SetAsLastSibling();
    EXPECT_EQ(a.GetSiblingIndex(), 1);
}

TEST(GameObject, AwakeWaitsForActivationAndStartForTheNextFrame)
{
    std::vector<std::string> journal;
    TestScene scene;
    GameObject& panel = scene.AddRoot("Panel");
    // The panel is off before the probe is added, so adding it does not wake it.
    panel.SetActive(false);
    panel.AddChild("Inner").AddComponent<Probe>(journal, "p");
    scene.Tick(2);
    EXPECT_TRUE(journal.empty());
    panel.SetActive(true);
    // No frame has run since the switch: waking happens inside SetActive, while start and update
    // need the Tick below.
    EXPECT_EQ(journal, (std::vector<std::string> { "p:awake" }));
    scene.Tick();
    EXPECT_EQ(journal, (std::vector<std::string> { "p:awake", "p:start", "p:update" }));
    panel.SetActive(false);
    scene.Tick();
    EXPECT_EQ(journal.size(), 3u); // no update while inactive
}

// Counts how often its object became active.
class EnableCounter : public Behaviour {
public:
    // The copy takes the count along, which the last check of the test below has to allow for.
    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
    void OnEnable() override { ++enables; }
    int enables = 0;
};

TEST(GameObject, OnEnableEachTimeTheObjectBecomesActive)
{
    TestScene scene;
    GameObject& panel = scene.AddRoot("Panel");
    auto& onPanel = panel.AddComponent<EnableCounter>();
    EXPECT_EQ(onPanel.enables, 1) << "added to an active object";
    GameObject& hidden = panel.AddChild("Hidden");
    hidden.SetActive(false);
    auto& onHidden = hidden.AddComponent<EnableCounter>();
    EXPECT_EQ(onHidden.enables, 0);

    panel.SetActive(false);
    // Off and on again counts once more for the panel. The child stays off by its own flag, so its
    // counter does not move.
    panel.SetActive(true);
    EXPECT_EQ(onPanel.enables, 2);
    EXPECT_EQ(onHidden.enables, 0) << "its own flag still hides it";
    hidden.SetActive(true);
    EXPECT_EQ(onHidden.enables, 1);
    panel.SetActive(true); // already active: nothing new
    EXPECT_EQ(onPanel.enables, 2);

    // The panel is active and so is the new parent, so the copy wakes during this call. It begins
    // with the copied count of 2, and its own OnEnable makes it 3.
    GameObject& copy = GameObject::Instantiate(panel, panel);
    EXPECT_EQ(copy.GetComponent<EnableCounter>()->enables, onPanel.enables + 1) << "a copy (of the count, too) wakes active";
}

TEST(GameObject, GetComponentInChildrenSkipsInactiveObjects)
{
    TestScene scene;
    GameObject& root = scene.AddRoot("Root");
    GameObject& hidden = root.AddChild("Hidden");
    // This text comes first among the children, so a search that did not skip inactive objects
    // would return "hidden".
    hidden.AddComponent<Text>("hidden");
    hidden.SetActive(false);
    root.AddChild("Shown").AddChild("Deep").AddComponent<Text>("deep");
    ASSERT_NE(root.GetComponentInChildren<Text>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Text>()->text(), "deep");
    // GetComponent looks at the object itself and not at its children.
    EXPECT_EQ(root.GetComponent<Text>(), nullptr);
}

TEST(GameObject, DestroyWaitsForTheEndOfTheFrameAndTearsDownTheSubtreeOnce)
{
    std::vector<std::string> journal;
    TestScene scene;
    GameObject& root = scene.AddRoot("Root");
    GameObject& parent = root.AddChild("Parent");
    parent.AddComponent<Probe>(journal, "parent");
    GameObject& child = parent.AddChild("Child");
    child.AddComponent<Probe>(journal, "child");
    scene.Tick();
    journal.clear();

    GameObject::Destroy(&child); // queued with its ancestor: goes once, with it
    GameObject::Destroy(&parent);
    GameObject::Destroy(&parent);
    GameObject::Destroy(nullptr);
    // Nothing has gone yet: Destroy only marks the objects, and references to them hold until the
    // frame ends.
    EXPECT_EQ(root.ChildCount(), 1);
    EXPECT_TRUE(parent.IsDestroyQueued());
    scene.Tick();
    EXPECT_EQ(root.ChildCount(), 0);
    // It still updated in the frame it was queued in: it goes at the end of the frame.
    EXPECT_EQ(journal, (std::vector<std::string> { "parent:update", "child:update", "parent:destroy", "child:destroy" }));
}

TEST(GameObject, OnDestroyMayDestroyMoreObjects)
{
    class Chain : public Behaviour {
    public:
        GameObject* next = nullptr;
        // Queues another object while the destruction is already under way. The scene below covers
        // a target inside the dying tree and one outside it.
        void OnDestroy() override { GameObject::Destroy(next); }
    };
    TestScene scene;
    GameObject& a = scene.AddRoot("A");
    GameObject& b = scene.AddRoot("B");
    GameObject& inner = a.AddChild("Inner");
    a.AddComponent<Chain>().next = &inner; // going with A anyway
    inner.AddComponent<Chain>().next = &b; // another root: goes in the same frame
    GameObject::Destroy(&a);
    scene.Tick();
    // A single frame cleared both roots, so objects queued during the destruction do not wait for
    // the next one.
    EXPECT_TRUE(scene.engine().Roots().empty());
}

TEST(GameObject, InstantiateCopiesTheSubtreeAndWakesItWhole)
{
    std::vector<std::string> journal;
    TestScene scene;
    GameObject& root = scene.AddRoot("Root");
    GameObject& templ = root.AddChild("Coin");
    templ.SetActive(false); // templates wait inactive, as pools keep them
    templ.Rect().sizeDelta = { 64, 32 };
    templ.SetAlpha(0.5f);
    templ.AddComponent<Image>("🪙");
    GameObject& label = templ.AddChild("Label");
    label.AddComponent<Text>("+5");
    label.AddComponent<Probe>(journal, "copy");

    GameObject& pool = root.AddChild("Pool");
    GameObject& copy = GameObject::Instantiate(templ, pool);
    // The copy of an inactive template is inactive as well, so its probe has not been woken,
    // although the pool is active.
    EXPECT_TRUE(journal.empty());
    copy.SetActive(true);
    // The probe sits on the label, so switching on the top of the copy wakes the objects below it
    // too. The template's own probe stays silent.
    EXPECT_EQ(journal, (std::vector<std::string> { "copy:awake" }));
    EXPECT_EQ(copy.Parent(), &pool);
    EXPECT_EQ(copy.Rect().sizeDelta, (Vector2 { 64, 32 }));
    EXPECT_EQ(copy.alpha(), 0.5f);
    ASSERT_NE(copy.GetComponent<Image>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Image>()->emoji, "🪙");
    ASSERT_NE(copy.Find("Label"), nullptr);
    // A copy, not a share: changing it leaves the template alone.
    copy.Find("Label")->GetComponent<Text>()->SetText("+9");
    EXPECT_EQ(label.GetComponent<Text>()->text(), "+5");
    // The copied component must point to the copied label; still pointing to the template's label,
    // it would act on the wrong object.
    EXPECT_EQ(&copy.Find("Label")->GetComponent<Probe>()->gameObject(), copy.Find("Label"));
}

TEST(GameObject, InstantiateLeavesOutComponentsThatCannotBeCopied)
{
    // Does not override Clone, so Instantiate gets no copy of it.
    class Plain : public Component { };
    TestScene scene;
    GameObject& templ = scene.AddRoot("Templ");
    templ.AddComponent<Plain>();
    GameObject& copy = GameObject::Instantiate(templ, scene.AddRoot("Parent"));
    // The object itself is still copied; only the component is missing, and the log says so.
    EXPECT_EQ(copy.GetComponent<Plain>(), nullptr);
    EXPECT_TRUE(Debug::Contains("Instantiate: a component of Templ cannot be copied and is left out"));
}

// Counts the frames in which it was resumed and never ends by itself. The counter is held by
// reference, so it must live as long as frames are run.
Task CountFrames(int& frames)
{
    for (;;) {
        co_await WaitFrame();
        ++frames;
    }
}

TEST(GameObject, DeactivatingAnAncestorStopsSequences)
{
    TestScene scene;
    GameObject& panel = scene.AddRoot("Panel");
    GameObject& timer = panel.AddChild("Timer");
    int frames = 0;
    SequenceHandle handle = timer.StartSequence(CountFrames(frames));
    scene.Tick(3);
    EXPECT_EQ(frames, 3);
    // The sequence belongs to the child, whose own flag stays on; losing its active parent is
    // enough to stop it.
    panel.SetActive(false);
    EXPECT_FALSE(handle.Running());
    panel.SetActive(true);
    scene.Tick(3);
    // Coming on again does not resume a stopped sequence: three more frames ran and the count is
    // still 3.
    EXPECT_EQ(frames, 3);
}

TEST(GameObject, InactiveObjectStartsNoSequence)
{
    TestScene scene;
    GameObject& off = scene.AddRoot("Off");
    off.SetActive(false);
    int frames = 0;
    SequenceHandle handle = off.StartSequence(CountFrames(frames));
    // The caller gets a handle in any case, one that reports it is not running.
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(Debug::Contains("StartSequence: Off is inactive, the sequence does not start"));
}

TEST(GameObject, DestroyStopsSequences)
{
    TestScene scene;
    GameObject& obj = scene.AddRoot("Obj");
    int frames = 0;
    SequenceHandle handle = obj.AddChild("Child").StartSequence(CountFrames(frames));
    // The sequence runs on the child, so it has to end through the destruction of its parent.
    GameObject::Destroy(&obj);
    scene.Tick();
    EXPECT_FALSE(handle.Running());
}

TEST(GameObject, SetParentMovesTheObjectAndItsActivity)
{
    TestScene scene;
    GameObject& shown = scene.AddRoot("Shown");
    GameObject& hidden = scene.AddRoot("Hidden");
    hidden.SetActive(false);
    GameObject& item = shown.AddChild("Item");
    item.SetParent(hidden);
    EXPECT_EQ(item.Parent(), &hidden);
    EXPECT_EQ(shown.ChildCount(), 0);
    // An object counts as active only if its parents are too. The move leaves the item's own flag
    // on, so under an active parent it would show again.
    EXPECT_FALSE(item.ActiveInHierarchy());
    EXPECT_TRUE(item.ActiveSelf());
}

TEST(GameObject, DontDestroyOnLoadOnAChildKeepsItsRootAndWarns)
{
    TestScene scene;
    GameObject& root = scene.AddRoot("Managers");
    root.AddChild("Save").DontDestroyOnLoad();
    // The call on the child marks the root, since the child stays only as long as the tree above
    // it does.
    EXPECT_TRUE(root.KeptOnLoad());
    EXPECT_TRUE(Debug::Contains("DontDestroyOnLoad: Save is not a root object; its root Managers is kept"));
}

} // namespace
} // namespace engine
