#pragma once
// One object of the scene tree: a name, an active flag, a tag and layer, a transform, components
// and ordered children.
//
//   tree        Parent, Children, SetParent (keep world position, keep local values, or reset),
//               sibling order (SetAsFirstSibling, SetAsLastSibling, SetSiblingIndex)
//   activity    SetActive, ActiveSelf, ActiveInHierarchy
//   components  AddComponent, GetComponent, GetComponentInChildren, GetComponentsInChildren
//   lookup      Find("child/grandchild"), FindRecursive
//   handles     Handle() gives a Ref that reads empty after Destroy
//
// Sibling order is drawing and hit order: later siblings draw on top and are hit first.
#include <cassert>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/transform.h"

namespace engine {

class Scene;
class LayoutGroup;

enum class ParentMode {
    KeepWorld,   // world position, rotation and scale stay where they are
    KeepLocal,   // local values are kept, so the object moves with its new parent
    ResetLocal,  // local position zero, scale one, rotation zero
};

class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // 0..31; overlap queries filter by a mask of layers.
    [[nodiscard]] int Layer() const { return layer_; }
    void SetLayer(int layer) {
        assert(layer >= 0 && layer < 32);
        layer_ = layer;
    }

    [[nodiscard]] RectTransform& Transform() { return transform_; }
    [[nodiscard]] const RectTransform& Transform() const { return transform_; }
    [[nodiscard]] Scene& GetScene() const { return scene_; }
    [[nodiscard]] Ref<SceneObject> Handle() { return {this, life_}; }
    [[nodiscard]] bool IsDestroyed() const { return !life_->alive; }

    // --- activity ---
    [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- tree ---
    // Null for a root object (whose parent is the scene's hidden root).
    [[nodiscard]] SceneObject* Parent() const;
    [[nodiscard]] std::size_t ChildCount() const { return children_.size(); }
    [[nodiscard]] SceneObject* Child(std::size_t index) const { return children_[index].get(); }
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& Children() const {
        return children_;
    }
    // A null parent makes this a root object.
    void SetParent(SceneObject* parent, ParentMode mode = ParentMode::KeepWorld);
    [[nodiscard]] int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    [[nodiscard]] bool IsChildOf(const SceneObject& ancestor) const;

    // A path of child names separated by '/', relative to this object.
    [[nodiscard]] SceneObject* Find(const std::string& path) const;
    // The first descendant with this name, depth first.
    [[nodiscard]] SceneObject* FindRecursive(const std::string& name) const;

    // --- components ---
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->IsDestroyed())
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && attached_)
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf_)
                continue;
            if (auto* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeSelf_)
            return;
        for (const auto& c : components_) {
            if (c->IsDestroyed())
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
        for (const auto& child : children_)
            child->GetComponentsInChildren(out, includeInactive);
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const {
        return components_;
    }

    // The layout group on this object, if any (kept here so size changes can mark it dirty).
    [[nodiscard]] LayoutGroup* Layout() const { return layout_; }
    // Marks this object's own layout and its parent's layout as needing a recompute.
    void MarkLayoutDirty();
    // Marks the layouts of this object and of all its descendants.
    void MarkSubtreeLayoutsDirty();

  private:
    friend class Scene;
    friend class Component;
    friend class RectTransform;
    friend class LayoutGroup;

    void Attach(std::unique_ptr<Component> component);
    void DetachChild(SceneObject* child, std::unique_ptr<SceneObject>& out);
    void InsertChild(std::unique_ptr<SceneObject> child, std::size_t index);
    void RefreshActive(bool parentActive);
    void CollectActivation(std::vector<Component*>& out);
    void SetAttachedRecursive(bool attached);

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    std::shared_ptr<detail::Life> life_;
    RectTransform transform_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    LayoutGroup* layout_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool attached_ = false;  // part of the scene's tree (templates are built detached)
};

}  // namespace engine
