#pragma once
// Timed sequences: functions that run across frames, written as C++20 coroutines.
//
//   Sequence              the return type of a sequence function (`Sequence IAppear() {...}`)
//   co_await Wait::Frame()          resume on the next frame
//   co_await Wait::Seconds(s)       resume on the first frame at least s seconds of game time later
//   co_await Wait::EndOfFrame()     resume after this frame has been drawn
//   co_await Wait::Until(f) / While(f)  resume once f() is true / false (at once if it already is)
//   co_await OtherSequence()        run another sequence to its end (stopping this one stops it)
//   co_await handle                 anything with IsDone(): a tween, a load, a SequenceHandle
//   SequenceRunner        starts sequences for an owner object and resumes them each frame
//   SequenceHandle        a value naming one started sequence; Stop by handle or by owner
//
// A sequence runs synchronously from Start up to its first wait. Sequences owned by an object
// stop when that object is deactivated or destroyed, the way the game's views expect their
// pending animations to vanish with them. Times come from engine::Time, which the frame loop
// advances before anything else in a frame, so a wait begun during a frame never counts that
// frame's own time.
//
// Write sequences as member or free functions taking what they need as parameters. A lambda
// coroutine reads its captures through the lambda object, which must then outlive the sequence.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/detail/coroutine.h"
#include "engine/ref.h"

namespace engine {

class SceneObject;
class SequenceRunner;

namespace detail {
struct SequenceWait {
    enum class Kind { None, Frame, Seconds, EndOfFrame, Condition, Child };
    Kind kind = Kind::None;
    long long frame = 0;  // frame the wait began on
    double due = 0;       // Seconds: the time it ends
    std::function<bool()> ready;
    std::uint64_t child = 0;
};
}  // namespace detail

template <typename T>
concept Doneable = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

class Sequence {
  public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct promise_type {
        detail::SequenceWait wait;
        SequenceRunner* runner = nullptr;
        std::uint64_t id = 0;
        bool failed = false;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        template <typename A>
        decltype(auto) await_transform(A&& awaitable) {
            if constexpr (std::same_as<std::remove_cvref_t<A>, Sequence>) {
                return ChildAwaiter{awaitable.Release()};
            } else if constexpr (Doneable<std::remove_cvref_t<A>>) {
                return DoneAwaiter<std::remove_cvref_t<A>>{awaitable};
            } else {
                return std::forward<A>(awaitable);
            }
        }
    };

    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Internal: hands the coroutine over to the runner.
    [[nodiscard]] Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

  private:
    explicit Sequence(Handle h) : handle_(h) {}

    struct ChildAwaiter {
        coro::coroutine_handle<promise_type> child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    template <typename T>
    struct DoneAwaiter {
        T target;
        bool await_ready() const { return target.IsDone(); }
        void await_suspend(Handle h) {
            auto& w = h.promise().wait;
            w = {};
            w.kind = detail::SequenceWait::Kind::Condition;
            w.ready = [t = target] { return t.IsDone(); };
        }
        void await_resume() const noexcept {}
    };

    Handle handle_ = nullptr;
};

// The awaitables a sequence can wait on.
namespace Wait {
struct Awaiter {
    detail::SequenceWait wait;
    bool readyNow = false;
    bool await_ready() const noexcept { return readyNow; }
    void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
[[nodiscard]] Awaiter Frame();
// Zero or fewer seconds still wait one frame.
[[nodiscard]] Awaiter Seconds(double seconds);
[[nodiscard]] Awaiter EndOfFrame();
[[nodiscard]] Awaiter Until(std::function<bool()> condition);
[[nodiscard]] Awaiter While(std::function<bool()> condition);
}  // namespace Wait

class SequenceHandle {
  public:
    SequenceHandle() = default;
    SequenceHandle(SequenceRunner* runner, std::shared_ptr<detail::Life> runnerLife,
                   std::uint64_t id)
        : runner_(runner), runnerLife_(std::move(runnerLife)), id_(id) {}
    [[nodiscard]] bool IsRunning() const;
    // True once finished or stopped (and for an empty handle).
    [[nodiscard]] bool IsDone() const { return !IsRunning(); }
    [[nodiscard]] std::uint64_t Id() const { return id_; }
    explicit operator bool() const { return IsRunning(); }

  private:
    SequenceRunner* runner_ = nullptr;
    std::shared_ptr<detail::Life> runnerLife_;  // the handle may outlive the scene
    std::uint64_t id_ = 0;
};

class SequenceRunner {
  public:
    SequenceRunner();
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs the sequence up to its first wait. An inactive owner refuses it (logged), as a
    // sequence on a hidden view would never be stopped by that view going away.
    SequenceHandle Start(SceneObject& owner, Sequence sequence);
    // A sequence that belongs to no object: only Stop or StopEverything ends it early.
    SequenceHandle Start(Sequence sequence);

    void Stop(const SequenceHandle& handle);
    void StopAllOf(const SceneObject& owner);
    // Stops the sequences whose owner is destroyed or no longer active in the hierarchy.
    void StopInactiveOwners();
    void StopEverything();

    // Frame phase: resumes every sequence whose wait is over.
    void Update();
    // After drawing: resumes the sequences waiting for the end of the frame.
    void RunEndOfFrame();

    [[nodiscard]] bool IsRunning(std::uint64_t id) const;
    [[nodiscard]] std::size_t RunningCount() const;

    // Internal (child sequences): starts `child` for the sequence `parentId`; false when the child
    // already ended during its first run, so the parent need not wait.
    bool StartChild(std::uint64_t parentId, Sequence::Handle child);

  private:
    struct Entry {
        std::uint64_t id = 0;
        Sequence::Handle handle;
        Ref<SceneObject> owner;
        bool hasOwner = false;
        std::uint64_t parent = 0;
        std::uint64_t child = 0;
        bool finished = false;
    };
    std::uint64_t Launch(Sequence::Handle h, Ref<SceneObject> owner, bool hasOwner,
                         std::uint64_t parent);
    void Resume(Entry& entry);
    void Finish(Entry& entry);
    void StopEntry(std::uint64_t id);
    [[nodiscard]] bool IsReady(const Entry& entry) const;
    void Collect();

    std::shared_ptr<detail::Life> life_ = std::make_shared<detail::Life>();
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<std::uint64_t, Entry*> byId_;
    std::vector<Sequence::Handle> toDestroy_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;  // resumes in progress; frames are destroyed only at depth zero
};

}  // namespace engine
