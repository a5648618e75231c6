#pragma once
// Tweens: small animation values composed into larger ones and started on the scene.
//
//   factories    Move / LocalMove / AnchorMove (+ X, Y axis forms), Scale (uniform, per axis,
//                X, Y), RotateZ / LocalRotateZ (shortest way), Fade (opacity group, image, text),
//                ColorTo (image), Fill (image), PunchPosition, Float / Int value tweens
//   modifiers    SetEase (OutQuad when none is named), SetDelay, SetLoops, From, Relative,
//                OnStart, OnUpdate, OnComplete, SetTarget
//   timelines    Tween::Timeline() with Append, Join, Insert, AppendCallback, InsertCallback,
//                AppendInterval, PrependInterval
//   Start        hands the value to the TweenRunner, which owns it from then on
//   TweenHandle  a value naming a running tween: Complete, Kill, IsActive, IsDone; a handle to a
//                finished or killed tween is simply empty
//   TweenRunner  KillAll, CompleteAll, KillTweensOf(object), CompleteTweensOf(object),
//                IsMoving(object)
//
// Rules:
// - Start values are read when a tween begins playing (after its delay), each part of a timeline
//   when the timeline reaches it, so a move appended after another starts where that one ended.
// - A tween begins in the frame it was started and advances from the next frame on, so a 0.5 s
//   tween at 60 frames per second lands on the 30th frame after its start.
// - Complete jumps to the end and fires the completion callbacks before it returns; Kill stops
//   silently.
// - A tween whose target object has been destroyed stops silently; inside a timeline the part
//   on that object does nothing while the timeline goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"
#include "engine/ease.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class SceneObject;
class OpacityGroup;
class UiImage;
class Text;
class TweenRunner;

enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenNode;
// Called when a leaf begins: reads the start values and returns the setter for eased progress.
using TweenBegin = std::function<std::function<void(float)>(const TweenNode& node)>;

struct TweenNode {
    float duration = 0;
    float delay = 0;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool from = false;
    bool relative = false;
    Ref<SceneObject> target;
    bool hasTarget = false;
    bool movesTarget = false;                 // position tweens: a layout leaves such a child alone
    std::vector<Ref<SceneObject>> alsoNamed;  // further objects SetTarget named
    TweenBegin begin;
    std::function<void()> onStart, onUpdate, onComplete;

    bool isTimeline = false;
    std::vector<TweenNode> children;
    std::vector<float> childAt;
    float lastAppendAt = 0;

    [[nodiscard]] float LoopDuration() const;
    [[nodiscard]] float TotalDuration() const;  // infinite loops count once
};
}  // namespace detail

class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(TweenRunner* runner, std::shared_ptr<detail::Life> life, std::uint64_t id)
        : runner_(runner), life_(std::move(life)), id_(id) {}
    [[nodiscard]] bool IsActive() const;
    [[nodiscard]] bool IsDone() const { return !IsActive(); }
    explicit operator bool() const { return IsActive(); }
    // Jumps to the end; completion callbacks run before this returns.
    void Complete() const;
    // Stops without callbacks.
    void Kill() const;
    [[nodiscard]] std::uint64_t Id() const { return id_; }

  private:
    TweenRunner* runner_ = nullptr;
    std::shared_ptr<detail::Life> life_;
    std::uint64_t id_ = 0;
};

class Tween {
  public:
    Tween() = default;

