/*
 * Runs coroutines as timed sequences: starting one executes it at once up to its first wait, and
 * later passes resume it when that wait is over. An awaiter writes what it waits for into the
 * coroutine's promise, where the runner reads it on each pass. Entries are looked up by id in
 * byId_, since resumed code can start and stop sequences, itself included. Ending or stopping
 * therefore only queues a coroutine in toDestroy_, and Collect frees it once no resume is in
 * progress.
 */
#include "engine/sequence.h"

#include <algorithm>
#include <exception>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace engine {

namespace {
// Float time sums drift; a wait of 1 s at 60 fps must end on frame 60, not 61.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Rethrows the current exception to sort it by type, logs it and returns, so the coroutine reaches
// its final suspend. The runner then sees it as done, and a waiting parent goes on as after a
// normal end.
void Sequence::promise_type::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A timed sequence stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("A timed sequence stopped on an unknown exception");
    }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_)
        handle_.destroy();
}

// False lets the parent run on without suspending; true keeps it suspended until Finish or Stop
// clears its child. Without a runner nothing could drive the child, and since Release gave up its
// ownership, it is destroyed here.
bool Sequence::ChildAwaiter::await_suspend(Handle parent) {
    promise_type& p = parent.promise();
    p.wait = {};
    p.wait.kind = detail::SequenceWait::Kind::Child;
    if (!p.runner) {
        child.destroy();
        return false;
    }
    return p.runner->StartChild(p.id, child);
}

namespace Wait {
Awaiter Frame() {
    Awaiter a;
    a.wait.kind = detail::SequenceWait::Kind::Frame;
    a.wait.frame = Time::Frame();
    return a;
}
Awaiter Seconds(double seconds) {
    if (seconds <= 0)
        return Frame();
    Awaiter a;
    a.wait.kind = detail::SequenceWait::Kind::Seconds;
    // Kept besides the due time, so that even a tiny wait cannot end in the frame it began.
    a.wait.frame = Time::Frame();
    a.wait.due = Time::SinceStart() + seconds;
    return a;
}
Awaiter EndOfFrame() {
    Awaiter a;
    a.wait.kind = detail::SequenceWait::Kind::EndOfFrame;
    a.wait.frame = Time::Frame();
    return a;
}
Awaiter Until(std::function<bool()> condition) {
    Awaiter a;
    // Tested before the move below empties it. A true result skips the suspension, so the sequence
    // runs on in the same frame.
    a.readyNow = condition();
    a.wait.kind = detail::SequenceWait::Kind::Condition;
    a.wait.ready = std::move(condition);
    return a;
}
Awaiter While(std::function<bool()> condition) {
    return Until([c = std::move(condition)] { return !c(); });
}
}  // namespace Wait

bool SequenceHandle::IsRunning() const {
    return runner_ && runnerLife_ && runnerLife_->alive && runner_->IsRunning(id_);
}

SequenceRunner::SequenceRunner() = default;

SequenceRunner::~SequenceRunner() {
    // Comes first, because destroying frames below can run destructors that ask a SequenceHandle,
    // which must then see the runner as gone.
    life_->alive = false;
    StopEverything();
    Collect();
}

SequenceHandle SequenceRunner::Start(SceneObject& owner, Sequence sequence) {
    if (owner.IsDestroyed() || !owner.ActiveInHierarchy()) {
        Log::Warning("A timed sequence cannot start on the inactive object \"" + owner.Name() +
                     "\"");
        return {};
    }
    return {this, life_, Launch(sequence.Release(), owner.Handle(), true, 0)};
}

SequenceHandle SequenceRunner::Start(Sequence sequence) {
    return {this, life_, Launch(sequence.Release(), {}, false, 0)};
}

std::uint64_t SequenceRunner::Launch(Sequence::Handle h, Ref<SceneObject> owner, bool hasOwner,
                                     std::uint64_t parent) {
    // A moved-from sequence has no coroutine. Ids start at 1, so 0 also stands for "no parent" and
    // "no child".
    if (!h)
        return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->handle = h;
    entry->owner = std::move(owner);
    entry->hasOwner = hasOwner;
    entry->parent = parent;
    h.promise().runner = this;
    h.promise().id = entry->id;
    Entry& ref = *entry;
    // Copied because Resume may end the sequence and free its entry, leaving ref dangling.
    const std::uint64_t id = ref.id;
    byId_[id] = &ref;
    entries_.push_back(std::move(entry));
    Resume(ref);
    return id;
}

bool SequenceRunner::StartChild(std::uint64_t parentId, Sequence::Handle child) {
    auto it = byId_.find(parentId);
    // A parent stopped during its own run is no longer registered; the child is dropped unstarted
    // and the parent runs on to its next suspension.
    if (it == byId_.end()) {
        child.destroy();
        return false;
    }
    Entry& parent = *it->second;
    const std::uint64_t childId = Launch(child, parent.owner, parent.hasOwner, parentId);
    if (!IsRunning(childId))
        return false;
    // Launch may have grown entries_, but Entry objects are stable behind unique_ptr.
    parent.child = childId;
    parent.handle.promise().wait.child = childId;
    return true;
}

void SequenceRunner::Resume(Entry& entry) {
    ++depth_;
    // Drops the old wait and any condition stored in it, so a finished wait cannot be mistaken for
    // a new one.
    entry.handle.promise().wait = {};
    entry.handle.resume();
    --depth_;
    if (entry.finished)
        return;  // stopped from inside its own run
    if (entry.handle.done())
        Finish(entry);
    Collect();
}

