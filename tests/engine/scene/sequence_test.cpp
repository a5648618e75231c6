/*
 * Checks the timing and lifetime of coroutine sequences, along with the delayed calls and scene
 * loads they work with. Sequence bodies append words to a log, and each simulated frame appends a
 * "|" marker, so an entry's place among the markers tells on which frame it ran. Most tests start
 * a sequence on an owner object, advance a number of frames, and ask for the frame of a word. The
 * order of phases within a frame matters: several expected numbers depend on sequences being
 * updated before tweens.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/delayed_call.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/sequence.h"
#include "engine/time.h"
#include "engine/tween.h"

namespace engine {
namespace {

class SequenceTest : public ::testing::Test {
  protected:
    SequenceTest() { Time::Reset(); }
    // One frame of the phases sequences care about, in the frame loop's order.
    void Frame() {
        // Time moves first so that every phase sees the new delta. The marker is written before
        // the end-of-frame phase, which puts entries from that phase behind it. Delayed calls are
        // not driven here; tests that need them run their own loop.
        Time::Advance(Time::kTargetDelta);
        scene.RunFrameCallbacks();
        scene.Sequences().Update();
        scene.Tweens().Update(Time::Delta());
        log.push_back("|");
        scene.Sequences().RunEndOfFrame();
        scene.SweepDestroyed();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // The frame (1-based) on which `what` was logged.
    int FrameOf(const std::string& what) const {
        // Counts markers up to the first match. An entry written before any frame also reads as 1,
        // one behind frame N's marker reads as N + 1, and a word that was never logged gives -1.
        int frame = 1;
        for (const auto& s : log) {
            if (s == "|")
                ++frame;
            if (s == what)
                return frame;
        }
        return -1;
    }
    Scene scene;
    std::vector<std::string> log;
};

TEST_F(SequenceTest, RunsAtOnceUpToTheFirstWaitThenResumesOnTheNextFrame) {
    SceneObject& owner = scene.CreateObject("Owner");
    // The lambda is kept in a local because a coroutine reads its captures through the closure
    // object, which must therefore outlive every later resumption.
    auto body = [this]() -> Sequence {
        log.push_back("start");
        co_await Wait::Frame();
        log.push_back("next");
    };
    scene.Sequences().Start(owner, body());
    // Start itself runs the body as far as the first wait, so the entry is there before any frame.
    ASSERT_EQ(log, (std::vector<std::string>{"start"}));
    Frame();
    EXPECT_EQ(FrameOf("next"), 1);
}

TEST_F(SequenceTest, WaitsEndOnTheFramesTheirTimesSay) {
    SceneObject& owner = scene.CreateObject("Owner");
    bool flag = false;
    auto body = [&]() -> Sequence {
        co_await Wait::Seconds(0.5);  // 30 frames at 60 per second
        log.push_back("half second");
        co_await Wait::EndOfFrame();
        log.push_back("end of frame");
        co_await Wait::Until([&] { return flag; });
        log.push_back("until");
        co_await Wait::Until([&] { return flag; });  // already true: no wait at all
        log.push_back("until again");
    };
    scene.Sequences().Start(owner, body());
    Frames(30);
    EXPECT_EQ(FrameOf("half second"), 30);
    // The end-of-frame wait ends after the frame's "|" marker, i.e. still in frame 30.
    // End-of-frame waits end after drawing, so the line follows frame 30's marker.
    EXPECT_EQ(FrameOf("end of frame"), 31);
    Frames(5);
    EXPECT_EQ(FrameOf("until"), -1);
    // Set after 35 frames, so the condition is first seen true on frame 36. The second Until then
    // passes without suspending, which puts both entries on the same frame.
    flag = true;
    Frame();
    EXPECT_EQ(FrameOf("until"), 36);
    EXPECT_EQ(FrameOf("until again"), 36);
}

TEST_F(SequenceTest, AWaitBegunDuringAFrameDoesNotCountThatFrame) {
    class Starter : public Component {
      public:
        explicit Starter(std::vector<std::string>& log) : log_(log) {}
        // Frame callbacks run before the sequence phase of the same frame. If frame 1's own delta
        // counted towards this wait, it would end in frame 1 instead of frame 2.
        void OnFirstFrame() override {
            // The lambda is a temporary that is gone after this statement, so it captures nothing.
            // The log travels as a parameter, which the coroutine keeps in its own frame.
            StartSequence([](std::vector<std::string>& log) -> Sequence {
                co_await Wait::Seconds(1.0 / 60);
                log.push_back("one frame later");
            }(log_));
        }
        std::vector<std::string>& log_;
    };
    SceneObject& owner = scene.CreateObject("Owner");
    owner.AddComponent<Starter>(log);
    Frames(2);
    EXPECT_EQ(FrameOf("one frame later"), 2);
}

TEST_F(SequenceTest, AnotherSequenceRunsToItsEndAndTheCallerGoesOnInTheSameFrame) {
    SceneObject& owner = scene.CreateObject("Owner");
    auto inner = [this]() -> Sequence {
        log.push_back("inner start");
        co_await Wait::Seconds(0.1);  // 6 frames
        log.push_back("inner end");
    };
    auto outer = [&]() -> Sequence {
        // Starting outer runs straight on into inner up to its wait. When inner ends, outer
        // resumes in the same update, so nesting costs no extra frame.
        co_await inner();
        log.push_back("outer after");
    };
    scene.Sequences().Start(owner, outer());
    EXPECT_EQ(log.front(), "inner start");
    Frames(6);
    EXPECT_EQ(FrameOf("inner end"), 6);
    EXPECT_EQ(FrameOf("outer after"), 6);
}

TEST_F(SequenceTest, WaitingOnATweenAndOnAnyHandleWithIsDone) {
    SceneObject& owner = scene.CreateObject("Owner");
    // Anything with an IsDone method can be awaited. The flag sits behind a shared_ptr so that
    // every copy of the struct sees the same value.
    struct Load {
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        [[nodiscard]] bool IsDone() const { return *done; }
    } load;
    auto body = [&]() -> Sequence {
        // The tween gets its last step in frame 15, but tweens update after sequences, so the
        // waiting body notices it only in frame 16.
        co_await Tween::Move(owner, {100, 0, 0}, 0.25f).Start();  // 15 frames
        log.push_back("moved");
        co_await load;
        log.push_back("loaded");
    };
    scene.Sequences().Start(owner, body());
    Frames(20);
    EXPECT_EQ(FrameOf("moved"), 16) << "a tween's completion is seen by the next sequence phase";
    EXPECT_EQ(FrameOf("loaded"), -1);
    *load.done = true;
    // The flag was raised after frame 20, and the next sequence phase picks it up in frame 21.
    Frame();
    EXPECT_EQ(FrameOf("loaded"), 21);
}

TEST_F(SequenceTest, DeactivatingOrDestroyingTheOwnerStopsItsSequencesAndTheirChildren) {
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& owner = scene.CreateObject("Owner", &parent);
    SceneObject& other = scene.CreateObject("Other");
    auto inner = [this]() -> Sequence {
        co_await Wait::Seconds(1);
        log.push_back("inner");
    };
    auto outer = [&]() -> Sequence {
        co_await inner();
        log.push_back("outer");
    };
    auto ticking = [this]() -> Sequence {
        for (;;) {
            co_await Wait::Frame();
            log.push_back("tick");
        }
    };
    SequenceHandle a = scene.Sequences().Start(owner, outer());
    SequenceHandle b = scene.Sequences().Start(other, ticking());
    Frame();
    parent.SetActive(false);  // the owner's parent: the owner goes inactive in the hierarchy
    EXPECT_TRUE(a.IsDone());
    // The awaited inner sequence is gone together with outer; otherwise it would still be counted
    // here.
    EXPECT_EQ(scene.Sequences().RunningCount(), 1u) << "only the other object's sequence is left";
    scene.Destroy(other);
    EXPECT_TRUE(b.IsDone());
    // The inner wait lasts 60 frames, so 70 are enough for a sequence that survived by mistake to
    // betray itself in the log.
    Frames(70);
    EXPECT_EQ(FrameOf("inner"), -1);
    EXPECT_EQ(FrameOf("outer"), -1);
    // Reactivating does not bring a stopped sequence back.
    parent.SetActive(true);
    Frames(70);
    EXPECT_EQ(FrameOf("outer"), -1);
}

TEST_F(SequenceTest, StopByHandleAndStopAllOfAnOwnerEvenFromInsideASequence) {
    SceneObject& owner = scene.CreateObject("Owner");
    // The name is taken by value because the coroutine frame then owns the string; a reference to
    // the caller's temporary would dangle after the first wait.
    auto forever = [this](std::string name) -> Sequence {
        for (;;) {
            co_await Wait::Frame();
            log.push_back(name);
        }
    };
    SequenceHandle a = scene.Sequences().Start(owner, forever("a"));
    scene.Sequences().Start(owner, forever("b"));
    auto stopper = [&]() -> Sequence {
        co_await Wait::Frame();
        // The running body cannot be torn down in the middle of a step. It carries on to its next
        // co_await, logging "after stop", and is not resumed from there.
        scene.Sequences().StopAllOf(owner);  // stops itself too
        log.push_back("after stop");
        co_await Wait::Frame();
        log.push_back("never");
    };
    // Stopped before any frame has passed, while suspended in its first wait, so "a" never reaches
    // the log.
    scene.Sequences().Stop(a);
    EXPECT_FALSE(a.IsRunning());
    scene.Sequences().Start(owner, stopper());
    Frames(3);
    EXPECT_EQ(FrameOf("a"), -1);
    EXPECT_EQ(FrameOf("after stop"), 1) << "the running sequence finishes its current step";
    EXPECT_EQ(FrameOf("never"), -1);
    EXPECT_EQ(scene.Sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, DelayedCallsCanBeCancelledByGroup) {
    // The last argument is the group number. Both calls are due after 6 frames, so the 10 updates
    // below would show the cancelled one if it had survived.
    scene.Delayed().Call([this] { log.push_back("hud"); }, 0.1, 7);
    scene.Delayed().Call([this] { log.push_back("board"); }, 0.1, 8);
    scene.Delayed().CancelGroup(7);
    for (int i = 0; i < 10; ++i) {
        Time::Advance(Time::kTargetDelta);
        scene.Delayed().Update();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"board"}));
}

TEST_F(SequenceTest, AnInactiveOwnerRefusesANewSequence) {
    SceneObject& owner = scene.CreateObject("Hidden");
    owner.SetActive(false);
    LogCapture capture;
    bool ran = false;
    // A refused sequence does not even run up to its first wait, and the returned handle already
    // reads as done, so code waiting on it would not hang.
    SequenceHandle h = scene.Sequences().Start(owner, [](bool& ran) -> Sequence {
        ran = true;
        co_return;
    }(ran));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(h.IsDone());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Hidden"));
}

TEST_F(SequenceTest, AnExceptionEndsOnlyThatSequenceWithALogLine) {
    SceneObject& owner = scene.CreateObject("Owner");
    LogCapture capture;
    SequenceHandle h = scene.Sequences().Start(owner, []() -> Sequence {
        // Waiting first moves the throw into the frame's sequence update. That Frame() returns
        // normally shows the exception is caught there and does not spread to the loop.
        co_await Wait::Frame();
        throw std::runtime_error("deal file broken");
    }());
    Frame();
    EXPECT_TRUE(h.IsDone());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "deal file broken"));
}

TEST_F(SequenceTest, DelayedCallsRunAfterOneFramePlusTheirSeconds) {
    // DelayAction lets one frame pass before its seconds begin, while Call counts from the moment
    // it is made. With zero seconds the two cannot be told apart; the 0.1 case shows the extra
    // frame.
    scene.Delayed().DelayAction(0, [this] { log.push_back("frame only"); });
    scene.Delayed().DelayAction(0.1, [this] { log.push_back("frame plus 0.1"); });
    scene.Delayed().Call([this] { log.push_back("next update"); }, 0);
    const auto cancelled = scene.Delayed().Call([this] { log.push_back("cancelled"); }, 0.05);
    // Due after 3 frames, so it would have run well within the loop had cancelling failed.
    scene.Delayed().Cancel(cancelled);
    for (int i = 0; i < 10; ++i) {
        Time::Advance(Time::kTargetDelta);
        scene.Delayed().Update();
        log.push_back("|");
    }
    EXPECT_EQ(FrameOf("next update"), 1);
    EXPECT_EQ(FrameOf("frame only"), 1);
    // The seconds count from the frame after the call: frame 1 + 6 frames.
    EXPECT_EQ(FrameOf("frame plus 0.1"), 7);
    EXPECT_EQ(FrameOf("cancelled"), -1);
}

TEST_F(SequenceTest, ADelayedCallThatSchedulesAnotherWaitsForTheNextFrame) {
    std::function<void()> again = [&] {
        log.push_back("call");
        // The limit keeps the test finite: if rescheduled calls ran within the same update, the
        // log would stop at 20 entries and fail the check rather than loop forever.
        if (log.size() < 20)
            scene.Delayed().Call(again, 0);
    };
    scene.Delayed().Call(again, 0);
    Time::Advance(Time::kTargetDelta);
    scene.Delayed().Update();
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Carries no behaviour; its type alone lets FindComponent tell whether the loaded scene's objects
// are present.
class BootMarker : public Component {};

TEST_F(SequenceTest, StartUpWaitsForAdditiveScenesAndFindsTheirComponents) {
    scene.Loader().Register(
        {"2.GamePlay", [](SceneObject& root) {
             root.GetScene().CreateObject("Board", &root).AddComponent<BootMarker>();
         }});
    SceneObject& boot = scene.CreateObject("Boot");
    LogCapture capture;
    auto startUp = [&]() -> Sequence {
        // An unknown name still yields a handle that can be awaited. It finishes without success,
        // so the start-up sequence goes on instead of hanging.
        LoadHandle missing = scene.Loader().LoadAdditive("1.NoSuchScene");
        co_await missing;
        log.push_back(missing.Succeeded() ? "missing loaded?" : "missing refused");
        LoadHandle gameplay = scene.Loader().LoadAdditive("2.GamePlay");
        co_await gameplay;
        log.push_back(gameplay.Succeeded() ? "gameplay loaded" : "gameplay failed");
    };
    scene.Sequences().Start(boot, startUp());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "1.NoSuchScene"));
    // Registering stores the builder without running it, and requesting the load builds nothing
    // yet either.
    EXPECT_EQ(scene.FindComponent<BootMarker>(), nullptr);
    for (int i = 0; i < 3; ++i) {
        Time::Advance(Time::kTargetDelta);
        // Sequences run before delayed calls here, as the expected frames rely on: a load that
        // finishes after the sequence phase of frame 1 is first noticed in frame 2.
        scene.Sequences().Update();
        scene.Delayed().Update();
        log.push_back("|");
    }
    EXPECT_EQ(FrameOf("missing refused"), 1);
    EXPECT_EQ(FrameOf("gameplay loaded"), 2) << "loaded in frame 1, seen by the next frame";
    EXPECT_TRUE(scene.Loader().IsLoaded("2.GamePlay"));
    EXPECT_NE(scene.FindComponent<BootMarker>(), nullptr);
    // Unloading removes the scene's objects from lookup at once, with no frame or sweep in
    // between.
    scene.Loader().Unload("2.GamePlay");
    EXPECT_EQ(scene.FindComponent<BootMarker>(), nullptr);
}

}  // namespace
}  // namespace engine
