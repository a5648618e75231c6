/*
 * Describes animations as trees of TweenNode data and plays them in a runner. A factory stores a
 * begin function, which later reads the start value and returns a closure that writes the value
 * for a given progress. Modifiers and timelines edit this data, and Start copies it into a
 * TweenRunner. Update adds up elapsed time, and Goto walks the tree with it to begin, loop and
 * finish nodes. byId_ lists the live tweens, while running_ owns their memory until Collect drops
 * the done ones, which waits until no update or removal is on the call stack.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/graphics.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace engine {

using detail::TweenNode;
using Applier = std::function<void(float)>;

// The templates below are not members of Tween and reach its node_ through this.
struct TweenAccess {
    static TweenNode& Node(Tween& t) { return t.node_; }
};

namespace {

// A tween of one value of an object, read with `get` when it begins and written with `set`.
template <typename V, typename Get, typename Set>
Tween ObjectTween(SceneObject& object, V to, float duration, bool moves, Get get, Set set) {
    Tween t;
    TweenNode& n = TweenAccess::Node(t);
    n.duration = duration;
    n.target = object.Handle();
    n.hasTarget = true;
    // Marks tweens that write a position. Begin counts them in moving_, and IsMoving reports the
    // object while the count stands.
    n.movesTarget = moves;
    // Runs when the tween begins, not when it is made, so a tween appended after another on the
    // same value starts from where that one left it.
    n.begin = [to, get, set, ref = object.Handle()](const TweenNode& node) -> Applier {
        SceneObject* o = ref.Get();
        if (!o)
            return {};
        V start = get(*o);
        // With a start of 10 and `to` of 5, the plain tween runs 10 to 5, a relative one 10 to 15,
        // a From one 5 to 10, and both together 15 to 10.
        V end = node.relative ? start + to : to;
        if (node.from)
            std::swap(start, end);
        // The object is looked up again on each write, because it may be destroyed while the tween
        // runs.
        return [start, end, set, ref](float p) {
            if (SceneObject* target = ref.Get())
                set(*target, Lerp(start, end, p));
        };
    };
    return t;
}

// The same for a value of a component; the tween's target is the component's object.
template <typename C, typename V, typename Get, typename Set>
Tween ComponentTween(C& component, V to, float duration, Get get, Set set) {
    Tween t;
    TweenNode& n = TweenAccess::Node(t);
    n.duration = duration;
    n.target = component.Object().Handle();
    n.hasTarget = true;
    // Holds the component itself as well as the target object: if only the component goes away,
    // the tween runs on to its end without writing.
    n.begin = [to, get, set,
               ref = component.template Handle<C>()](const TweenNode& node) -> Applier {
        C* c = ref.Get();
        if (!c)
            return {};
        V start = get(*c);
        V end = node.relative ? start + to : to;
        if (node.from)
            std::swap(start, end);
        return [start, end, set, ref](float p) {
            if (C* target = ref.Get())
                set(*target, Lerp(start, end, p));
        };
    };
    return t;
}

// The result may leave the 0 to 360 range on purpose, so that a plain Lerp turns the short way.
// From 350 to 10 the difference of -340 becomes 20 and the end is 370.
float ShortestAngleTo(float from, float to) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180)
        delta -= 360;
    if (delta < -180)
        delta += 360;
    return from + delta;
}

// Punch offset at progress p: alternating swings that shrink linearly to nothing.
float PunchCurve(float p, int segments, float elasticity) {
    if (p <= 0 || p >= 1)
        return 0;
    const float x = p * static_cast<float>(segments);
    const int i = std::min(static_cast<int>(x), segments - 1);
    auto key = [&](int k) -> float {
        if (k <= 0 || k >= segments)
            return 0;  // start and end at rest
        const float decay = 1.0f - static_cast<float>(k - 1) / static_cast<float>(segments - 1);
        return (k % 2 == 1) ? decay : -decay * elasticity;
    };
    return engine::Lerp(key(i), key(i + 1), x - static_cast<float>(i));
}

}  // namespace

// Length of one pass, without the node's own delay and loops. A timeline ends with its latest
// child: one placed at 0.3 with a delay of 0.1 and two loops of 0.2 ends at 0.8.
float TweenNode::LoopDuration() const {
    if (!isTimeline)
        return duration;
    float end = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        end = std::max(end, childAt[i] + children[i].delay + children[i].TotalDuration());
    }
    return end;
}

// An endless node has a negative loop count and is measured as one pass, so what is appended after
// it starts when its first pass ends.
float TweenNode::TotalDuration() const {
    return LoopDuration() * static_cast<float>(std::max(1, loops));
}

// --- factories ---

Tween Tween::Move(SceneObject& o, Vec3 world, float d) {
    return ObjectTween(
        o, world, d, true, [](SceneObject& s) { return s.Transform().Position(); },
        [](SceneObject& s, Vec3 v) { s.Transform().SetPosition(v); });
}
Tween Tween::MoveX(SceneObject& o, float x, float d) {
    return ObjectTween(
        o, x, d, true, [](SceneObject& s) { return s.Transform().Position().x; },
        [](SceneObject& s, float v) {
            // Reads the current position on each write and replaces one axis, so MoveX and MoveY
            // can run together on one object. The other one-axis tweens work the same way.
            Vec3 p = s.Transform().Position();
            p.x = v;
            s.Transform().SetPosition(p);
        });
}
Tween Tween::MoveY(SceneObject& o, float y, float d) {
    return ObjectTween(
        o, y, d, true, [](SceneObject& s) { return s.Transform().Position().y; },
        [](SceneObject& s, float v) {
            Vec3 p = s.Transform().Position();
            p.y = v;
            s.Transform().SetPosition(p);
        });
}
Tween Tween::LocalMove(SceneObject& o, Vec3 local, float d) {
    return ObjectTween(
        o, local, d, true, [](SceneObject& s) { return s.Transform().LocalPosition(); },
        [](SceneObject& s, Vec3 v) { s.Transform().SetLocalPosition(v); });
}
Tween Tween::LocalMoveX(SceneObject& o, float x, float d) {
    return ObjectTween(
        o, x, d, true, [](SceneObject& s) { return s.Transform().LocalPosition().x; },
        [](SceneObject& s, float v) {
            Vec3 p = s.Transform().LocalPosition();
            p.x = v;
            s.Transform().SetLocalPosition(p);
        });
}
Tween Tween::LocalMoveY(SceneObject& o, float y, float d) {
    return ObjectTween(
        o, y, d, true, [](SceneObject& s) { return s.Transform().LocalPosition().y; },
        [](SceneObject& s, float v) {
            Vec3 p = s.Transform().LocalPosition();
            p.y = v;
            s.Transform().SetLocalPosition(p);
        });
}
Tween Tween::AnchorMove(SceneObject& o, Vec2 anchored, float d) {
    return ObjectTween(
        o, anchored, d, true, [](SceneObject& s) { return s.Transform().AnchoredPosition(); },
        [](SceneObject& s, Vec2 v) { s.Transform().SetAnchoredPosition(v); });
}
Tween Tween::AnchorMoveX(SceneObject& o, float x, float d) {
    return ObjectTween(
        o, x, d, true, [](SceneObject& s) { return s.Transform().AnchoredPosition().x; },
        [](SceneObject& s, float v) {
            s.Transform().SetAnchoredPosition({v, s.Transform().AnchoredPosition().y});
        });
}
Tween Tween::AnchorMoveY(SceneObject& o, float y, float d) {
    return ObjectTween(
        o, y, d, true, [](SceneObject& s) { return s.Transform().AnchoredPosition().y; },
        [](SceneObject& s, float v) {
            s.Transform().SetAnchoredPosition({s.Transform().AnchoredPosition().x, v});
        });
}

Tween Tween::PunchPosition(SceneObject& o, Vec3 punch, float d, int vibrato, float elasticity) {
    Tween t;
    TweenNode& n = t.node_;
    n.duration = d;
    n.ease = Ease::Linear;  // the swings already slow down; an ease would bunch them up
    n.target = o.Handle();
    n.hasTarget = true;
    n.movesTarget = true;
    // vibrato is a rate per second: 10 over half a second gives 5 segments. Two is the lowest
    // useful number, since with one segment both keys are at rest and nothing moves.
    const int segments = std::max(2, static_cast<int>(static_cast<float>(vibrato) * d));
    const float e = Clamp01(elasticity);
    n.begin = [punch, segments, e, ref = o.Handle()](const TweenNode&) -> Applier {
        SceneObject* s = ref.Get();
        if (!s)
            return {};
        // The swings are added to the position found at the beginning. PunchCurve is 0 at both
        // ends, so the object comes back to this spot. From and Relative have no effect here.
        const Vec3 start = s->Transform().LocalPosition();
        return [start, punch, segments, e, ref](float p) {
            if (SceneObject* target = ref.Get()) {
                target->Transform().SetLocalPosition(start + punch * PunchCurve(p, segments, e));
            }
        };
    };
    return t;
}

Tween Tween::Scale(SceneObject& o, float uniform, float d) {
    return Scale(o, Vec3{uniform, uniform, uniform}, d);
}
Tween Tween::Scale(SceneObject& o, Vec3 scale, float d) {
    return ObjectTween(
        o, scale, d, false, [](SceneObject& s) { return s.Transform().LocalScale(); },
        [](SceneObject& s, Vec3 v) { s.Transform().SetLocalScale(v); });
}
Tween Tween::ScaleX(SceneObject& o, float x, float d) {
    return ObjectTween(
        o, x, d, false, [](SceneObject& s) { return s.Transform().LocalScale().x; },
        [](SceneObject& s, float v) {
            Vec3 sc = s.Transform().LocalScale();
            sc.x = v;
            s.Transform().SetLocalScale(sc);
        });
}
Tween Tween::ScaleY(SceneObject& o, float y, float d) {
    return ObjectTween(
        o, y, d, false, [](SceneObject& s) { return s.Transform().LocalScale().y; },
        [](SceneObject& s, float v) {
            Vec3 sc = s.Transform().LocalScale();
            sc.y = v;
            s.Transform().SetLocalScale(sc);
        });
}

Tween Tween::LocalRotateZ(SceneObject& o, float degrees, float d) {
    Tween t = ObjectTween(
        o, degrees, d, false, [](SceneObject& s) { return s.Transform().LocalRotationZ(); },
        [](SceneObject& s, float v) { s.Transform().SetLocalRotationZ(v); });
    // Shortest way: the end angle is chosen once the start angle is known.
    TweenNode& n = t.node_;
    // Replaces the begin function made by ObjectTween, whose straight Lerp would turn from 350 to
    // 10 the long way. Duration and target are kept.
    n.begin = [degrees, ref = o.Handle()](const TweenNode& node) -> Applier {
        SceneObject* s = ref.Get();
        if (!s)
            return {};
        float start = s->Transform().LocalRotationZ();
        // A relative turn takes the short way too: 270 from a start of 0 ends at -90.
        float end = ShortestAngleTo(start, node.relative ? start + degrees : degrees);
        if (node.from)
            std::swap(start, end);
        return [start, end, ref](float p) {
            if (SceneObject* target = ref.Get()) {
                target->Transform().SetLocalRotationZ(engine::Lerp(start, end, p));
            }
        };
    };
    return t;
}

Tween Tween::RotateZ(SceneObject& o, float degrees, float d) {
    Tween t = LocalRotateZ(o, degrees, d);
    // Only the begin function differs from LocalRotateZ: it reads and writes the world angle, so
    // the parent's rotation is taken into account on each write.
    t.node_.begin = [degrees, ref = o.Handle()](const TweenNode& node) -> Applier {
        SceneObject* s = ref.Get();
        if (!s)
            return {};
        float start = s->Transform().RotationZ();
        float end = ShortestAngleTo(start, node.relative ? start + degrees : degrees);
        if (node.from)
            std::swap(start, end);
        return [start, end, ref](float p) {
            if (SceneObject* target = ref.Get()) {
                target->Transform().SetRotationZ(engine::Lerp(start, end, p));
            }
        };
    };
    return t;
}

Tween Tween::Fade(OpacityGroup& g, float alpha, float d) {
    return ComponentTween(
        g, alpha, d, [](OpacityGroup& c) { return c.Alpha(); },
        [](OpacityGroup& c, float v) { c.SetAlpha(v); });
}
Tween Tween::Fade(UiImage& image, float alpha, float d) {
    return ComponentTween(
        image, alpha, d, [](UiImage& c) { return c.GetColor().a; },
        [](UiImage& c, float v) {
            // Alpha is put into the current colour, so a colour set by other code during the fade
            // is kept.
            Color col = c.GetColor();
            col.a = v;
            c.SetColor(col);
        });
}
Tween Tween::Fade(Text& text, float alpha, float d) {
    return ComponentTween(
        text, alpha, d, [](Text& c) { return c.GetColor().a; },
        [](Text& c, float v) {
            Color col = c.GetColor();
            col.a = v;
            c.SetColor(col);
        });
}
Tween Tween::ColorTo(UiImage& image, Color color, float d) {
    return ComponentTween(
        image, color, d, [](UiImage& c) { return c.GetColor(); },
        [](UiImage& c, Color v) { c.SetColor(v); });
}
Tween Tween::Fill(UiImage& image, float amount, float d) {
    return ComponentTween(
        image, amount, d, [](UiImage& c) { return c.FillAmount(); },
        [](UiImage& c, float v) { c.SetFillAmount(v); });
}

Tween Tween::Float(float from, float to, float d, std::function<void(float)> onValue) {
    Tween t;
    t.node_.duration = d;
    t.node_.begin = [from, to, onValue](const TweenNode& node) -> Applier {
        // Relative counts `to` from `from`: the values 2 and 3 run from 2 to 5.
        float a = from, b = node.relative ? from + to : to;
        if (node.from)
            std::swap(a, b);
        return [a, b, onValue](float p) {
            if (onValue)
                onValue(engine::Lerp(a, b, p));
        };
    };
    return t;
}

Tween Tween::Int(int from, int to, float d, std::function<void(int)> onValue) {
    Tween t;
    t.node_.duration = d;
    t.node_.begin = [from, to, onValue](const TweenNode& node) -> Applier {
        float a = static_cast<float>(from);
        float b = static_cast<float>(node.relative ? from + to : to);
        if (node.from)
            std::swap(a, b);
        return [a, b, onValue](float p) {
            // Rounds to the nearest whole number. A plain cast would drop the fraction and,
            // counting up, hold back the final value until progress reaches 1.
            if (onValue)
                onValue(static_cast<int>(std::lround(engine::Lerp(a, b, p))));
        };
    };
    return t;
}

// --- timelines ---

Tween Tween::Timeline() {
    Tween t;
    t.node_.isTimeline = true;
    t.node_.ease = Ease::Linear;
    return t;
}

Tween& Tween::Insert(float at, Tween tween) {
    assert(node_.isTimeline && "Append, Join and Insert need a Tween::Timeline()");
    // childAt and children are parallel lists: entry i of one is the start time of entry i of the
    // other, so they must grow together.
    node_.childAt.push_back(at);
    node_.children.push_back(std::move(tween.node_));
    return *this;
}

Tween& Tween::Append(Tween tween) {
    const float at = node_.LoopDuration();
    // Remembered for Join. After a tween of 1 second is appended at 0 and one of 2 seconds joined
    // to it, the next Append starts at 2, and a Join after that also starts at 2.
    node_.lastAppendAt = at;
    return Insert(at, std::move(tween));
}

Tween& Tween::Join(Tween tween) {
    // Only Append moves this mark forward; Insert, callbacks and AppendInterval leave it, so a
    // Join after an interval still starts with the last appended tween.
    return Insert(node_.lastAppendAt, std::move(tween));
}

Tween& Tween::InsertCallback(float at, std::function<void()> callback) {
    Tween call;
    // A callback is a child without a begin function whose completion does the work. It therefore
    // also runs when the timeline is completed early, but not when it is killed.
    call.node_.onComplete = std::move(callback);
    return Insert(at, std::move(call));
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
    return InsertCallback(node_.LoopDuration(), std::move(callback));
}

Tween& Tween::AppendInterval(float seconds) {
    Tween gap;
    gap.node_.duration = seconds;
    const float at = node_.LoopDuration();
    return Insert(at, std::move(gap));
}

Tween& Tween::PrependInterval(float seconds) {
    // Shifts the children and the Join mark alike, so their spacing stays: starts of 0 and 1
    // become 0.5 and 1.5 after an interval of 0.5.
    for (float& at : node_.childAt)
        at += seconds;
    node_.lastAppendAt += seconds;
    Tween gap;
    gap.node_.duration = seconds;
    return Insert(0, std::move(gap));
}

// --- modifiers ---

Tween& Tween::SetEase(Ease ease) {
    node_.ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    node_.delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // A negative count means endless, and 0 is taken as a single pass.
    node_.loops = loops == 0 ? 1 : loops;
    node_.loopType = type;
    return *this;
}
Tween& Tween::From() {
    // Only sets a flag that the begin function reads later, so its place in the chain of modifiers
    // does not matter.
    node_.from = true;
    return *this;
}
Tween& Tween::Relative() {
    node_.relative = true;
    return *this;
}
Tween& Tween::OnStart(std::function<void()> callback) {
    node_.onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    node_.onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    node_.onComplete = std::move(callback);
    return *this;
}
Tween& Tween::SetTarget(SceneObject& object) {
    if (node_.hasTarget) {
        // A tween that animates one object keeps it; the new one is only a name to kill it by.
        node_.alsoNamed.push_back(object.Handle());
    } else {
        node_.target = object.Handle();
        node_.hasTarget = true;
    }
    return *this;
}

// The runner takes its own copy of the plan, so one Tween can be started several times. If the
// target is already gone, nothing starts and the handle is inactive.
TweenHandle Tween::Start() const {
    if (node_.hasTarget) {
        SceneObject* target = node_.target.Get();
        if (!target)
            return {};
        return target->GetScene().Tweens().Start(*this);
    }
    // A timeline has no target of its own unless SetTarget gave it one, so it runs in the current
    // scene whatever its children animate.
    Scene* scene = Scene::Current();
    assert(scene && "a tween without a target needs a current scene");
    return scene ? scene->Tweens().Start(*this) : TweenHandle{};
}

TweenHandle Tween::Start(TweenRunner& runner) const {
    return runner.Start(*this);
}

// --- handles ---

bool TweenHandle::IsActive() const {
    // The order matters: life_ must show that the runner still exists before runner_ is called.
    return runner_ && life_ && life_->alive && runner_->IsActive(id_);
}
void TweenHandle::Complete() const {
    if (IsActive())
        runner_->Complete(id_);
}
void TweenHandle::Kill() const {
    if (IsActive())
        runner_->Kill(id_);
}

// --- runner ---

TweenRunner::TweenRunner() = default;

TweenRunner::~TweenRunner() {
    // Handles may outlive the runner; this flag makes them inactive.
    life_->alive = false;
}

TweenHandle TweenRunner::Start(const Tween& tween) {
    auto r = std::make_unique<Running>();
    r->id = nextId_++;
    r->plan = tween.Node();
    r->startFrame = Time::Frame();
    // Build stores pointers into r->plan, so the plan has to be in its final place first. Running
    // sits on the heap, and moving the unique_ptr into running_ does not move it.
    Build(r->root, r->plan);
    const std::uint64_t id = r->id;
    byId_[id] = r.get();
    running_.push_back(std::move(r));
    return {this, life_, id};
}

// Mirrors the plan as a tree of run states. Child i here belongs to child i of the node, which
// Goto relies on when it looks up childAt.
void TweenRunner::Build(Active& active, const TweenNode& node) {
    active.node = &node;
    active.children.resize(node.children.size());
    for (std::size_t i = 0; i < node.children.size(); ++i)
        Build(active.children[i], node.children[i]);
}

void TweenRunner::Begin(Active& a) {
    a.begun = true;
    const TweenNode& n = *a.node;
    // A node whose target is gone gets no apply function. Inside a timeline it still takes up its
    // time and fires its callbacks.
    if (!n.isTimeline && n.begin && !(n.hasTarget && !n.target))
        a.apply = n.begin(n);
    if (n.movesTarget && a.apply) {
        // A count rather than a flag, because several tweens may move one object and it counts as
        // moving until the last of them lets go.
        if (SceneObject* target = n.target.Get())
            ++moving_[target];
    }
    if (n.onStart)
        n.onStart();
}

void TweenRunner::Apply(Active& a, float raw) {
    if (a.apply)
        a.apply(Evaluate(a.node->ease, raw));
}

void TweenRunner::ReleaseMoving(Active& a) {
    const TweenNode& n = *a.node;
    if (!n.movesTarget || !a.apply || !a.begun)
        return;
    // With apply cleared, a second call returns early. Remove can thus visit nodes that have
    // already finished without counting down twice.
    a.apply = nullptr;
    if (SceneObject* target = n.target.Get()) {
        auto it = moving_.find(target);
        if (it != moving_.end() && --it->second <= 0)
            moving_.erase(it);
        // The layout that left this child alone may now place it.
        target->MarkLayoutDirty();
    } else {
        // The object is gone: drop any count kept under its address.
        for (auto it = moving_.begin(); it != moving_.end();) {
            it = n.target.Is(it->first) ? moving_.erase(it) : std::next(it);
        }
    }
}

void TweenRunner::FinishLeaf(Active& a) {
    // Set before the callback, so a callback that completes this same tween finds the node
    // finished and does not run it again.
    a.finished = true;
    const TweenNode& n = *a.node;
    if (n.onComplete)
        n.onComplete();
    ReleaseMoving(a);
}

// begun stays set, so onStart and the reading of start values happen once, while onComplete fires
// on each pass.
void TweenRunner::ResetChildren(Active& a) {
    for (Active& c : a.children) {
        c.finished = false;
        c.lastLoop = 0;
        ResetChildren(c);
    }
}

// Brings a node to time t on its parent's clock and returns true once it has finished. toEnd
// ignores the clock and the delay and also ends endless loops.
bool TweenRunner::Goto(Active& a, double t, bool toEnd) {
    if (a.finished)
        return true;
    const TweenNode& n = *a.node;
    const double local = t - n.delay;
    if (!toEnd && local < 0)
        return false;
    if (!a.begun)
        Begin(a);
    const double d = n.LoopDuration();
    const bool infinite = n.loops < 0;
    const int loops = std::max(1, n.loops);
    // A length of zero ends at once, even with endless loops, which also keeps the divisions by d
    // below from dividing by zero.
    const bool atEnd = toEnd || d <= 0 || (!infinite && local >= d * loops);

    if (n.isTimeline) {
        if (atEnd) {
            for (Active& c : a.children)
                Goto(c, std::numeric_limits<double>::max(), true);
        } else {
            const int loop = static_cast<int>(local / d);
            // A long frame can skip whole passes. Each one is driven to its end so that its
            // completions fire: with d = 0.1 and local = 0.35, three passes are finished before
            // the fourth is played.
            while (a.lastLoop < loop) {
                for (Active& c : a.children)
                    Goto(c, std::numeric_limits<double>::max(), true);
                ResetChildren(a);
                ++a.lastLoop;
            }
            // Time within the current pass. A child that is not due yet gets a negative time and
            // returns without beginning.
            const double lt = local - loop * d;
            for (std::size_t i = 0; i < a.children.size(); ++i) {
                Goto(a.children[i], lt - n.childAt[i], false);
            }
        }
        if (n.onUpdate)
            n.onUpdate();
        if (!atEnd)
            return false;
        a.finished = true;
        if (n.onComplete)
            n.onComplete();
        return true;
    }

    if (atEnd) {
        // An even number of yoyo passes ends where it began: two passes go there and back, so the
        // last write is for progress 0. The exact 0 or 1 is used however far the frame overshot.
        const bool endsBack = n.loopType == LoopType::Yoyo && !infinite && loops % 2 == 0;
        Apply(a, endsBack ? 0.0f : 1.0f);
        if (n.onUpdate)
            n.onUpdate();
        FinishLeaf(a);
        return true;
    }
    const int loop = static_cast<int>(local / d);
    // With d = 0.5 and local = 1.2, two passes are over and p is 0.4.
    float p = static_cast<float>((local - loop * d) / d);
    // Odd passes run backwards: 0.25 becomes 0.75. The ease is applied to the mirrored value, so
    // the way back retraces the way out.
    if (n.loopType == LoopType::Yoyo && loop % 2 == 1)
        p = 1 - p;
    Apply(a, p);
    if (n.onUpdate)
        n.onUpdate();
    return false;
}

void TweenRunner::Update(float dt) {
    // Callbacks may start or kill tweens and so change running_ and byId_. The loop therefore goes
    // over a copy of the ids, and tweens started during it wait for the next Update.
    std::vector<std::uint64_t> ids;
    ids.reserve(byId_.size());
    for (const auto& r : running_) {
        if (!r->done)
            ids.push_back(r->id);
    }
    // While depth_ is above zero Collect frees nothing, so r stays valid even if a callback kills
    // the tween being updated.
    ++depth_;
    const long long frame = Time::Frame();
    for (std::uint64_t id : ids) {
        auto it = byId_.find(id);
        if (it == byId_.end())
            continue;
        Running& r = *it->second;
        // Once the root's own target is gone the tween is dropped without its completion callback.
        if (r.plan.hasTarget && !r.plan.target) {
            Remove(id, false);
            continue;
        }
        // In the frame it was started a tween is played at time 0, since dt covers time before it
        // existed.
        if (frame != r.startFrame)
            r.elapsed += dt;
        if (Goto(r.root, r.elapsed, false)) {
            r.done = true;
            // Erased by id rather than by the iterator, which a callback may have made invalid by
            // removing this tween.
            byId_.erase(id);
        }
    }
    --depth_;
    Collect();
}

void TweenRunner::Remove(std::uint64_t id, bool complete) {
    auto it = byId_.find(id);
    if (it == byId_.end())
        return;
    Running& r = *it->second;
    // Marked done and taken off the list before any callback runs, so handles see it as inactive
    // and a nested Remove of the same id returns at once.
    r.done = true;
    byId_.erase(it);
    ++depth_;
    // Completing writes the end values and fires the callbacks; killing leaves the values as they
    // are and calls none.
    if (complete)
        Goto(r.root, std::numeric_limits<double>::max(), true);
    // Visits the whole tree, because nodes stopped halfway still hold a count in moving_ that
    // would keep a layout off their objects.
    std::vector<Active*> stack{&r.root};
    while (!stack.empty()) {
        Active* a = stack.back();
        stack.pop_back();
        ReleaseMoving(*a);
        for (Active& c : a->children)
            stack.push_back(&c);
    }
    --depth_;
    Collect();
}

void TweenRunner::Complete(std::uint64_t id) {
    Remove(id, true);
}

void TweenRunner::Kill(std::uint64_t id) {
    Remove(id, false);
}

bool TweenRunner::IsActive(std::uint64_t id) const {
    return byId_.count(id) != 0;
}

void TweenRunner::KillAll() {
    // Remove erases from byId_, so the ids are copied before the loop.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, r] : byId_)
        ids.push_back(id);
    for (std::uint64_t id : ids)
        Remove(id, false);
}

void TweenRunner::CompleteAll() {
    // Completions may start new tweens; those are left running.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, r] : byId_)
        ids.push_back(id);
    // Ids grow with each Start, so sorting them makes the completions run in the order the tweens
    // were started.
    std::sort(ids.begin(), ids.end());
    for (std::uint64_t id : ids)
        Remove(id, true);
}

// Looks through the children too, so a timeline counts as belonging to each object it animates or
// is named after.
bool TweenRunner::References(const TweenNode& node, const SceneObject* object) {
    if (node.hasTarget && node.target.Is(object))
        return true;
    for (const Ref<SceneObject>& named : node.alsoNamed) {
        if (named.Is(object))
            return true;
    }
    for (const TweenNode& c : node.children) {
        if (References(c, object))
            return true;
    }
    return false;
}

// Stops whole running plans: a timeline with one child on this object is killed together with its
// children on other objects.
void TweenRunner::KillTweensOf(const SceneObject& object) {
    std::vector<std::uint64_t> ids;
    for (const auto& r : running_) {
        if (!r->done && References(r->plan, &object))
            ids.push_back(r->id);
    }
    for (std::uint64_t id : ids)
        Remove(id, false);
}

void TweenRunner::CompleteTweensOf(const SceneObject& object) {
    // Gathered first, so tweens that the completion callbacks start on the same object are left
    // running.
    std::vector<std::uint64_t> ids;
    for (const auto& r : running_) {
        if (!r->done && References(r->plan, &object))
            ids.push_back(r->id);
    }
    for (std::uint64_t id : ids)
        Remove(id, true);
}

// True from the moment a moving tween begins until it finishes or is removed; one still waiting
// out its delay does not count.
bool TweenRunner::IsMoving(const SceneObject& object) const {
    return moving_.count(&object) != 0;
}

void TweenRunner::Collect() {
    // Only the outermost Update or Remove gets past this, when no caller still holds a reference
    // to a Running.
    if (depth_ > 0)
        return;
    running_.erase(
        std::remove_if(running_.begin(), running_.end(), [](const auto& r) { return r->done; }),
        running_.end());
}

}  // namespace engine
