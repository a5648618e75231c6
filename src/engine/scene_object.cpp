/*
 * Keeps the links between parents and children and the flags that decide whether components run.
 * activeSelf_ is the object's own wish, attached_ says it belongs to the scene's tree, and
 * activeInHierarchy_ combines both with the parent's state. SetActive and SetParent change the
 * wish or the links first, then compare the wanted state with activeInHierarchy_ and leave the
 * flag update and callbacks to Scene::Activate or Deactivate. Parents own their children, and
 * DetachChild and InsertChild pass that ownership on.
 */
#include "engine/scene_object.h"

#include <algorithm>

#include "engine/layout.h"
#include "engine/scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(scene),
      name_(std::move(name)),
      life_(std::make_shared<detail::Life>()),
      transform_(*this) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Parent() const {
    if (parent_ == &scene_.Root())
        return nullptr;
    return parent_;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    if (parent_ && parent_->layout_)
        parent_->layout_->MarkDirty();
    // In a detached tree the wish is just stored; Scene::Instantiate reads it once the tree is
    // attached.
    if (!attached_)
        return;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    const bool nowActive = parentActive && active;
    // Under an inactive parent, SetActive(true) ends here: false equals false, so no callbacks
    // run. The stored wish takes effect when the parent is activated.
    if (nowActive == activeInHierarchy_)
        return;
    if (nowActive) {
        scene_.Activate(*this);
    } else {
        std::vector<Component*> wasLive;
        scene_.Deactivate(*this, wasLive);
    }
}

void SceneObject::SetParent(SceneObject* parent, ParentMode mode) {
    SceneObject* newParent = parent ? parent : &scene_.Root();
    assert(newParent != this && !newParent->IsChildOf(*this) && "a parent cannot be its own child");
    // Nothing moves, so the sibling order stays and the two keeping modes have no work.
    if (newParent == parent_) {
        if (mode == ParentMode::ResetLocal) {
            transform_.SetLocalPosition({0, 0, 0});
            transform_.SetLocalScale(1.0f);
            transform_.SetLocalRotationZ(0);
        }
        return;
    }
    // Read before detaching, because world values depend on the old chain of parents.
    const Vec3 worldPosition = transform_.Position();
    const float worldRotation = transform_.RotationZ();
    const Vec3 worldScale = transform_.LossyScale();

    std::unique_ptr<SceneObject> self;
    if (parent_) {
        parent_->DetachChild(this, self);
    } else {
        assert(false && "only detached template roots have no parent; use Scene::Instantiate");
        return;
    }
    newParent->InsertChild(std::move(self), newParent->children_.size());

    switch (mode) {
        case ParentMode::KeepWorld: {
            transform_.SetPosition(worldPosition);
            transform_.SetRotationZ(worldRotation);
            // Undoes the new parent's scale: a world scale of 6 under a parent scale of 2 gives a
            // local 3. On an axis where the parent's scale is 0, the world value 6 is kept to
            // avoid dividing by zero.
            const Vec3 p = newParent->transform_.LossyScale();
            auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
            transform_.SetLocalScale(
                {divide(worldScale.x, p.x), divide(worldScale.y, p.y), divide(worldScale.z, p.z)});
            break;
        }
        case ParentMode::KeepLocal:
            break;
        case ParentMode::ResetLocal:
            transform_.SetLocalPosition({0, 0, 0});
            transform_.SetLocalScale(1.0f);
            transform_.SetLocalRotationZ(0);
            break;
    }

    if (attached_ != newParent->attached_)
        SetAttachedRecursive(newParent->attached_);
    if (!attached_)
        return;
    // activeInHierarchy_ still holds the state from before the move, so going from one active
    // parent to another runs no callbacks.
    const bool nowActive = newParent->activeInHierarchy_ && activeSelf_;
    if (nowActive && !activeInHierarchy_) {
        scene_.Activate(*this);
    } else if (!nowActive && activeInHierarchy_) {
        std::vector<Component*> wasLive;
        scene_.Deactivate(*this, wasLive);
    }
}

int SceneObject::SiblingIndex() const {
    if (!parent_)
        return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    const int current = SiblingIndex();
    const int last = static_cast<int>(siblings.size()) - 1;
    index = std::clamp(index, 0, last);
    if (index == current)
        return;
    // The index counts positions after the removal, so it is the final one: moving A to 2 in A, B,
    // C, D leaves B, C, D, and inserting gives B, C, A, D.
    std::unique_ptr<SceneObject> self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + index, std::move(self));
    if (parent_->layout_)
        parent_->layout_->MarkDirty();
}

void SceneObject::SetAsLastSibling() {
    if (parent_)
        SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        if (p == &ancestor)
            return true;
    }
    return false;
}

// Takes one path part per round: for "a/b" it looks for a child "a", then for "b" under it. The
// first match at a level is final; a second child named "a" is not tried. Inactive objects are
// found too.
SceneObject* SceneObject::Find(const std::string& path) const {
    const SceneObject* current = this;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const SceneObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        current = next;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

// A child's whole branch is searched before its next sibling, so a deep match under the first
// child wins over a direct second child.
SceneObject* SceneObject::FindRecursive(const std::string& name) const {
    for (const auto& child : children_) {
        if (child->name_ == name)
            return child.get();
        if (SceneObject* found = child->FindRecursive(name))
            return found;
    }
    return nullptr;
}

void SceneObject::MarkLayoutDirty() {
    if (layout_)
        layout_->MarkDirty();
    if (parent_ && parent_->layout_)
        parent_->layout_->MarkDirty();
}

void SceneObject::MarkSubtreeLayoutsDirty() {
    if (layout_)
        layout_->MarkDirty();
    for (auto& child : children_)
        child->MarkSubtreeLayoutsDirty();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    if (auto* layout = dynamic_cast<LayoutGroup*>(&c)) {
        assert(!layout_ && "one layout group per object");
        layout_ = layout;
    }
    components_.push_back(std::move(component));
    // Here the callbacks wait for Scene::Activate, which finds the component by its created_ flag.
    if (!attached_ || !activeInHierarchy_)
        return;
    c.created_ = true;
    c.OnCreated();
    // Tested again because OnCreated may have disabled or destroyed the component or switched its
    // object off.
    if (c.enabled_ && !c.IsDestroyed() && activeInHierarchy_)
        scene_.EnableComponent(c);
}

// Leaves the child's attached and active flags as they were; SetParent relies on the old values to
// see what changed.
void SceneObject::DetachChild(SceneObject* child, std::unique_ptr<SceneObject>& out) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const auto& p) { return p.get() == child; });
    assert(it != children_.end());
    out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    if (layout_)
        layout_->MarkDirty();
}

void SceneObject::InsertChild(std::unique_ptr<SceneObject> child, std::size_t index) {
    child->parent_ = this;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    if (layout_)
        layout_->MarkDirty();
}

// Sets the object's own flag before its children's, which build on it. Runs no callbacks, and
// needs attached_ to be up to date.
void SceneObject::RefreshActive(bool parentActive) {
    activeInHierarchy_ = attached_ && parentActive && activeSelf_;
    for (auto& child : children_)
        child->RefreshActive(activeInHierarchy_);
}

void SceneObject::SetAttachedRecursive(bool attached) {
    attached_ = attached;
    for (auto& child : children_)
        child->SetAttachedRecursive(attached);
}

}  // namespace engine
