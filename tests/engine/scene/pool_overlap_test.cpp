/*
 * Covers two scene services that run here without an engine: pools that reuse objects built from a
 * template, and queries for boxes under an area, a point or an object. No frame loop is running,
 * so what a frame would do, such as sweeping destroyed objects, is called by hand. The pool tests
 * count builder runs to tell a reused instance from a new one. Refusals are recognised by a return
 * value together with a captured warning.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/log.h"
#include "engine/overlap.h"
#include "engine/pool.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/time.h"
#include "engine/tween.h"

namespace engine {
namespace {

class PoolTest : public ::testing::Test {
  protected:
    // Time is global, so without the reset a test would start from the clock the previous one left
    // behind.
    PoolTest() { Time::Reset(); }
    TemplatePools::PoolId MakePool(int initial, int max, bool expand, bool cycle) {
        PoolSettings s;
        // Runs once for each instance built and not when one is reused, so built tells the two
        // apart. The "Face" child gives a tween something below the root to act on.
        s.source = {"CardObj", [this](SceneObject& root) {
                        ++built;
                        root.GetScene().CreateObject("Face", &root);
                    }};
        s.initialSize = initial;
        s.maxSize = max;
        s.expandIfFull = expand;
        s.cycleUsed = cycle;
        return scene.Pools().Add(std::move(s));
    }
    Scene scene;
    int built = 0;
};

TEST_F(PoolTest, GetPoolByTemplateNameAndSpawnTheFreeInstancesInOrder) {
    const auto id = MakePool(3, 0, true, false);
    EXPECT_EQ(built, 3) << "prepared with its initial instances";
    EXPECT_EQ(scene.Pools().GetPool("CardObj"), id);
    EXPECT_EQ(scene.Pools().GetPool("NoSuchTemplate"), TemplatePools::kNoPool);
    SceneObject& board = scene.CreateObject("Board");
    SceneObject* a = scene.Pools().Spawn(id, &board);
    SceneObject* b = scene.Pools().Spawn(id);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->Parent(), &board);
    EXPECT_TRUE(scene.Pools().Despawn(*a));
    EXPECT_FALSE(a->ActiveSelf());
    // Two of the three instances had been handed out, so the third was free as well. Getting a
    // back shows that the search starts at the front and doesn't prefer an unused instance.
    EXPECT_EQ(scene.Pools().Spawn(id), a) << "the first free instance in the pool's order";
    EXPECT_EQ(built, 3) << "nothing new while the warm pool has room";
}

// What a third spawn should give from a pool of two. expectNew is looked at first, then
// expectOldest; with both false the spawn must return null and log a warning.
struct FullCase {
    const char* name;
    bool expand;
    bool cycle;
    bool expectNew;
    bool expectOldest;
    friend void PrintTo(const FullCase& c, std::ostream* os) { *os << c.name; }
};

class FullPool : public PoolTest, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullPool, WhatSpawnGivesWhenEveryInstanceIsOutAndTheMaximumIsReached) {
    const FullCase& c = GetParam();
    // Initial size and maximum are both 2, so the two spawns below empty the pool and reach its
    // limit together.
    const auto id = MakePool(2, 2, c.expand, c.cycle);
    SceneObject* first = scene.Pools().Spawn(id);
    scene.Pools().Spawn(id);
    LogCapture capture;
    SceneObject* third = scene.Pools().Spawn(id);
    if (c.expectNew) {
        ASSERT_NE(third, nullptr);
        // Three instances with a maximum of 2: expanding goes past the limit instead of refusing.
        EXPECT_EQ(scene.Pools().InstanceCount(id), 3);
    } else if (c.expectOldest) {
        // The oldest instance is handed out again while its first user may still hold it, so the
        // count stays at 2.
        EXPECT_EQ(third, first);
        EXPECT_EQ(scene.Pools().InstanceCount(id), 2);
    } else {
        EXPECT_EQ(third, nullptr);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "exhausted"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FullPool,
                         ::testing::Values(FullCase{"ExpandIfFull", true, false, true, false},
                                           FullCase{"CycleUsed", false, true, false, true},
                                           FullCase{"Neither", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolTest, DespawnRefusesForeignOrFreeObjectsAndKillsTweensAndSequences) {
    const auto id = MakePool(1, 0, true, false);
    SceneObject& stranger = scene.CreateObject("Stranger");
    LogCapture capture;
    EXPECT_FALSE(scene.Pools().Despawn(stranger));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Stranger"));

    SceneObject* card = scene.Pools().Spawn(id);
    bool completed = false;
    // The tween acts on the child, not on the pooled root, so despawning has to clear the whole
    // subtree.
    TweenHandle tween =
        Tween::MoveX(*card->Find("Face"), 100, 1).OnComplete([&] { completed = true; }).Start();
    SequenceHandle seq =
        scene.Sequences().Start(*card, []() -> Sequence { co_await Wait::Seconds(10); }());
    EXPECT_TRUE(scene.Pools().Despawn(*card));
    EXPECT_FALSE(tween.IsActive()) << "a tween on a child of the pooled object dies too";
    // Killing a tween is not finishing it: the completion callback must stay silent.
    EXPECT_FALSE(completed);
    EXPECT_TRUE(seq.IsDone());
    EXPECT_FALSE(scene.Pools().Despawn(*card)) << "already back in its pool";
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "already in its pool"));
}

TEST_F(PoolTest, SpawnGivesNothingUntilThePoolIsPrepared) {
    PoolSettings s;
    s.source = {"Fx", [](SceneObject&) {}};
    s.initialSize = 2;
    // Adding the pool builds nothing yet, and a spawn before Prepare returns null instead of
    // preparing it on demand.
    s.prepare = false;
    const auto id = scene.Pools().Add(std::move(s));
    EXPECT_EQ(scene.Pools().Spawn(id), nullptr);
    scene.Pools().Prepare(id);
    EXPECT_NE(scene.Pools().Spawn(id), nullptr);
}

TEST_F(PoolTest, AnInstanceDestroyedElsewhereLeavesThePool) {
    const auto id = MakePool(1, 1, false, false);
    SceneObject* card = scene.Pools().Spawn(id);
    scene.Destroy(*card);
    // Destroyed objects are removed in this sweep, and the pool's count is checked after it. With
    // a maximum of 1 and no expanding, the next spawn succeeds because the lost instance no longer
    // takes up the place.
    scene.SweepDestroyed();
    EXPECT_EQ(scene.Pools().InstanceCount(id), 0);
    EXPECT_NE(scene.Pools().Spawn(id), nullptr) << "room again below the maximum";
}

// --- overlap ---

class OverlapTest : public ::testing::Test {
  protected:
    // Centres a box on a world position, which makes the edges easy to work out: at {10, 0} with
    // size 100 it covers x -40 to 60.
    SceneObject& Box(const char* name, Vec2 at, Vec2 size, const char* tag, int layer) {
        SceneObject& o = scene.CreateObject(name);
        o.Transform().SetSizeDelta(size);
        o.Transform().SetPosition({at, 0});
        o.SetTag(tag);
        o.SetLayer(layer);
        o.AddComponent<OverlapBox>();
        return o;
    }
    Scene scene;
};

TEST_F(OverlapTest, FiltersByLayerAndTagAndSortsNearestFirst) {
    SceneObject& near = Box("near", {10, 0}, {100, 100}, "Pile", 1);
    SceneObject& far = Box("far", {60, 0}, {100, 100}, "Pile", 1);
    // This box and the next lie right at the centre of the searched area, so either would come
    // first in the result if its filter failed.
    Box("otherTag", {0, 0}, {100, 100}, "Foundation", 1);
    Box("otherLayer", {0, 0}, {100, 100}, "Pile", 2);
    Box("away", {500, 0}, {100, 100}, "Pile", 1);
    // The area runs from -20 to 20 each way. It meets near (x -40 to 60) and far (x 10 to 110),
    // whose centres are 10 and 60 from its own. The mask is a bit for each layer, so 1u << 1 means
    // layer 1.
    const auto hits = Overlap::Area(scene, {-20, -20, 40, 40}, {1u << 1, "Pile"});
    EXPECT_EQ(hits, (std::vector<SceneObject*>{&near, &far}));
    // At x 105 the point is still inside far, which ends at 110, but outside near, which ends at
    // 60.
    EXPECT_EQ(Overlap::Point(scene, {105, 0}, {1u << 1, "Pile"}),
              (std::vector<SceneObject*>{&far}));
}

TEST_F(OverlapTest, BoxesFollowRotationScaleAndActivity) {
    SceneObject& card = Box("card", {0, 0}, {20, 100}, "Card", 0);
    card.Transform().SetLocalRotationZ(90);  // now 100 wide, 20 tall
    // After the turn the box covers x -50 to 50 and y -10 to 10, so a distance of 45 is inside
    // along x and outside along y.
    EXPECT_EQ(Overlap::Point(scene, {45, 0}).size(), 1u);
    EXPECT_TRUE(Overlap::Point(scene, {0, 45}).empty());
    card.SetActive(false);
    EXPECT_TRUE(Overlap::Point(scene, {0, 0}).empty());
    SceneObject& other = Box("other", {30, 0}, {10, 10}, "Card", 0);
    card.SetActive(true);
    // The small box covers x 25 to 35, inside the turned card, and the card is found again as soon
    // as it is active.
    EXPECT_EQ(Overlap::Of(other), (std::vector<SceneObject*>{&card})) << "itself left out";
}

}  // namespace
}  // namespace engine
