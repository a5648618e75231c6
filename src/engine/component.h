#pragma once
// A script object attached to a scene object, with the callbacks the scene calls.
//
// Order of callbacks for one component:
//   OnCreated      once, when the object first becomes active in a scene. Every created
//                  callback of an instantiated template runs before any other callback of it.
//   OnEnabled      each time the component becomes active and enabled
//   OnFirstFrame   once, at the start of the first frame update after it was enabled, before
//                  its first OnFrame
//   OnFrame        every frame while active and enabled
//   OnDisabled     each time it stops being active and enabled (also before destruction)
//   OnDestroyed    once, when it or its object is destroyed (only if OnCreated ran)
//   OnPause / OnFocus / OnQuit   application notifications, to every active component
#include <memory>

#include "engine/ref.h"

namespace engine {

class SceneObject;
class RectTransform;
class Scene;
class Sequence;
class SequenceHandle;

class Component {
  public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    [[nodiscard]] SceneObject& Object() const { return *object_; }
    [[nodiscard]] RectTransform& Transform() const;
    [[nodiscard]] Scene& GetScene() const;

    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const;
    [[nodiscard]] bool IsDestroyed() const { return !life_->alive; }

    template <typename T = Component>
    [[nodiscard]] Ref<T> Handle() {
        return Ref<T>(static_cast<T*>(this), life_);
    }

    // Timed sequences owned by this component's object: they stop when it is deactivated or
    // destroyed.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences();

  protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuit() {}
    virtual void OnDestroyed() {}

  private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* object_ = nullptr;
    std::shared_ptr<detail::Life> life_;
    bool enabled_ = true;
    bool created_ = false;  // OnCreated ran
    bool live_ = false;     // OnEnabled ran and OnDisabled has not yet
    bool started_ = false;  // OnFirstFrame ran
    bool startQueued_ = false;
};

}  // namespace engine
