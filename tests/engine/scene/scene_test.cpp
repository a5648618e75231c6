/*
 * Checks how a scene delivers lifecycle callbacks and how its object tree behaves under
 * activation, destruction, reparenting, sibling moves and lookup. The callback tests attach a
 * component that writes into the fixture's journal, act on the tree, and compare the journal with
 * the exact sequence expected. Frames happen only when a test asks for one, so a callback seen
 * without a frame must have run inside the call under test. The engine clock is shared by the
 * whole program and is reset before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/time.h"

namespace engine {
namespace {

// Writes every callback it gets, with its name, into a shared journal.
class Recorder : public Component {
  public:
    // Keeps a reference to the caller's journal, so that vector has to outlive the component.
    Recorder(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}

  protected:
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnDisabled() override { Note("disabled"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnDestroyed() override { Note("destroyed"); }

  private:
    void Note(const char* what) { journal_.push_back(name_ + ":" + what); }
    std::vector<std::string>& journal_;
    std::string name_;
};

// Plays one frame of 1/60 second. The sweep comes last because objects destroyed by a callback may
// still be executing until the callbacks have returned.
void Frame(Scene& scene) {
    Time::Advance(Time::kTargetDelta);
    scene.RunFrameCallbacks();
    scene.SweepDestroyed();
}

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override { Time::Reset(); }
    // Declared before the scene on purpose: members are destroyed in reverse order, so components
    // that write while the scene is torn down still find a live journal.
    std::vector<std::string> journal;
    Scene scene;
};

TEST_F(SceneTest, ATemplateRunsEveryCreatedCallbackBeforeAnyOtherCallback) {
    Template tmpl{"Card", [&](SceneObject& root) {
                      root.AddComponent<Recorder>(journal, "root");
                      auto& child = root.GetScene().CreateObject("Face", &root);
                      child.AddComponent<Recorder>(journal, "child");
                  }};
    EXPECT_TRUE(journal.empty()) << "nothing runs while the tree is built";
    SceneObject& card = scene.Instantiate(tmpl);
    // Instantiate alone produces all four entries, with no frame run. The created callbacks cover
    // the whole tree, parent first, before the first enabled callback, so a component can rely on
    // its relatives having been created once it is enabled.
    EXPECT_EQ(journal, (std::vector<std::string>{"root:created", "child:created", "root:enabled",
                                                 "child:enabled"}));
    journal.clear();
    Frame(scene);
    // The same grouping holds inside a frame: first-frame callbacks finish across the tree before
    // the ordinary frame callbacks start.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"root:first", "child:first", "root:frame", "child:frame"}));
    EXPECT_EQ(card.Find("Face")->Name(), "Face");
}

TEST_F(SceneTest, AnObjectCreatedInactiveIsCreatedOnlyWhenFirstActivated) {
    SceneObject& holder = scene.CreateObject("Holder");
    // The holder goes inactive before the popup exists, so the popup is inactive through its
    // parent although nobody switched it off itself.
    holder.SetActive(false);
    SceneObject& object = scene.CreateObject("Popup", &holder);
    object.AddComponent<Recorder>(journal, "popup");
    Frame(scene);
    EXPECT_TRUE(journal.empty());
    // Activation delivers the postponed created callback and then the enabled one inside
    // SetActive; no frame is needed.
    holder.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"popup:created", "popup:enabled"}));
}

TEST_F(SceneTest, DeactivatingAParentDisablesTheSubtreeAndStopsItsFrames) {
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& child = scene.CreateObject("Child", &parent);
    child.AddComponent<Recorder>(journal, "child");
    // Uses up the created, enabled and first-frame callbacks, so that the cleared journal shows
    // only what deactivation causes.
    Frame(scene);
    journal.clear();
    parent.SetActive(false);
    // The two flags differ here: the child's own switch stays on while its state in the hierarchy
    // follows the parent. That is why reactivating the parent is enough to bring it back.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    Frame(scene);
    EXPECT_EQ(journal, (std::vector<std::string>{"child:disabled"}));
    journal.clear();
    parent.SetActive(true);
    Frame(scene);
    // The first-frame callback runs once in a lifetime, not once per enabling.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:enabled", "child:frame"}));
}

TEST_F(SceneTest, HandlesReadEmptyAfterDestroyAndCallbacksRunOnce) {
    SceneObject& object = scene.CreateObject("Card");
    auto& recorder = object.AddComponent<Recorder>(journal, "card");
    Ref<SceneObject> handle = object.Handle();
    Ref<Recorder> componentHandle = recorder.Handle<Recorder>();
    journal.clear();
    // Destroy takes effect at once: handles read empty, the closing callbacks run and lookup by
    // name fails, all before the sweep. Only the release of the memory waits for SweepDestroyed.
    scene.Destroy(object);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(journal, (std::vector<std::string>{"card:disabled", "card:destroyed"}));
    EXPECT_EQ(scene.FindObject("Card"), nullptr);
    Frame(scene);
    EXPECT_FALSE(handle) << "still empty once the memory is released";
}

TEST_F(SceneTest, AnObjectMayDestroyItselfFromItsOwnFrameCallback) {
    class SelfDestroyer : public Component {
        // Destroys the object while one of its own methods is still on the call stack, which works
        // only because the memory stays valid until the sweep.
        void OnFrame() override { GetScene().Destroy(Object()); }
    };
    SceneObject& object = scene.CreateObject("Effect");
    object.AddComponent<SelfDestroyer>();
    Ref<SceneObject> handle = object.Handle();
    Frame(scene);
    EXPECT_FALSE(handle);
}

TEST_F(SceneTest, ReparentingKeepsWorldPositionOrResetsLocalValues) {
    SceneObject& board = scene.CreateObject("Board");
    board.Transform().SetLocalPosition({100, 50, 0});
    board.Transform().SetLocalScale(2.0f);
    SceneObject& dragLayer = scene.CreateObject("DragLayer");
    dragLayer.Transform().SetLocalPosition({-30, 10, 0});
    SceneObject& card = scene.CreateObject("Card", &board);
    card.Transform().SetLocalPosition({10, 10, 0});
    const Vec3 world = card.Transform().Position();
    // The board's scale applies to the local offset before its position is added: 100 + 2 * 10 =
    // 120 and 50 + 2 * 10 = 70.
    EXPECT_EQ(world, (Vec3{120, 70, 0}));

    // The drag layer sits at (-30, 10) with scale 1, so keeping the world placement means a new
    // local position of (150, 60) and a local scale of 2. These are computed values, hence the
    // tolerances below.
    card.SetParent(&dragLayer, ParentMode::KeepWorld);
    EXPECT_EQ(card.Parent(), &dragLayer);
    EXPECT_NEAR(card.Transform().Position().x, 120, 1e-4);
    EXPECT_NEAR(card.Transform().Position().y, 70, 1e-4);
    EXPECT_NEAR(card.Transform().LossyScale().x, 2, 1e-4) << "world scale kept too";

    // ResetLocal discards the old placement instead: with a zero offset the card lands exactly on
    // the board's own position.
    card.SetParent(&board, ParentMode::ResetLocal);
    EXPECT_EQ(card.Transform().LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(card.Transform().LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(card.Transform().Position(), (Vec3{100, 50, 0}));
}

TEST_F(SceneTest, SiblingOrderMovesFirstLastAndByIndex) {
    SceneObject& parent = scene.CreateObject("Pile");
    for (const char* n : {"a", "b", "c", "d"})
        scene.CreateObject(n, &parent);
    // Joins the child names in sibling order, so one string shows the whole arrangement.
    auto names = [&] {
        std::string s;
        for (const auto& c : parent.Children())
            s += c->Name();
        return s;
    };
    parent.Find("a")->SetAsLastSibling();
    EXPECT_EQ(names(), "bcda");
    parent.Find("d")->SetAsFirstSibling();
    EXPECT_EQ(names(), "dbca");
    // The index is the final position: "dbca" without a is "dbc", and putting a at index 1 gives
    // "dabc".
    parent.Find("a")->SetSiblingIndex(1);
    EXPECT_EQ(names(), "dabc");
    // An index past the end is clamped to the last place, so 99 among four children acts as 3.
    parent.Find("b")->SetSiblingIndex(99);
    EXPECT_EQ(names(), "dacb");
    EXPECT_EQ(parent.Find("c")->SiblingIndex(), 2);
}

TEST_F(SceneTest, MovingAnActiveObjectUnderAnInactiveParentDisablesIt) {
    SceneObject& hidden = scene.CreateObject("Pool");
    hidden.SetActive(false);
    SceneObject& card = scene.CreateObject("Card");
    card.AddComponent<Recorder>(journal, "card");
    journal.clear();
    // Reparenting re-evaluates the active state immediately, so the disabled callback arrives
    // without a frame and without a SetActive call on the card.
    card.SetParent(&hidden);
    EXPECT_FALSE(card.ActiveInHierarchy());
    EXPECT_EQ(journal, (std::vector<std::string>{"card:disabled"}));
}

TEST_F(SceneTest, PauseReachesEveryActiveComponent) {
    SceneObject& a = scene.CreateObject("A");
    a.AddComponent<Recorder>(journal, "a");
    SceneObject& b = scene.CreateObject("B");
    b.AddComponent<Recorder>(journal, "b");
    b.SetActive(false);
    journal.clear();
    scene.NotifyPause(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:pause"}));
}

TEST_F(SceneTest, ADisabledComponentGetsNoFrameUntilEnabledAgain) {
    SceneObject& o = scene.CreateObject("O");
    auto& r = o.AddComponent<Recorder>(journal, "o");
    // Disabled before any frame has run, so the first-frame callback is still owed. It is
    // delivered after r is enabled again, ahead of the first ordinary frame callback.
    r.SetEnabled(false);
    Frame(scene);
    journal.clear();
    Frame(scene);
    EXPECT_TRUE(journal.empty());
    r.SetEnabled(true);
    Frame(scene);
    EXPECT_EQ(journal, (std::vector<std::string>{"o:enabled", "o:first", "o:frame"}));
}

TEST_F(SceneTest, TagsLayersAndComponentLookup) {
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& child = scene.CreateObject("Child", &root);
    child.SetTag("Pile");
    child.SetLayer(5);
    child.AddComponent<Recorder>(journal, "c");
    EXPECT_NE(root.GetComponentInChildren<Recorder>(), nullptr);
    child.SetActive(false);
    // The search skips inactive objects unless its argument is true. FindRecursive below makes no
    // such distinction and still finds the inactive child.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(root.FindRecursive("Child")->Tag(), "Pile");
}

}  // namespace
}  // namespace engine