    // --- position ---
    [[nodiscard]] static Tween Move(SceneObject& object, Vec3 world, float duration);
    [[nodiscard]] static Tween MoveX(SceneObject& object, float x, float duration);
    [[nodiscard]] static Tween MoveY(SceneObject& object, float y, float duration);
    [[nodiscard]] static Tween LocalMove(SceneObject& object, Vec3 local, float duration);
    [[nodiscard]] static Tween LocalMoveX(SceneObject& object, float x, float duration);
    [[nodiscard]] static Tween LocalMoveY(SceneObject& object, float y, float duration);
    [[nodiscard]] static Tween AnchorMove(SceneObject& object, Vec2 anchored, float duration);
    [[nodiscard]] static Tween AnchorMoveX(SceneObject& object, float x, float duration);
    [[nodiscard]] static Tween AnchorMoveY(SceneObject& object, float y, float duration);
    // Shakes the local position away from where it is and back: `vibrato` swings per second,
    // `elasticity` 0..1 how far each swing goes past the start to the other side.
    [[nodiscard]] static Tween PunchPosition(SceneObject& object, Vec3 punch, float duration,
                                             int vibrato = 10, float elasticity = 1);
    // --- scale and rotation ---
    [[nodiscard]] static Tween Scale(SceneObject& object, float uniform, float duration);
    [[nodiscard]] static Tween Scale(SceneObject& object, Vec3 scale, float duration);
    [[nodiscard]] static Tween ScaleX(SceneObject& object, float x, float duration);
    [[nodiscard]] static Tween ScaleY(SceneObject& object, float y, float duration);
    [[nodiscard]] static Tween LocalRotateZ(SceneObject& object, float degrees, float duration);
    [[nodiscard]] static Tween RotateZ(SceneObject& object, float degrees, float duration);
    // --- graphics ---
    [[nodiscard]] static Tween Fade(OpacityGroup& group, float alpha, float duration);
    [[nodiscard]] static Tween Fade(UiImage& image, float alpha, float duration);
    [[nodiscard]] static Tween Fade(Text& text, float alpha, float duration);
    [[nodiscard]] static Tween ColorTo(UiImage& image, Color color, float duration);
    [[nodiscard]] static Tween Fill(UiImage& image, float amount, float duration);
    // --- values ---
    [[nodiscard]] static Tween Float(float from, float to, float duration,
                                     std::function<void(float)> onValue);
    [[nodiscard]] static Tween Int(int from, int to, float duration,
                                   std::function<void(int)> onValue);
    // --- timelines ---
    [[nodiscard]] static Tween Timeline();
    Tween& Append(Tween tween);
    // Starts together with the last appended part.
    Tween& Join(Tween tween);
    Tween& Insert(float at, Tween tween);
    Tween& AppendCallback(std::function<void()> callback);
    Tween& InsertCallback(float at, std::function<void()> callback);
    Tween& AppendInterval(float seconds);
    // Shifts everything already in the timeline later.
    Tween& PrependInterval(float seconds);

    // --- modifiers ---
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Starts at the given value and goes to the current one.
    Tween& From();
    // The given value is added to the start value.
    Tween& Relative();
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    // Makes KillTweensOf(object) reach this tween (timelines have no target of their own; a
    // tween that animates an object keeps animating it and is also reached through `object`).
    Tween& SetTarget(SceneObject& object);

    [[nodiscard]] float Duration() const { return node_.LoopDuration(); }
    [[nodiscard]] float TotalDuration() const { return node_.TotalDuration(); }

    // Starts in the scene of the target, or the current scene for a tween without one.
    TweenHandle Start() const;
    TweenHandle Start(TweenRunner& runner) const;

    [[nodiscard]] const detail::TweenNode& Node() const { return node_; }

  private:
    friend struct TweenAccess;
    detail::TweenNode node_;
};

class TweenRunner {
  public:
    TweenRunner();
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    TweenHandle Start(const Tween& tween);
    // Frame phase: advances every tween by `dt` seconds (tweens started this frame by zero).
    void Update(float dt);

    void Complete(std::uint64_t id);
    void Kill(std::uint64_t id);
    [[nodiscard]] bool IsActive(std::uint64_t id) const;
    void KillAll();
    // Jumps every running tween to its end, completions included (a refused move that must
    // put everything in place at once).
    void CompleteAll();
    // Every tween that animates the object (or names it with SetTarget), timelines included.
    void KillTweensOf(const SceneObject& object);
    void CompleteTweensOf(const SceneObject& object);
    // True while a position tween is playing on the object.
    [[nodiscard]] bool IsMoving(const SceneObject& object) const;
    [[nodiscard]] std::size_t ActiveCount() const { return byId_.size(); }

  private:
    struct Active {
        const detail::TweenNode* node = nullptr;
        std::function<void(float)> apply;
        bool begun = false;
        bool finished = false;
        int lastLoop = 0;
        std::vector<Active> children;
    };
    struct Running {
        std::uint64_t id = 0;
        detail::TweenNode plan;  // the tween as started; `root` points into it
        Active root;
        double elapsed = 0;
        long long startFrame = 0;
        bool done = false;
    };
    void Build(Active& active, const detail::TweenNode& node);
    // Plays `active` to local time t; `toEnd` forces the end. True once finished.
    bool Goto(Active& active, double t, bool toEnd);
    void Begin(Active& active);
    void Apply(Active& active, float rawProgress);
    void FinishLeaf(Active& active);
    void ResetChildren(Active& active);
    void ReleaseMoving(Active& active);
    void Remove(std::uint64_t id, bool complete);
    [[nodiscard]] static bool References(const detail::TweenNode& node, const SceneObject* object);
    void Collect();

    std::shared_ptr<detail::Life> life_ = std::make_shared<detail::Life>();
    std::vector<std::unique_ptr<Running>> running_;
    std::unordered_map<std::uint64_t, Running*> byId_;
    std::unordered_map<const SceneObject*, int> moving_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
