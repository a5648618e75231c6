/*
 * Checks the tween system: easing values, delays, loops, timelines, completing and killing, and
 * what happens when objects or whole scenes disappear. Tests build a tween, start it, step the
 * clock in frames of 1/60 second and compare the animated value with one worked out by hand.
 * Tweens bound to an object start through that object's scene, while free value tweens and
 * timelines are handed the scene's tween manager. Complete and Kill are the two ways to end one
 * early: the first applies end values and runs callbacks, the second does neither.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

#include "engine/delayed_call.h"
#include "engine/graphics.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/time.h"
#include "engine/tween.h"

namespace engine {
namespace {

class TweenTest : public ::testing::Test {
  protected:
    TweenTest() {
        Time::Reset();
        card = &scene.CreateObject("Card");
    }
    // Only the clock and the tweens move here. No component callbacks, sequences or sweeps run, so
    // tests that destroy objects call SweepDestroyed themselves.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Time::Advance(Time::kTargetDelta);
            scene.Tweens().Update(Time::Delta());
        }
    }
    float X() const { return card->Transform().Position().x; }
    Scene scene;
    // Owned by the scene; valid as long as the scene lives and nobody destroys the card.
    SceneObject* card;
};

struct EaseCase {
    Ease ease;
    const char* name;
    float quarter;  // value at 0.25 of the way
    float half;
    // GoogleTest finds this by argument-dependent lookup and prints the curve's name in failures
    // instead of raw bytes.
    friend void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }
};

class EaseValues : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseValues, AOneSecondFloatTweenAtAQuarterAndAtHalfway) {
    const EaseCase& c = GetParam();
    // Starts outside the range the curves produce, so a setter that is never called cannot pass
    // unnoticed.
    float value = -1;
    Tween::Float(0, 1, 1, [&](float v) { value = v; }).SetEase(c.ease).Start(scene.Tweens());
    // 15 frames are a quarter of the one-second tween, 30 are half of it and 60 the whole.
    Frames(15);
    EXPECT_NEAR(value, c.quarter, 2e-4);
    Frames(15);
    EXPECT_NEAR(value, c.half, 2e-4);
    Frames(30);
    EXPECT_FLOAT_EQ(value, 1) << "every curve lands on its end value";
}

// Expected values are the curve formulas at 0.25 and 0.5: InQuad is t * t, giving 0.0625 and 0.25,
// and OutQuad is 1 - (1 - t)^2, giving 0.4375 and 0.75. The Back curves leave the range 0 to 1 on
// purpose, so results must not be clamped. The names become test name suffixes and so have to be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    AllCurves, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, "Linear", 0.25f, 0.5f},
                      EaseCase{Ease::InSine, "InSine", 0.0761205f, 0.2928932f},
                      EaseCase{Ease::OutSine, "OutSine", 0.3826834f, 0.7071068f},
                      EaseCase{Ease::InOutSine, "InOutSine", 0.1464466f, 0.5f},
                      EaseCase{Ease::InQuad, "InQuad", 0.0625f, 0.25f},
                      EaseCase{Ease::OutQuad, "OutQuad", 0.4375f, 0.75f},
                      EaseCase{Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f},
                      EaseCase{Ease::InCubic, "InCubic", 0.015625f, 0.125f},
                      EaseCase{Ease::OutCubic, "OutCubic", 0.578125f, 0.875f},
                      EaseCase{Ease::InOutCubic, "InOutCubic", 0.0625f, 0.5f},
                      EaseCase{Ease::InCirc, "InCirc", 0.0317541f, 0.1339746f},
                      EaseCase{Ease::OutCirc, "OutCirc", 0.6614378f, 0.8660254f},
                      EaseCase{Ease::InBack, "InBack", -0.0641366f, -0.0876975f},
                      EaseCase{Ease::OutBack, "OutBack", 0.8174097f, 1.0876975f},
                      EaseCase{Ease::OutElastic, "OutElastic", 0.9116117f, 1.015625f},
                      EaseCase{Ease::OutBounce, "OutBounce", 0.4726563f, 0.765625f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, TheDefaultCurveIsOutQuad) {
    Tween::MoveX(*card, 100, 1).Start();
    Frames(30);
    // Halfway through, OutQuad has covered 1 - 0.5 * 0.5 = 0.75 of the distance; a linear default
    // would give 50.
    EXPECT_NEAR(X(), 75, 1e-2);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndCallsBackBeforeReturning) {
    bool completed = false;
    TweenHandle h =
        Tween::Move(*card, {200, 100, 0}, 1).OnComplete([&] { completed = true; }).Start();
    Frames(10);
    h.Complete();
    EXPECT_TRUE(completed);
    EXPECT_EQ(card->Transform().Position(), (Vec3{200, 100, 0}));
    EXPECT_FALSE(h.IsActive());
    h.Complete();  // an empty handle does nothing
}

TEST_F(TweenTest, CompleteAllPutsEveryMovingThingInPlaceAtOnce) {
    SceneObject& other = scene.CreateObject("Other");
    int completions = 0;
    Tween::MoveX(*card, 30, 1).OnComplete([&] { ++completions; }).Start();
    // Three frames are 0.05 seconds, far short of the one-second delay, so this tween has not
    // begun when CompleteAll reaches it.
    Tween::MoveY(other, 40, 2).SetDelay(1).OnComplete([&] { ++completions; }).Start();
    Frames(3);
    scene.Tweens().CompleteAll();
    EXPECT_EQ(completions, 2);
    EXPECT_FLOAT_EQ(X(), 30);
    EXPECT_FLOAT_EQ(other.Transform().Position().y, 40) << "a tween still in its delay too";
    EXPECT_EQ(scene.Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCallbacks) {
    bool completed = false;
    TweenHandle h = Tween::MoveX(*card, 200, 1)
                        .SetEase(Ease::Linear)
                        .OnComplete([&] { completed = true; })
                        .Start();
    Frames(30);
    h.Kill();
    // Long enough for the tween to have finished had it survived. The card stays at 100, where 30
    // linear frames had brought it.
    Frames(60);
    EXPECT_FALSE(completed);
    EXPECT_NEAR(X(), 100, 0.1);
    // Done means no longer running; it does not say that the end was reached.
    EXPECT_TRUE(h.IsDone());
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
    // The delay covers 30 frames. The start value is read after it, as 60 rather than the original
    // 0, so halfway through the remaining half second the card is at 60 + 0.5 * (100 - 60) = 80.
    Tween::MoveX(*card, 100, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).Start();
    Frames(10);
    card->Transform().SetPosition({60, 0, 0});  // moved by something else during the delay
    Frames(20);                                 // the delay is over: the tween begins here
    EXPECT_NEAR(X(), 60, 1e-3);
    Frames(15);
    EXPECT_NEAR(X(), 80, 0.1);
}

TEST_F(TweenTest, ATimelineAppendsJoinsAndCallsBackOnTime) {
    std::vector<std::string> log;
    SceneObject& other = scene.CreateObject("Other");
    Tween timeline = Tween::Timeline();
    // Append places a part at the current end and Join places it alongside the previous part. The
    // first move and the scale both fill 0 to 0.5 s, the halfway callback sits at 0.5 and the
    // second move fills 0.5 to 1. InsertCallback takes an absolute time, so "quarter" fires first
    // although it is added after the others.
    timeline.Append(Tween::MoveX(*card, 100, 0.5f).SetEase(Ease::Linear))
        .Join(Tween::Scale(other, 2, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { log.push_back("halfway"); })
        .Append(Tween::MoveX(*card, 0, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.25f, [&] { log.push_back("quarter"); })
        .OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(timeline.Duration(), 1.0f);
    timeline.Start(scene.Tweens());
    Frames(15);
    EXPECT_EQ(log, (std::vector<std::string>{"quarter"}));
    EXPECT_NEAR(X(), 50, 0.1);
    EXPECT_NEAR(other.Transform().LocalScale().x, 1.5f, 1e-2);
    Frames(15);
    EXPECT_EQ(log, (std::vector<std::string>{"quarter", "halfway"}));
    Frames(15);
    // The second move began where the first ended.
    EXPECT_NEAR(X(), 50, 0.1);
    Frames(15);
    EXPECT_EQ(log.back(), "done");
    EXPECT_NEAR(X(), 0, 1e-3);
}

TEST_F(TweenTest, CompletingATimelineRunsEveryRemainingPartAndCallbackInOrder) {
    std::vector<std::string> log;
    Tween t = Tween::Timeline();
    t.Append(Tween::MoveX(*card, 100, 1))
        .AppendCallback([&] { log.push_back("a"); })
        .Append(Tween::MoveX(*card, 300, 1).OnComplete([&] { log.push_back("b"); }))
        .OnComplete([&] { log.push_back("done"); });
    TweenHandle h = t.Start(scene.Tweens());
    Frames(5);
    // Only 5 of 120 frames have passed, so both moves still lie ahead. Completing plays them in
    // timeline order, with a part's own completion callback running before that of the timeline.
    h.Complete();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "done"}));
    EXPECT_FLOAT_EQ(X(), 300);
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
    float value = 0;
    Tween::Float(0, 10, 0.5f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .Start(scene.Tweens());
    // Each loop takes 30 frames. Frame 15 is halfway up, frame 45 is halfway back down, and frame
    // 75 lies past the end at 60, where the value must rest at 0.
    Frames(15);
    EXPECT_NEAR(value, 5, 1e-2);
    Frames(30);
    EXPECT_NEAR(value, 5, 1e-2) << "on the way back";
    Frames(30);
    EXPECT_FLOAT_EQ(value, 0) << "an even number of yoyo loops ends at the start";
}

TEST_F(TweenTest, ATweenOnADestroyedObjectStopsSilentlyAndATimelineGoesOn) {
    bool completed = false, timelineDone = false;
    SceneObject& doomed = scene.CreateObject("Doomed");
    // Losing the object is not a completion: the tween ends and its callback stays silent.
    TweenHandle alone = Tween::MoveX(doomed, 100, 1).OnComplete([&] { completed = true; }).Start();
    Tween t = Tween::Timeline();
    // The timeline loses its only part but still plays out its duration and reports its own
    // completion, so code waiting for it is not stranded.
    t.Append(Tween::MoveX(doomed, 100, 0.2f)).OnComplete([&] { timelineDone = true; });
    t.Start(scene.Tweens());
    Frames(2);
    scene.Destroy(doomed);
    // Releases the memory for real, so that the following updates run with the tween's object gone
    // and not merely marked as destroyed.
    scene.SweepDestroyed();
    Frames(70);
    EXPECT_FALSE(alone.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_TRUE(timelineDone);
}

TEST_F(TweenTest, KillTweensOfReachesTimelinesThatAnimateTheObject) {
    SceneObject& other = scene.CreateObject("Other");
    Tween t = Tween::Timeline();
    // The card is animated only by the second part, which has not started yet. Killing by object
    // still finds it and ends the whole timeline, including the part that moves the other object.
    t.Append(Tween::MoveX(other, 10, 1)).Append(Tween::MoveX(*card, 10, 1));
    TweenHandle timeline = t.Start(scene.Tweens());
    TweenHandle own = Tween::ScaleY(*card, 3, 1).Start();
    TweenHandle unrelated = Tween::ScaleY(other, 3, 1).Start();
    scene.Tweens().KillTweensOf(*card);
    EXPECT_FALSE(timeline.IsActive());
    EXPECT_FALSE(own.IsActive());
    EXPECT_TRUE(unrelated.IsActive());
}

TEST_F(TweenTest, NamingAnotherTargetKeepsTheAnimatedObject) {
    SceneObject& owner = scene.CreateObject("Animator");
    // SetTarget changes which object KillTweensOf matches, not which object is animated; IsMoving
    // goes on reporting the card.
    TweenHandle h = Tween::MoveX(*card, 100, 1).SetTarget(owner).Start();
    Frames(5);
    EXPECT_TRUE(scene.Tweens().IsMoving(*card)) << "the card is still the moving object";
    scene.Tweens().KillTweensOf(owner);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, RotateTakesTheShortestWay) {
    card->Transform().SetLocalRotationZ(350);
    // From 350 to 10 the short way is +20 degrees, so halfway is 360, which fmod folds to 0. Going
    // the long way down would pass 180 at this point.
    Tween::LocalRotateZ(*card, 10, 1).SetEase(Ease::Linear).Start();
    Frames(30);
    EXPECT_NEAR(std::fmod(card->Transform().LocalRotationZ() + 360, 360.0f), 0, 1e-2);
}

TEST_F(TweenTest, PunchSwingsAroundTheStartAndComesBack) {
    card->Transform().SetLocalPosition({10, 0, 0});
    float maxX = 10, minX = 10;
    Tween::PunchPosition(*card, {20, 0, 0}, 1, 10, 0)
        .OnUpdate([&] {
            // Sampled after each step because the peak comes partway through and the end position
            // reveals nothing about it.
            maxX = std::max(maxX, X());
            minX = std::min(minX, X());
        })
        .Start();
    // One frame more than the one-second duration, so that rounding in the summed deltas cannot
    // leave the punch unfinished.
    Frames(61);
    EXPECT_NEAR(maxX, 30, 0.5) << "the first swing reaches the full strength";
    EXPECT_GE(minX, 10 - 1e-3) << "no elasticity: never past the start";
    EXPECT_NEAR(X(), 10, 1e-3);
}

TEST_F(TweenTest, FadesReachGroupsImagesAndText) {
    auto& group = card->AddComponent<OpacityGroup>();
    auto& image = card->AddComponent<UiImage>();
    auto& text = card->AddComponent<Text>("9");
    // Completing straight after starting applies the end value without a frame, so each line
    // checks just which property its tween writes. The image receives both a fade and a fill, and
    // neither may disturb the other.
    Tween::Fade(group, 0, 1).Start().Complete();
    Tween::Fade(image, 0.5f, 1).Start().Complete();
    Tween::Fill(image, 0.25f, 1).Start().Complete();
    Tween::Fade(text, 0.2f, 1).Start().Complete();
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    EXPECT_FLOAT_EQ(image.GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(text.GetColor().a, 0.2f);
}

TEST_F(TweenTest, IntTweensReportRoundedValues) {
    std::vector<int> seen;
    Tween::Int(0, 3, 0.5f,
               [&](int v) {
                   // Records changes only. The value moves 0.1 per frame over 30 frames, so no
                   // whole number can be skipped between two updates.
                   if (seen.empty() || seen.back() != v)
                       seen.push_back(v);
               })
        .SetEase(Ease::Linear)
        .Start(scene.Tweens());
    Frames(31);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TweenTest, FromAndRelative) {
    card->Transform().SetPosition({100, 0, 0});
    // From swaps the ends: the tween starts at 40 and returns to the current 100. After one frame
    // OutQuad has covered about 3% of the 60 units, so x is near 42.
    Tween::MoveX(*card, 40, 1).From().Start();
    Frames(1);
    EXPECT_LT(X(), 45) << "From starts at the given value";
    scene.Tweens().CompleteTweensOf(*card);
    EXPECT_FLOAT_EQ(X(), 100);
    // Relative treats 25 as an offset from the current position, giving 100 + 25.
    Tween::MoveX(*card, 25, 1).Relative().Start().Complete();
    EXPECT_FLOAT_EQ(X(), 125);
}

TEST(TweenHandle, AHandleOutlivingItsSceneReadsEmpty) {
    // Declared outside the inner block so that it outlives the scene; Kill on the emptied handle
    // must then do nothing.
    TweenHandle h;
    {
        Scene scene;
        SceneObject& o = scene.CreateObject("O");
        h = Tween::MoveX(o, 1, 1).Start();
        EXPECT_TRUE(h.IsActive());
    }
    EXPECT_FALSE(h.IsActive());
    h.Kill();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(TweenTest, ALoopedTimelineReplaysItsCallbacksEachLoop) {
    int calls = 0;
    Tween t = Tween::Timeline();
    // The callback sits at 0.25 s of a 0.5 s loop, so it is due at 0.25, 0.75 and 1.25 s. After 31
    // frames only the first has passed; after 91 the three loops are over.
    t.AppendInterval(0.25f).AppendCallback([&] { ++calls; }).AppendInterval(0.25f);
    t.SetLoops(3);
    bool done = false;
    t.OnComplete([&] { done = true; }).Start(scene.Tweens());
    Frames(31);
    EXPECT_EQ(calls, 1);
    Frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTweenAndDestroyItsObject) {
    SceneObject& copy = scene.CreateObject("FlyingCopy");
    Tween::MoveX(copy, 50, 0.1f)
        .OnComplete([&] {
            // Starts a tween and destroys the finished one's object from within the tween update
            // itself, so the manager has to tolerate both while it is stepping through its tweens.
            Tween::MoveX(*card, 80, 0.1f).SetEase(Ease::Linear).Start();
            scene.Destroy(copy);  // the copy goes back once it has landed
        })
        .Start();
    // The 0.1 s tween needs 6 frames and the seventh is a margin for rounding. The 6 after the
    // sweep bring the card's own tween to its end.
    Frames(7);
    scene.SweepDestroyed();
    EXPECT_EQ(scene.FindObject("FlyingCopy"), nullptr);
    Frames(6);
    EXPECT_NEAR(X(), 80, 1e-3);
}

TEST(SceneLifetime, RunningTweensSequencesAndCallsDieQuietlyWithTheirScene) {
    SequenceHandle sequence;
    TweenHandle tween;
    {
        Scene scene;
        SceneObject& o = scene.CreateObject("O");
        tween =
            Tween::MoveX(o, 1, 10).OnComplete([] { FAIL() << "killed, not completed"; }).Start();
        // The loop has no end of its own, so a done handle afterwards proves that the scene
        // stopped it. The object comes in as a parameter because the lambda is a temporary.
        sequence = scene.Sequences().Start(o, [](SceneObject& obj) -> Sequence {
            for (;;) {
                co_await Wait::Frame();
                obj.Transform().SetLocalScale(2.0f);
            }
        }(o));
        scene.Delayed().Call([] { FAIL() << "cancelled with the scene"; }, 1);
    }
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(sequence.IsDone());
}

}  // namespace
}  // namespace engine
