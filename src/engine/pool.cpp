/*
 * Hands out scene objects built from templates and takes them back for reuse. A PoolId is an index
 * into pools_, which only grows, so an id stays valid for the life of the TemplatePools. owner_
 * maps object addresses to pool ids and has to stay in step with the instance lists: Create adds
 * to both and Drop removes from both. A pool must be prepared before Spawn serves it, and Despawn,
 * DespawnAll and recycling in Spawn all return objects through Release.
 */
#include "engine/pool.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/tween.h"

namespace engine {

TemplatePools::PoolId TemplatePools::Add(PoolSettings settings) {
    const PoolId existing = GetPool(settings.source.name);
    if (existing != kNoPool) {
        Log::Warning("A pool named \"" + settings.source.name + "\" exists already");
        return existing;
    }
    Pool pool;
    pool.settings = std::move(settings);
    pools_.push_back(std::move(pool));
    const PoolId id = static_cast<PoolId>(pools_.size()) - 1;
    if (pools_.back().settings.prepare)
        Prepare(id);
    return id;
}

SceneObject& TemplatePools::Holder(Pool& pool) {
    // A handle reads empty both before first use and after its object was destroyed, so the root
    // and the holder are made on demand and made again if they are lost.
    if (!root_)
        root_ = scene_.CreateObject("[Pools]").Handle();
    if (!pool.holder)
        pool.holder = scene_.CreateObject(pool.settings.source.name, root_.Get()).Handle();
    return *pool.holder;
}

// The returned reference points into pool.instances and holds only until the next Create, because
// push_back may move the whole vector.
TemplatePools::Instance& TemplatePools::Create(PoolId id) {
    Pool& pool = pools_[static_cast<std::size_t>(id)];
    SceneObject& holder = Holder(pool);
    SceneObject& object = scene_.Instantiate(pool.settings.source, &holder);
    object.SetActive(false);
    owner_[&object] = id;
    pool.instances.push_back({object.Handle(), false, 0});
    return pool.instances.back();
}

void TemplatePools::Prepare(PoolId id) {
    if (!Find(id))
        return;
    Pool& pool = pools_[static_cast<std::size_t>(id)];
    if (pool.prepared)
        return;
    // Set even when initialSize is 0, since Spawn refuses a pool without this flag. A repeated
    // call returns above and builds nothing.
    pool.prepared = true;
    while (static_cast<int>(pool.instances.size()) < pool.settings.initialSize)
        Create(id);
}

bool TemplatePools::IsPrepared(PoolId id) const {
    const Pool* pool = Find(id);
    return pool && pool->prepared;
}

TemplatePools::PoolId TemplatePools::GetPool(const std::string& name) const {
    for (std::size_t i = 0; i < pools_.size(); ++i) {
        if (pools_[i].settings.source.name == name)
            return static_cast<PoolId>(i);
    }
    return kNoPool;
}

// The range check also covers kNoPool, so the result of a failed GetPool can be passed straight to
// the methods that look pools up here.
const TemplatePools::Pool* TemplatePools::Find(PoolId id) const {
    if (id < 0 || id >= static_cast<PoolId>(pools_.size()))
        return nullptr;
    return &pools_[static_cast<std::size_t>(id)];
}

void TemplatePools::Drop(Pool& pool) {
    // Instances destroyed by someone else leave the pool.
    std::erase_if(pool.instances, [this](const Instance& i) {
        if (i.object)
            return false;
        // The address must leave owner_ as well: a later object could be allocated at the same
        // place and would be mistaken for a pooled one.
        owner_.erase(static_cast<const SceneObject*>(i.object.Address()));
        return true;
    });
}

SceneObject* TemplatePools::Spawn(PoolId id, SceneObject* parent) {
    if (!Find(id)) {
        Log::Warning("Spawn from an unknown pool " + std::to_string(id));
        return nullptr;
    }
    Pool& pool = pools_[static_cast<std::size_t>(id)];
    if (!pool.prepared)
        return nullptr;
    // Purging first keeps destroyed instances from being chosen below or counted against maxSize.
    Drop(pool);
    Instance* chosen = nullptr;
    for (Instance& i : pool.instances) {
        if (!i.spawned) {
            chosen = &i;
            break;
        }
    }
    const int count = static_cast<int>(pool.instances.size());
    // With maxSize 5 and 5 instances this is false, yet expandIfFull still allows a sixth.
    // Recycling is therefore reached only when a positive maximum is met and expandIfFull is off.
    const bool belowMax = pool.settings.maxSize <= 0 || count < pool.settings.maxSize;
    if (!chosen && (belowMax || pool.settings.expandIfFull))
        chosen = &Create(id);
    if (!chosen && pool.settings.cycleUsed && !pool.instances.empty()) {
        // No instance is free at this point, so the smallest spawnOrder marks the one in use the
        // longest.
        chosen = &*std::min_element(
            pool.instances.begin(), pool.instances.end(),
            [](const Instance& a, const Instance& b) { return a.spawnOrder < b.spawnOrder; });
        // The recycled instance goes through a full release, so its old tweens end and it is
        // deactivated before its next use.
        Release(pool, *chosen);
    }
    if (!chosen) {
        Log::Warning("The pool \"" + pool.settings.source.name + "\" is exhausted");
        return nullptr;
    }
    chosen->spawned = true;
    // One counter serves all pools and starts at 1; only the order within a pool matters.
    chosen->spawnOrder = ++spawnCounter_;
    SceneObject& object = *chosen->object;
    // Without a parent the object stays under the pool's holder while in use. Reparenting comes
    // before activation, so the object wakes up in its final place.
    if (parent)
        object.SetParent(parent, ParentMode::KeepLocal);
    object.SetActive(true);
    return &object;
}

// The instance must still be alive, as its handle is dereferenced unchecked; callers run Drop
// first.
void TemplatePools::Release(Pool& pool, Instance& instance) {
    SceneObject& object = *instance.object;
    instance.spawned = false;
    // The object and what hangs under it: a pooled view must not be moved by a tween it had
    // while it was in use.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        scene_.Tweens().KillTweensOf(*o);
        for (const auto& child : o->Children())
            stack.push_back(child.get());
    }
    object.SetActive(false);
    object.SetParent(&Holder(pool), ParentMode::KeepLocal);
}

