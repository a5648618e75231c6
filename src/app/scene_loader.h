#pragma once
// SceneLoader: our scenes are named builders that add their objects to the running engine scene
// ("loading a scene additively": what is already there stays). A load is asynchronous the way
// the start-up sequence expects: the builder runs on the frame after the request, and the
// operation reports done once it has.
//
//   Register(name, build)   the builder of a scene
//   LoadSceneAsync(name)    an operation to wait on (co_await it in a sequence)
//   IsLoaded(name)
//
// An unknown scene name is logged and its operation is done at once with nothing built, so a
// start-up that waits on it does not wait for ever.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Scene;
}

namespace Morvik::Spider {

class SceneLoadOperation {
  public:
    SceneLoadOperation() : state_(std::make_shared<State>()) {}
    [[nodiscard]] bool IsDone() const { return state_->done; }
    [[nodiscard]] bool Succeeded() const { return state_->built; }

  private:
    friend class SceneLoader;
    struct State {
        bool done = false;
        bool built = false;
    };
    std::shared_ptr<State> state_;
};

class SceneLoader {
  public:
    using Builder = std::function<void(engine::Scene&)>;

    void Register(const std::string& name, Builder build);
    [[nodiscard]] SceneLoadOperation LoadSceneAsync(engine::Scene& scene, const std::string& name);
    [[nodiscard]] bool IsLoaded(const std::string& name) const;

  private:
    std::map<std::string, Builder> builders_;
    std::map<std::string, bool> loaded_;
};

}  // namespace Morvik::Spider
