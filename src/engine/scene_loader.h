#pragma once
// Named scenes loaded on top of what is already there ("additive" loading).
//
//   SceneLoader::Register(template)   a named scene: a template building its root's tree
//   LoadAdditive(name)                instantiates it as a new root object on the next frame's
//                                     delayed-call phase; the handle says when it is done
//   Unload(name)                      destroys the loaded scene's root
//   IsLoaded, RootOf
//
// Loading takes one frame on purpose: start-up code waits for it like for any asynchronous
// load (`co_await handle`), so it works unchanged if loading ever becomes really asynchronous.
#include <map>
#include <memory>
#include <string>

#include "engine/ref.h"
#include "engine/scene.h"

namespace engine {

class LoadHandle {
  public:
    LoadHandle() = default;
    [[nodiscard]] bool IsDone() const { return !state_ || state_->done; }
    // False for an unknown scene (logged) or one still loading.
    [[nodiscard]] bool Succeeded() const { return state_ && state_->done && state_->root; }
    [[nodiscard]] SceneObject* Root() const { return state_ ? state_->root.Get() : nullptr; }

  private:
    friend class SceneLoader;
    struct State {
        bool done = false;
        Ref<SceneObject> root;
    };
    std::shared_ptr<State> state_;
};

class SceneLoader {
  public:
    explicit SceneLoader(Scene& scene) : scene_(scene) {}

    void Register(Template scene);
    LoadHandle LoadAdditive(const std::string& name);
    void Unload(const std::string& name);
    [[nodiscard]] bool IsLoaded(const std::string& name) const;
    [[nodiscard]] SceneObject* RootOf(const std::string& name) const;

  private:
    Scene& scene_;
    std::map<std::string, Template> templates_;
    std::map<std::string, Ref<SceneObject>> loaded_;
};

}  // namespace engine
