/*
 * Stores templates by name and builds them through a delayed call; a shared State carries the
 * outcome to the caller's LoadHandle, and loaded_ remembers the root by handle for Unload and
 * RootOf.
 */
#include "engine/scene_loader.h"

#include "engine/delayed_call.h"
#include "engine/log.h"

namespace engine {

void SceneLoader::Register(Template scene) {
    std::string name = scene.name;
    templates_[name] = std::move(scene);
}

LoadHandle SceneLoader::LoadAdditive(const std::string& name) {
    LoadHandle handle;
    handle.state_ = std::make_shared<LoadHandle::State>();
    auto state = handle.state_;
    // Done at once with an empty root, so code waiting on the handle goes on and Succeeded() is
    // false.
    if (templates_.find(name) == templates_.end()) {
        Log::Error("Scene \"" + name + "\" is not known and cannot be loaded");
        state->done = true;
        return handle;
    }
    scene_.Delayed().Call([this, name, state] {
        auto it = templates_.find(name);
        if (it != templates_.end()) {
            SceneObject& root = scene_.Instantiate(it->second);
            // Loading a name again overwrites its entry, so Unload and RootOf then reach the
            // newest root.
            loaded_[name] = root.Handle();
            state->root = root.Handle();
        }
        state->done = true;
    });
    return handle;
}

void SceneLoader::Unload(const std::string& name) {
    auto it = loaded_.find(name);
    if (it == loaded_.end())
        return;
    if (SceneObject* root = it->second.Get())
        scene_.Destroy(*root);
    loaded_.erase(it);
}

bool SceneLoader::IsLoaded(const std::string& name) const {
    return RootOf(name) != nullptr;
}

SceneObject* SceneLoader::RootOf(const std::string& name) const {
    auto it = loaded_.find(name);
    return it == loaded_.end() ? nullptr : it->second.Get();
}

}  // namespace engine
