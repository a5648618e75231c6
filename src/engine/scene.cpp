/*
 * Runs the life of an object tree: objects enter under a hidden root, their components go through
 * created, enabled, first-frame and per-frame callbacks, and Destroy takes them out. Activate and
 * EnableComponent feed startQueue_, which RunFrameCallbacks empties before it calls OnFrame.
 * Callbacks may change the tree, so the loops walk lists gathered beforehand and check flags again
 * before a call. The raw pointers in those lists stay valid because destroyed memory waits in two
 * graveyards until SweepDestroyed, which must therefore not run inside a callback.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/delayed_call.h"
#include "engine/input.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/pool.h"
#include "engine/scene_loader.h"
#include "engine/screen.h"
#include "engine/sequence.h"
#include "engine/tween.h"

namespace engine {

namespace {
// Live scenes, newest last; the newest is the current one. A list rather than one pointer so
// that destroying scenes out of order never leaves a dangling current scene.
std::vector<Scene*>& LiveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}
}  // namespace

Scene::Scene()
    : root_(std::make_unique<SceneObject>(*this, "<root>")),
      sequences_(std::make_unique<SequenceRunner>()),
      tweens_(std::make_unique<TweenRunner>()),
      delayed_(std::make_unique<DelayedCalls>()),
      input_(std::make_unique<Input>(*this)),
      screen_(std::make_unique<Screen>()),
      camera_(std::make_unique<Camera>(*screen_)),
      pools_(std::make_unique<TemplatePools>(*this)),
      loader_(std::make_unique<SceneLoader>(*this)) {
    // Children take their attached and active state from their parent; the root has none, so it is
    // switched on by hand.
    root_->attached_ = true;
    root_->activeInHierarchy_ = true;
    root_->transform_.SetSizeDelta({0, 0});
    LiveScenes().push_back(this);
}

Scene::~Scene() {
    // Objects go first, with their callbacks, while the services they may call still exist.
    while (!root_->children_.empty())
        Destroy(*root_->children_.back());
    sequences_->StopEverything();
    tweens_->KillAll();
    delayed_->CancelAll();
    // Done here rather than left to the members: the services are declared after the graveyards,
    // so they would be gone before the objects are freed.
    SweepDestroyed();
    auto& live = LiveScenes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Scene* Scene::Current() {
    return LiveScenes().empty() ? nullptr : LiveScenes().back();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    SceneObject* p = parent ? parent : root_.get();
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    ref.attached_ = p->attached_;
    p->InsertChild(std::move(object), p->children_.size());
    ref.RefreshActive(p->activeInHierarchy_);
    return ref;
}

// Under a parent that is itself still detached, the tree is just linked in and its callbacks wait
// until the outer tree is attached. Under an inactive parent they wait for its activation.
SceneObject& Scene::Instantiate(const Template& tmpl, SceneObject* parent) {
    SceneObject* p = parent ? parent : root_.get();
    auto object = std::make_unique<SceneObject>(*this, tmpl.name);
    SceneObject& ref = *object;
    if (tmpl.build)
        tmpl.build(ref);  // detached: no callbacks while the tree is built
    p->InsertChild(std::move(object), p->children_.size());
    if (p->attached_) {
        ref.SetAttachedRecursive(true);
        if (p->activeInHierarchy_ && ref.activeSelf_)
            Activate(ref);
    }
    return ref;
}

// Two passes over one list, so the OnCreated pass is finished before the first OnEnabled here.
// Components already created or live are gathered too and drop out at the flag checks.
void Scene::Activate(SceneObject& subtreeRoot) {
    const bool parentActive = subtreeRoot.parent_ ? subtreeRoot.parent_->activeInHierarchy_ : true;
    std::vector<Component*> candidates;
    // Objects already active keep their state; only the newly active ones are collected.
    subtreeRoot.RefreshActive(parentActive);
    subtreeRoot.CollectActivation(candidates);
    for (Component* c : candidates) {
        if (c->created_ || c->IsDestroyed() || !c->object_->activeInHierarchy_)
            continue;
        c->created_ = true;
        c->OnCreated();
    }
    for (Component* c : candidates) {
        if (c->IsDestroyed() || !c->created_ || !c->enabled_ || c->live_)
            continue;
        if (!c->object_->activeInHierarchy_)
            continue;
        EnableComponent(*c);
    }
}

void SceneObject::CollectActivation(std::vector<Component*>& out) {
    if (!activeInHierarchy_)
        return;
    for (auto& c : components_) {
        if (!c->IsDestroyed())
            out.push_back(c.get());
    }
    for (auto& child : children_)
        child->CollectActivation(out);
}

// The active flags drop before the first OnDisabled, so callbacks already see their object as
// inactive. A component whose object a callback switched back on is passed over.
void Scene::Deactivate(SceneObject& subtreeRoot, std::vector<Component*>& wasLive) {
    CollectLive(subtreeRoot, wasLive);
    const bool parentActive = subtreeRoot.parent_ ? subtreeRoot.parent_->activeInHierarchy_ : true;
    subtreeRoot.RefreshActive(parentActive);
    for (Component* c : wasLive) {
        if (c->live_ && !c->object_->activeInHierarchy_)
            DisableComponent(*c);
    }
    sequences_->StopInactiveOwners();
}

void Scene::CollectLive(SceneObject& object, std::vector<Component*>& out) {
    for (auto& c : object.components_) {
        if (c->live_ && !c->IsDestroyed())
            out.push_back(c.get());
    }
    for (auto& child : object.children_)
        CollectLive(*child, out);
}

void Scene::EnableComponent(Component& c) {
    c.live_ = true;
    c.OnEnabled();
    // Enabled, disabled and enabled again before a frame, a component is still queued once. The
    // queue holds handles, so one destroyed in the meantime reads empty.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(c.Handle());
    }
}

void Scene::DisableComponent(Component& c) {
    // Cleared before the callback: if OnDisabled destroys its own component, DestroyComponentNow
    // finds live_ false and does not call OnDisabled again.
    c.live_ = false;
    c.OnDisabled();
}

void Scene::Destroy(SceneObject& object) {
    assert(&object != root_.get() && "the scene's root cannot be destroyed");
    if (object.IsDestroyed())
        return;
    if (object.activeInHierarchy_) {
        std::vector<Component*> wasLive;
        CollectLive(object, wasLive);
        for (Component* c : wasLive) {
            if (c->live_)
                DisableComponent(*c);
        }
    }
    // Destroyed callbacks, children first, then mark everything dead.
    std::vector<SceneObject*> stack{&object}, order;
    // Lists parents before their descendants, to be read backwards. For object A with children B
    // and C, and D under B, order becomes A, C, B, D, and the callbacks run for D, B, C, A.
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (auto& child : o->children_)
            stack.push_back(child.get());
    }
    // The objects are marked dead before the first OnDestroyed, so a callback that destroys one of
    // them again returns at once. Components are marked singly, after their own callback.
    for (SceneObject* o : order)
        o->life_->alive = false;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (auto& c : (*it)->components_) {
            if (c->IsDestroyed())
                continue;
            const bool wasCreated = c->created_;
            if (wasCreated)
                c->OnDestroyed();
            c->life_->alive = false;
        }
        (*it)->activeInHierarchy_ = false;
    }
    if (object.parent_) {
        std::unique_ptr<SceneObject> owned;
        object.parent_->DetachChild(&object, owned);
        graveyard_.push_back(std::move(owned));
    }
    sequences_->StopInactiveOwners();
}

void Scene::Destroy(Component& component) {
    if (component.IsDestroyed())
        return;
    DestroyComponentNow(component);
}

void Scene::DestroyComponentNow(Component& c) {
    if (c.live_)
        DisableComponent(c);
    if (c.created_)
        c.OnDestroyed();
    c.life_->alive = false;
    SceneObject& owner = *c.object_;
    if (owner.layout_ && static_cast<Component*>(owner.layout_) == &c)
        owner.layout_ = nullptr;
    auto& list = owner.components_;
    // Searched after the callbacks, because they may have added or removed components and so
    // invalidated an iterator taken earlier.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        componentGraveyard_.push_back(std::move(*it));
        list.erase(it);
    }
}

// Children are pushed in reverse so that the first is popped first: with roots A and B and a child
// A1 of A, the order is A, A1, B. An inactive object hides its whole branch.
SceneObject* Scene::FindObject(const std::string& name) const {
    std::vector<const SceneObject*> stack;
    for (auto it = root_->children_.rbegin(); it != root_->children_.rend(); ++it) {
        stack.push_back(it->get());
    }
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_)
            continue;
        if (o->name_ == name)
            return const_cast<SceneObject*>(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    return nullptr;
}

void Scene::RunFrameCallbacks() {
    std::vector<Ref<Component>> starting;
    // After the swap, components enabled by an OnFirstFrame queue for the next call, and the
    // vector being walked does not change.
    starting.swap(startQueue_);
    for (auto& ref : starting) {
        Component* c = ref.Get();
        if (!c)
            continue;
        // Cleared before the live_ check: a disabled component drops out of the queue here, and
        // EnableComponent must be able to queue it again.
        c->startQueued_ = false;
        if (c->started_)
            continue;
        if (!c->live_)
            continue;  // disabled before its first frame: starts when enabled again
        c->started_ = true;
        c->OnFirstFrame();
    }
    // A component disabled before it started waits in the queue for its next enabling.
    std::vector<Component*> live;
    live.reserve(256);
    // Gathered after the starts, so a component gets OnFirstFrame and its first OnFrame in the
    // same call. One enabled during the starts is held back by started_ until the next call.
    CollectLive(*root_, live);
    for (Component* c : live) {
        if (c->live_ && c->started_ && !c->IsDestroyed())
            c->OnFrame();
    }
}

// Does not look at started_, so an enabled component still waiting for its first frame gets the
// call too. One that becomes live during the broadcast misses it.
void Scene::Broadcast(const std::function<void(Component&)>& call) {
    std::vector<Component*> live;
    CollectLive(*root_, live);
    for (Component* c : live) {
        if (c->live_ && !c->IsDestroyed())
            call(*c);
    }
}

void Scene::NotifyPause(bool paused) {
    Broadcast([paused](Component& c) { c.OnPause(paused); });
}

void Scene::NotifyFocus(bool focused) {
    Broadcast([focused](Component& c) { c.OnFocus(focused); });
}

void Scene::NotifyQuit() {
    Broadcast([](Component& c) { c.OnQuit(); });
}

// Whatever a destructor destroys lands in the emptied graveyards and waits for the next sweep.
void Scene::SweepDestroyed() {
    // Freeing may run destructors that destroy nothing further, but swap first to stay safe.
    std::vector<std::unique_ptr<SceneObject>> objects;
    objects.swap(graveyard_);
    std::vector<std::unique_ptr<Component>> components;
    components.swap(componentGraveyard_);
    objects.clear();
    components.clear();
}

void Scene::RegisterLayout(LayoutGroup* layout) {
    layouts_.push_back(layout);
}

void Scene::UnregisterLayout(LayoutGroup* layout) {
    layouts_.erase(std::remove(layouts_.begin(), layouts_.end(), layout), layouts_.end());
}

void Scene::RegisterCanvas(Canvas* canvas) {
    canvases_.push_back(canvas);
}

// Like layouts, canvases are borrowed pointers and must be unregistered before they are freed.
void Scene::UnregisterCanvas(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

}  // namespace engine
