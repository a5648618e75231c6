#pragma once
// The scene: the tree of objects and the services that run them.
//
//   Template           a named function that builds an object tree
//   Scene::CreateObject / Instantiate / Destroy
//   Scene::Current     the scene game code talks to when it has no object at hand
//   frame steps        RunFrameCallbacks, NotifyPause/Focus/Quit, SweepDestroyed (the frame loop
//                      in engine.h calls them in its fixed order)
//   services           Sequences, Tweens, DelayedCalls, Input, Screen, MainCamera, Pools, Loader
//   FindComponent<T>   the first active component of a type anywhere in the scene
//
// Destroy takes effect at once for everything game code can see (callbacks run, handles read
// empty, the object leaves the tree); the memory is released at the end of the frame so that a
// callback that destroys its own object can still return safely.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/scene_object.h"

namespace engine {

class SequenceRunner;
class TweenRunner;
class DelayedCalls;
class Input;
class Screen;
class Camera;
class TemplatePools;
class SceneLoader;
class LayoutGroup;
class Canvas;

struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The most recently created scene that still exists.
    [[nodiscard]] static Scene* Current();

    // The hidden root; root objects are its children.
    [[nodiscard]] SceneObject& Root() { return *root_; }

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Builds the template's tree detached, then attaches it under parent (null: a root object)
    // and runs the created callbacks of the whole tree before any enabled callback.
    SceneObject& Instantiate(const Template& tmpl, SceneObject* parent = nullptr);
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    // The first object with this name, depth first from the roots; active objects only.
    [[nodiscard]] SceneObject* FindObject(const std::string& name) const;

    // --- frame steps ---
    // First-frame callbacks of newly enabled components, then every-frame callbacks, in tree
    // order.
    void RunFrameCallbacks();
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();
    // Releases the memory of destroyed objects.
    void SweepDestroyed();

    // --- services ---
    [[nodiscard]] SequenceRunner& Sequences() { return *sequences_; }
    [[nodiscard]] TweenRunner& Tweens() { return *tweens_; }
    [[nodiscard]] DelayedCalls& Delayed() { return *delayed_; }
    [[nodiscard]] Input& GetInput() { return *input_; }
    [[nodiscard]] Screen& GetScreen() { return *screen_; }
    [[nodiscard]] Camera& MainCamera() { return *camera_; }
    [[nodiscard]] TemplatePools& Pools() { return *pools_; }
    [[nodiscard]] SceneLoader& Loader() { return *loader_; }

    // The first component of type T on an active object, depth first from the roots.
    template <typename T>
    [[nodiscard]] T* FindComponent() const {
        for (const auto& root : root_->Children()) {
            if (T* found = root->GetComponentInChildren<T>())
                return found;
        }
        return nullptr;
    }

    // Layout groups and canvases register themselves while they exist.
    void RegisterLayout(LayoutGroup* layout);
    void UnregisterLayout(LayoutGroup* layout);
    [[nodiscard]] const std::vector<LayoutGroup*>& Layouts() const { return layouts_; }
    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    [[nodiscard]] const std::vector<Canvas*>& Canvases() const { return canvases_; }

  private:
    friend class SceneObject;
    friend class Component;

    void Activate(SceneObject& subtreeRoot);
    void Deactivate(SceneObject& subtreeRoot, std::vector<Component*>& wasLive);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void DestroyComponentNow(Component& c);
    void CollectLive(SceneObject& object, std::vector<Component*>& out);
    void Broadcast(const std::function<void(Component&)>& call);

    std::unique_ptr<SceneObject> root_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<LayoutGroup*> layouts_;
    std::vector<Canvas*> canvases_;

    std::unique_ptr<SequenceRunner> sequences_;
    std::unique_ptr<TweenRunner> tweens_;
    std::unique_ptr<DelayedCalls> delayed_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<Camera> camera_;
    std::unique_ptr<TemplatePools> pools_;
    std::unique_ptr<SceneLoader> loader_;
};

}  // namespace engine
