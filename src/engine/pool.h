#pragma once
// Template pools: instances of a template kept for reuse, so nothing is created per frame once
// the pools are warm.
//
//   PoolSettings          name, template, initial and maximum size, expand-if-full, cycle-used
//   TemplatePools::Add    registers a pool and prepares it (builds its initial instances)
//   GetPool(name)         the pool's id, looked up by its template's name (-1 when unknown)
//   Spawn(id)             an active instance: the first free one in the pool's order; else a new
//                         one while below the maximum or when the pool may expand; else the
//                         oldest spawned one when it may cycle used ones; else nothing
//   Despawn(object)       takes a spawned instance back: its tweens are killed, it is
//                         deactivated (which stops its sequences) and goes under the pool's own
//                         object. An object that is not a spawned instance is refused.
//
// Every instance belongs to exactly one pool; the pool owns it (as a child of the pool's object
// while free) and only the pool destroys it.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/scene.h"

namespace engine {

struct PoolSettings {
    Template source;  // its name is the pool's name
    int initialSize = 0;
    int maxSize = 0;  // 0: no maximum
    bool expandIfFull = true;
    bool cycleUsed = false;
    bool prepare = true;  // build the initial instances at once; else call Prepare later
};

class TemplatePools {
  public:
    using PoolId = int;
    static constexpr PoolId kNoPool = -1;

    explicit TemplatePools(Scene& scene) : scene_(scene) {}

    // A second pool with the same name is refused (logged) and the first one's id returned.
    PoolId Add(PoolSettings settings);
    void Prepare(PoolId pool);
    [[nodiscard]] bool IsPrepared(PoolId pool) const;
    [[nodiscard]] PoolId GetPool(const std::string& name) const;

    // Null when the pool is unknown, not prepared or exhausted (logged).
    SceneObject* Spawn(PoolId pool, SceneObject* parent = nullptr);
    // False (and a warning) for an object that is not a spawned instance of some pool.
    bool Despawn(SceneObject& object);
    void DespawnAll(PoolId pool);

    [[nodiscard]] bool IsSpawned(const SceneObject& object) const;
    [[nodiscard]] PoolId PoolOf(const SceneObject& object) const;
    [[nodiscard]] int SpawnedCount(PoolId pool) const;
    [[nodiscard]] int InstanceCount(PoolId pool) const;

  private:
    struct Instance {
        Ref<SceneObject> object;
        bool spawned = false;
        long long spawnOrder = 0;
    };
    struct Pool {
        PoolSettings settings;
        Ref<SceneObject> holder;  // parent of the free instances
        std::vector<Instance> instances;
        bool prepared = false;
    };
    SceneObject& Holder(Pool& pool);
    Instance& Create(PoolId id);
    void Drop(Pool& pool);
    [[nodiscard]] const Pool* Find(PoolId pool) const;
    void Release(Pool& pool, Instance& instance);

    Scene& scene_;
    std::vector<Pool> pools_;
    std::unordered_map<const SceneObject*, PoolId> owner_;
    Ref<SceneObject> root_;
    long long spawnCounter_ = 0;
};

}  // namespace engine
