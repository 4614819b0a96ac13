#pragma once
// A PrefabPool that makes itself on first use: the first call of _pInstance() creates a scene object
// named after the pool class, kept across scene loads, with the pool on it, filled from the template its
// subclass supplies. PoolType is the concrete pool class itself (registered in the type registry with
// PrefabPool as its base), PrefabType the component each instance carries.

#include "core/pools/PrefabPool.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <string>
#include <typeinfo>

namespace KorvaEngine
{

template <typename PoolType, typename PrefabType> class OnDemandPrefabPool : public PrefabPool
{
public:
    static constexpr int INIT_POOL_SIZE = 16;
    static constexpr const char* LOG_TAG = "[OnDemandPrefabPool] ";

    /// The one pool of this class, made on first use; none (with an error line) when there is no scene.
    static PoolType* _pInstance()
    {
        if (PoolType* existing = _sInstance.Get())
            return existing;
        Orvel::Scene* scene = Orvel::Scene::Current();
        if (!scene)
        {
            Orvel::LogError(std::string(LOG_TAG) + "No scene to make the pool in");
            return nullptr;
        }
        const Orvel::TypeInfo* type = Orvel::TypeRegistry::Instance().Find(typeid(PoolType));
        Orvel::GameObject* holder =
            scene->CreateObject(type ? type->name : std::string("OnDemandPrefabPool"));
        scene->KeepAcrossLoads(holder);
        PoolType* pool = holder->AddComponent<PoolType>();
        _sInstance = pool;
        return pool;
    }

    /// The PrefabType component of a newly allocated instance; none when the pool gives no instance (or
    /// the instance lacks the component).
    PrefabType* InstantiateTyped()
    {
        Orvel::GameObject* instance = AllocateFromPool();
        return instance ? instance->GetComponent<PrefabType>() : nullptr;
    }

    using PrefabPool::Destroy;
    /// Returns the instance carrying this component to the pool; false (with a warning) for none.
    bool Destroy(PrefabType* instance)
    {
        if (!instance)
        {
            Orvel::LogWarning(_pLogTag() + "Destroy was given no instance");
            return false;
        }
        return ReturnToPool(&instance->gameObject());
    }

protected:
    /// The template every instance is copied from (none leaves the pool uninitialised).
    virtual Orvel::TemplateRef _pPrefab() const = 0;

    void OnCreated() override
    {
        const Orvel::TemplateRef prefab = _pPrefab();
        if (!prefab)
            return;
        Settings settings;
        settings._initType = EInitializeType::MANUAL;
        settings._prefabs = {PrefabInfo{prefab, INIT_POOL_SIZE}};
        settings._instanceName = prefab.asset->Root().name + " (Clone)";
        settings._onInstantiateFailed = EInstantiateFailedPolicy::GROW_DOUBLE;
        settings._isGrowOk = true;
        Configure(settings);
        Initialize();
    }

private:
    static inline Orvel::Ref<PoolType> _sInstance;
};

} // namespace KorvaEngine
