#pragma once
// SceneSingleton<T> and ApiSingleton<T>: the two singleton patterns of the game.
//
//   SceneSingleton<T>::Instance()  the one T script object: the stored one while it lives, else
//                                  the first active T in the scene, else (when at most one T
//                                  exists) a new root object "[Singleton] <full type name>"
//                                  carrying a T. Null when there is no scene, or while the
//                                  application quits and no T is stored.
//   ApiSingleton<T>::Instance()    the one plain T, made with its parameterless constructor on
//                                  first use; never replaced or released. Null while quitting
//                                  if it was never made.
//
// All game code runs on the main thread; the lock only keeps the find-or-create step whole
// should another thread ever ask.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/app_lifetime.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace Morvik::Spider::Utils {

namespace detail {
// The readable, namespace-qualified name of a type ("Morvik::Spider::HEventSystem").
inline std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

template <typename T>
void Collect(const engine::SceneObject& object, std::vector<T*>& all, T*& firstActive) {
    for (const auto& component : object.Components()) {
        if (component->IsDestroyed())
            continue;
        if (auto* t = dynamic_cast<T*>(component.get())) {
            all.push_back(t);
            if (firstActive == nullptr && object.ActiveInHierarchy() && t->Enabled())
                firstActive = t;
        }
    }
    for (const auto& child : object.Children())
        Collect(*child, all, firstActive);
}
}  // namespace detail

template <typename T>
class SceneSingleton {
  public:
    static constexpr const char* kNamePrefix = "[Singleton] ";

    [[nodiscard]] static T* Instance() {
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        if (T* stored = m_Instance.Get())
            return stored;
        engine::Scene* scene = engine::Scene::Current();
        if (scene == nullptr)
            return nullptr;
        std::vector<T*> all;
        T* found = nullptr;
        detail::Collect(scene->Root(), all, found);
        if (found != nullptr)
            m_Instance = found->template Handle<T>();
        if (all.size() <= 1 && found == nullptr) {
            if (AppLifetime::IsQuitting())
                return nullptr;
            engine::SceneObject& object =
                scene->CreateObject(kNamePrefix + detail::FullTypeName(typeid(T)));
            m_Instance = object.AddComponent<T>().template Handle<T>();
        }
        return m_Instance.Get();
    }

    // Whether an instance is stored and alive (asks nothing of the scene).
    [[nodiscard]] static bool HasInstance() { return static_cast<bool>(m_Instance); }

  protected:
    // A T that becomes the instance itself when created (a scene-authored singleton).
    static void Claim(T& self) {
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        if (!m_Instance)
            m_Instance = self.template Handle<T>();
    }

  private:
    static inline engine::Ref<T> m_Instance;
    // Recursive: a T that claims itself in OnCreated does so while Instance holds the lock.
    static inline std::recursive_mutex m_Lock;
};

template <typename T>
class ApiSingleton {
  public:
    [[nodiscard]] static T* Instance() {
        if (!_api) {
            if (AppLifetime::IsQuitting())
                return nullptr;
            _api = std::make_unique<T>();
        }
        return _api.get();
    }

  private:
    static inline std::unique_ptr<T> _api;
};

}  // namespace Morvik::Spider::Utils
