/*
 * Reuses template instances by moving them between two lists per template, ready and spawned.
 * PoolFor finds or rebuilds the pool for the current scene, AddReady fills it, and Spawn and
 * RecycleIn move an instance across while reparenting and toggling it. SetActive can run hooks
 * that destroy objects, so the lists hold Refs, which read as null once their object is gone.
 */
#include "engine/platform/TemplatePool.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Orvel
{
namespace
{
struct Pool
{
    // Shared ownership keeps the template alive, so the raw pointer used as the map key cannot
    // come to mean another template.
    std::shared_ptr<const TemplateAsset> asset;
    // Dereferenced only after PoolFor has matched it to the current scene.
    Scene* scene = nullptr;
    Ref<GameObject> container;
    std::vector<Ref<GameObject>> ready;
    std::vector<Ref<GameObject>> spawned;
};

std::map<const TemplateAsset*, Pool>& Pools()
{
    static std::map<const TemplateAsset*, Pool> pools;
    return pools;
}

/// The template's pool in the current scene, made (empty) when it is missing or its container is gone.
Pool* PoolFor(const TemplateRef& templ)
{
    Scene* scene = Scene::Current();
    if (!templ || !scene)
    {
        LogError(std::string(TemplatePool::LOG_TAG) + (templ ? "no scene is loaded" : "no template given"));
        return nullptr;
    }
    Pool& pool = Pools()[templ.asset.get()];
    // A newly inserted entry has a null container, so it takes the same path as a pool left over
    // from another scene.
    if (!pool.container || pool.scene != scene)
    {
        pool = Pool{};
        pool.asset = templ.asset;
        pool.scene = scene;
        GameObject* container = scene->CreateObject("Pool " + templ.Path());
        // Deactivated before anything is added, so instances created under it start out inactive
        // in the hierarchy.
        container->SetActive(false);
        pool.container = container;
    }
    return &pool;
}

bool AddReady(Pool& pool)
{
    GameObject* instance = pool.scene->Instantiate(TemplateRef(pool.asset), &pool.container->transform());
    if (!instance)
        return false;
    pool.ready.push_back(Ref<GameObject>(instance));
    return true;
}

void Prune(std::vector<Ref<GameObject>>& list)
{
    std::erase_if(list, [](const Ref<GameObject>& r) { return !r; });
}

bool RecycleIn(Pool& pool, GameObject* instance)
{
    // Removal overwrites the found entry with the last one and pops: [A, B, C] without A becomes
    // [C, B], so the order of spawned instances is not kept.
    auto it = std::find(pool.spawned.begin(), pool.spawned.end(), Ref<GameObject>(instance));
    if (it == pool.spawned.end())
        return false;
    *it = pool.spawned.back();
    pool.spawned.pop_back();
    // The entry is already off the spawned list when the hooks run, so a hook that recycles the
    // same instance does not find it there again.
    const Ref<GameObject> alive(instance);
    instance->SetActive(false);
    // Its disabled hooks may have destroyed it, or the pool's container, at once.
    if (!alive || !pool.container)
        return true;
    instance->transform().SetParent(&pool.container->transform(), false);
    instance->SetActive(true); // active itself, inactive through the container, ready to spawn
    pool.ready.push_back(Ref<GameObject>(instance));
    return true;
}
} // namespace

bool TemplatePool::CreatePool(const TemplateRef& templ, int readyCount)
{
    Pool* pool = PoolFor(templ);
    if (!pool)
        return false;
    // Entries of destroyed instances would otherwise count towards the target.
    Prune(pool->ready);
    Prune(pool->spawned);
    const int target = std::max(0, readyCount);
    pool->ready.reserve(static_cast<std::size_t>(target));
    pool->spawned.reserve(static_cast<std::size_t>(target));
    // Both lists count: with a target of 10, 3 ready and 4 spawned, three instances are added.
    // Those added before a failure stay in the pool.
    while (static_cast<int>(pool->ready.size() + pool->spawned.size()) < target)
        if (!AddReady(*pool))
        {
            LogError(std::string(LOG_TAG) + "cannot fill the pool of '" + templ.Path() + "'");
            return false;
        }
    return true;
}

GameObject* TemplatePool::Spawn(const TemplateRef& templ, const glm::vec3& position, const glm::quat& rotation)
{
    Pool* pool = PoolFor(templ);
    if (!pool)
        return nullptr;
    GameObject* instance = nullptr;
    while (!pool->ready.empty() && !instance)
    {
        // Entries whose object was destroyed give null and are dropped until a live one turns up.
        instance = pool->ready.back().Get();
        pool->ready.pop_back();
    }
    if (!instance)
    {
        // The ready list is empty here, so the entry AddReady pushes is the one taken from the
        // back below.
        if (!AddReady(*pool))
        {
            LogError(std::string(LOG_TAG) + "cannot spawn '" + templ.Path() + "'");
            return nullptr;
        }
        instance = pool->ready.back().Get();
        pool->ready.pop_back();
    }
    // Placed while still inactive, so its hooks see where it was spawned.
    instance->SetActive(false);
    instance->transform().SetParent(nullptr, false);
    instance->transform().SetLocalPosition(position);
    instance->transform().SetLocalRotation(rotation);
    // Listed before activation, so a hook that recycles the instance at once finds it among the
    // spawned.
    pool->spawned.push_back(Ref<GameObject>(instance));
    instance->SetActive(true);
    return instance;
}

bool TemplatePool::Recycle(GameObject* instance)
{
    if (!instance)
        return false;
    for (auto& [key, pool] : Pools())
    {
        if (!pool.container)
            continue;
        if (RecycleIn(pool, instance))
            return true;
        if (instance->transform().Parent() == &pool.container->transform())
            return true; // already ready
    }
    LogWarning(std::string(LOG_TAG) + "'" + instance->Name() + "' was not spawned by a pool");
    return false;
}

void TemplatePool::RecycleAll(const TemplateRef& templ)
{
    if (!templ)
        return;
    auto it = Pools().find(templ.asset.get());
    if (it == Pools().end() || !it->second.container)
        return;
    Pool& pool = it->second;
    // A hook of an instance being put away may destroy others at once: their entries read as none then.
    while (!pool.spawned.empty())
    {
        // Each pass shortens the list by one, here or in RecycleIn before any hook runs.
        GameObject* instance = pool.spawned.back().Get();
        if (!instance)
            pool.spawned.pop_back();
        else
            RecycleIn(pool, instance);
    }
}

void TemplatePool::RecycleAll()
{
    // A std::map keeps its iterators valid on insertion, so a hook may spawn from a new template
    // during this loop.
    for (auto& [key, pool] : Pools())
        if (pool.asset)
            RecycleAll(TemplateRef(pool.asset));
}

int TemplatePool::ReadyCount(const TemplateRef& templ)
{
    // Uses find instead of PoolFor, so asking for a count creates no pool and needs no scene.
    auto it = Pools().find(templ.asset.get());
    if (it == Pools().end())
        return 0;
    Prune(it->second.ready);
    return static_cast<int>(it->second.ready.size());
}

int TemplatePool::SpawnedCount(const TemplateRef& templ)
{
    auto it = Pools().find(templ.asset.get());
    if (it == Pools().end())
        return 0;
    Prune(it->second.spawned);
    return static_cast<int>(it->second.spawned.size());
}

void TemplatePool::Reset() { Pools().clear(); }

} // namespace Orvel
