/*
 * Finds a builder by name and queues it on the scene's delayed calls. The queued call and the
 * returned operation share one state, which is how the caller sees the result.
 */
#include "app/scene_loader.h"

#include "engine/delayed_call.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace Morvik::Spider {

void SceneLoader::Register(const std::string& name, Builder build) {
    builders_[name] = std::move(build);
}

bool SceneLoader::IsLoaded(const std::string& name) const {
    const auto it = loaded_.find(name);
    return it != loaded_.end() && it->second;
}

SceneLoadOperation SceneLoader::LoadSceneAsync(engine::Scene& scene, const std::string& name) {
    SceneLoadOperation operation;
    const auto it = builders_.find(name);
    if (it == builders_.end()) {
        engine::Log::Error("SceneLoader: no scene \"" + name + "\"");
        operation.state_->done = true;
        return operation;
    }
    Builder build = it->second;
    auto state = operation.state_;
    engine::Scene* target = &scene;
    // Holds this and the scene as plain pointers, so both must outlive the queued call. The
    // builder is a copy, so registering the name again does not affect it.
    scene.Delayed().DelayAction(0, [this, build, state, target, name] {
        build(*target);
        loaded_[name] = true;
        state->built = true;
        state->done = true;
    });
    return operation;
}

}  // namespace Morvik::Spider