void SequenceRunner::Finish(Entry& entry) {
    if (entry.finished)
        return;
    entry.finished = true;
    toDestroy_.push_back(entry.handle);
    const std::uint64_t parentId = entry.parent;
    const std::uint64_t id = entry.id;
    byId_.erase(id);
    // A parent waiting on this child goes on in the same frame.
    auto it = byId_.find(parentId);
    if (it != byId_.end()) {
        Entry& parent = *it->second;
        if (parent.child == id) {
            parent.child = 0;
            Resume(parent);
        }
    }
}

// Marks the sequence and its chain of children finished without resuming a waiting parent, which
// Stop does itself. If A waits on B and B on C, stopping A queues all three.
void SequenceRunner::StopEntry(std::uint64_t id) {
    auto it = byId_.find(id);
    if (it == byId_.end())
        return;
    Entry& entry = *it->second;
    entry.finished = true;
    byId_.erase(it);
    toDestroy_.push_back(entry.handle);
    if (entry.child)
        StopEntry(entry.child);
}

void SequenceRunner::Stop(const SequenceHandle& handle) {
    const std::uint64_t id = handle.Id();
    auto it = byId_.find(id);
    if (it == byId_.end())
        return;
    const std::uint64_t parentId = it->second->parent;
    StopEntry(id);
    // A parent waiting on a child that was stopped goes on, as it would if the child had ended.
    auto p = byId_.find(parentId);
    if (p != byId_.end() && p->second->child == id) {
        p->second->child = 0;
        Resume(*p->second);
    }
    Collect();
}

void SequenceRunner::StopAllOf(const SceneObject& owner) {
    std::vector<std::uint64_t> ids;
    for (const auto& e : entries_) {
        if (!e->finished && e->hasOwner && e->owner.Is(&owner))
            ids.push_back(e->id);
    }
    for (std::uint64_t id : ids)
        StopEntry(id);
    Collect();
}

void SequenceRunner::StopInactiveOwners() {
    std::vector<std::uint64_t> ids;
    for (const auto& e : entries_) {
        if (e->finished || !e->hasOwner)
            continue;
        SceneObject* owner = e->owner.Get();
        if (!owner || !owner->ActiveInHierarchy())
            ids.push_back(e->id);
    }
    for (std::uint64_t id : ids)
        StopEntry(id);
    Collect();
}

void SequenceRunner::StopEverything() {
    for (const auto& e : entries_) {
        if (!e->finished)
            StopEntry(e->id);
    }
    Collect();
}

bool SequenceRunner::IsReady(const Entry& entry) const {
    const detail::SequenceWait& w = entry.handle.promise().wait;
    using Kind = detail::SequenceWait::Kind;
    switch (w.kind) {
        case Kind::None:
        case Kind::Frame:
            return Time::Frame() > w.frame;
        case Kind::Seconds:
            // A 1 s wait begun at 2.0 s is due at 3.0; a clock that drifted to 2.9999999 still
            // passes, as the added 1e-6 lifts it above 3.0.
            return Time::Frame() > w.frame && Time::SinceStart() + kTimeEpsilon >= w.due;
        case Kind::EndOfFrame:
            return false;
        case Kind::Condition:
            return w.ready && w.ready();
        case Kind::Child:
            return entry.child == 0;
    }
    return false;
}

void SequenceRunner::Update() {
    // A snapshot of ids, because resumed code can grow entries_ or end sequences listed here. One
    // started during this pass has already run to its first wait and is not looked at until the
    // next.
    std::vector<std::uint64_t> ids;
    ids.reserve(entries_.size());
    for (const auto& e : entries_) {
        if (!e->finished)
            ids.push_back(e->id);
    }
    for (std::uint64_t id : ids) {
        auto it = byId_.find(id);
        if (it == byId_.end())
            continue;
        Entry& entry = *it->second;
        // Tells a sequence without an owner from one whose owner is gone, as both would give a
        // null pointer.
        if (entry.hasOwner) {
            SceneObject* owner = entry.owner.Get();
            if (!owner || !owner->ActiveInHierarchy()) {
                StopEntry(id);
                continue;
            }
        }
        if (IsReady(entry))
            Resume(entry);
    }
    Collect();
}

void SequenceRunner::RunEndOfFrame() {
    // Collected once, so a sequence that waits for the end of the frame in a loop runs once per
    // call.
    std::vector<std::uint64_t> ids;
    for (const auto& e : entries_) {
        if (!e->finished &&
            e->handle.promise().wait.kind == detail::SequenceWait::Kind::EndOfFrame) {
            ids.push_back(e->id);
        }
    }
    for (std::uint64_t id : ids) {
        auto it = byId_.find(id);
        if (it != byId_.end())
            Resume(*it->second);
    }
    Collect();
}

bool SequenceRunner::IsRunning(std::uint64_t id) const {
    return byId_.count(id) != 0;
}

std::size_t SequenceRunner::RunningCount() const {
    return byId_.size();
}

void SequenceRunner::Collect() {
    // Destroying a coroutine that is still executing is undefined behaviour, so nested calls leave
    // the work to a later one at depth zero.
    if (depth_ > 0)
        return;
    while (!toDestroy_.empty()) {
        // Swapped out because destructors may queue more handles during the loop; the outer while
        // picks those up.
        std::vector<Sequence::Handle> frames;
        frames.swap(toDestroy_);
        // Destroying a frame runs its locals' destructors, which may stop further sequences.
        ++depth_;
        for (auto h : frames)
            h.destroy();
        --depth_;
    }
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->finished; }),
        entries_.end());
}

}  // namespace engine