bool TemplatePools::Despawn(SceneObject& object) {
    // Every pool is purged before the lookup, so that owner_ holds no address left over from a
    // destroyed instance.
    for (Pool& pool : pools_)
        Drop(pool);
    auto it = owner_.find(&object);
    if (it == owner_.end() || object.IsDestroyed()) {
        Log::Warning("Despawn refused: \"" + object.Name() + "\" does not come from a pool");
        return false;
    }
    Pool& pool = pools_[static_cast<std::size_t>(it->second)];
    for (Instance& i : pool.instances) {
        // Is compares addresses only and still matches after destruction, hence the second test
        // that the handle is live.
        if (!i.object.Is(&object) || !i.object)
            continue;
        if (!i.spawned) {
            Log::Warning("Despawn refused: \"" + object.Name() + "\" is already in its pool");
            return false;
        }
        Release(pool, i);
        return true;
    }
    return false;
}

void TemplatePools::DespawnAll(PoolId id) {
    if (!Find(id))
        return;
    Pool& pool = pools_[static_cast<std::size_t>(id)];
    Drop(pool);
    // Release neither adds nor removes instances, so the loop's references stay valid.
    for (Instance& i : pool.instances) {
        if (i.spawned)
            Release(pool, i);
    }
}

bool TemplatePools::IsSpawned(const SceneObject& object) const {
    auto it = owner_.find(&object);
    if (it == owner_.end() || object.IsDestroyed())
        return false;
    for (const Instance& i : pools_[static_cast<std::size_t>(it->second)].instances) {
        // Const methods cannot call Drop, so dead entries may still be listed and the handle has
        // to be tested here, as in the two counts below.
        if (i.object.Is(&object) && i.object)
            return i.spawned;
    }
    return false;
}

TemplatePools::PoolId TemplatePools::PoolOf(const SceneObject& object) const {
    auto it = owner_.find(&object);
    return it == owner_.end() || object.IsDestroyed() ? kNoPool : it->second;
}

int TemplatePools::SpawnedCount(PoolId id) const {
    const Pool* pool = Find(id);
    if (!pool)
        return 0;
    return static_cast<int>(std::count_if(pool->instances.begin(), pool->instances.end(),
                                          [](const Instance& i) { return i.object && i.spawned; }));
}

int TemplatePools::InstanceCount(PoolId id) const {
    const Pool* pool = Find(id);
    if (!pool)
        return 0;
    return static_cast<int>(std::count_if(pool->instances.begin(), pool->instances.end(),
                                          [](const Instance& i) { return bool(i.object); }));
}

}  // namespace engine
