#pragma once
// Hands out instances of a component type from a template pool, keeps the live ones in a list and takes
// them back; each instance can give itself back through the manager (its destroyer). It initialises when
// created (AWAKE), before its first frame (START), when asked (MANUAL), or as the target of an
// initialisation proxy (INIT_FACADE). InstanceManager<InstanceT, SingletonT> also registers the one
// manager of the class SingletonT as _pInstance; a second one destroys its own object. It lives with the
// start-up code because the INIT_FACADE mode is driven by the start-up sequencer. Main thread only.
//
//     class Bullet : public Orvel::Behaviour, public KorvaEngine::ManagedInstance<Bullet> { ... };
//     class BulletManager : public KorvaEngine::InstanceManager<Bullet, BulletManager> { ... };

#include "core/EInitializeType.h"
#include "core/pools/PoolList.h"
#include "core/pools/PrefabPool.h"
#include "core/spawning/IManagedInstance.h"
#include "core/spawning/IObjectDestroyer.h"
#include "startup/InitialisationProxy.h"
#include "startup/InitialisationState.h"
#include "startup/TypeNames.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <string>

namespace KorvaEngine
{

template <typename InstanceT, typename SingletonT = void> class InstanceManager;

template <typename InstanceT>
class InstanceManager<InstanceT, void>
    : public Orvel::Behaviour, public InitialisationProxy::ITarget, public IObjectDestroyer<InstanceT>
{
public:
    using IInstance = IManagedInstance<InstanceT>;
    using InstanceList = PoolList<InstanceT*>;

    static constexpr const char* LOG_TAG = "[InstanceManager] ";

    /* LIFECYCLE */

    /// Initialises a manager whose init type is MANUAL; an error line for any other type.
    void Initialize()
    {
        if (_initType != EInitializeType::MANUAL)
        {
            Orvel::LogError(std::string(LOG_TAG) +
                            "Initialize: Unexpected init type: " + InitTypeName(_initType));
            return;
        }
        DoInitialize();
    }
    bool _pIsInitialized() const { return _isInitialized; }
    /// Uses another pool; once initialised, the new pool is set up at once (with a warning).
    void SetPrefabPool(PrefabPool* pool)
    {
        if (_prefabPool.Get() == pool)
            return;
        _prefabPool = pool;
        if (!_isInitialized)
            return;
        Orvel::LogWarning(std::string(LOG_TAG) + "SetPrefabPool: Reinitializing prefab pool");
        SetUpPool();
    }
    PrefabPool* _pPrefabPool() const { return _prefabPool.Get(); }

    /* INSTANCES */

    /// A live instance from the pool, or none (the pool gives none, or its object lacks the component:
    /// the object then goes back to the pool, with a warning).
    InstanceT* CreateInstance()
    {
        PrefabPool* pool = _prefabPool.Get();
        if (!pool)
        {
            Orvel::LogWarning(std::string(LOG_TAG) + "CreateInstance: there is no prefab pool");
            return nullptr;
        }
        Orvel::GameObject* object = pool->AllocateFromPool();
        if (!object)
            return nullptr;
        InstanceT* inst = object->GetComponent<InstanceT>();
        if (!inst)
        {
            Orvel::LogWarning(std::string(LOG_TAG) + "CreateInstance: '" + object->Name() + "' has no " +
                              TypeNames::ShortName(typeid(InstanceT)) + "; it goes back to the pool");
            pool->ReturnToPool(object);
            return nullptr;
        }
        IInstance& managed = *inst;
        // A pool that reuses its oldest instance may hand back a live one: it is created anew.
        if (_activeList.Contains(&managed._pInstanceListNode()))
            TakeBack(inst);
        _activeList.PushBack(&managed._pInstanceListNode());
        managed._pInstanceDestroyer(this);
        OnInstanceCreated(inst);
        managed.OnInstanceCreated();
        return inst;
    }
    /// Takes a live instance back to the pool; a warning (and nothing else) for one that is not live here.
    void DestroyInstance(InstanceT* inst)
    {
        if (!inst || !_activeList.Contains(&static_cast<IInstance&>(*inst)._pInstanceListNode()))
        {
            Orvel::LogWarning(std::string(LOG_TAG) +
                              "DestroyInstance: the instance is not one of this manager's");
            return;
        }
        const Orvel::Ref<Orvel::GameObject> object(&inst->gameObject());
        TakeBack(inst);
        if (PrefabPool* pool = _prefabPool.Get(); pool && object)
            pool->ReturnToPool(object.Get());
    }
    /// Destroys every instance live when the call began, front first (hooks may destroy others on the
    /// way; instances created meanwhile stay).
    void DestroyAllInstances()
    {
        const int count = _activeList.Count();
        for (int i = 0; i < count && !_activeList.IsEmpty(); ++i)
            DestroyInstance(_activeList.First()->Value());
    }
    void DestroyObject(InstanceT* inst) override { DestroyInstance(inst); }
    const InstanceList& _pActiveList() const { return _activeList; }

    /* START-UP */

    InitialisationState _pInitialisationState() const override { return _initState; }
    void _pInitialisationState(InitialisationState state) override { _initState = state; }
    void OnStartInitialising() override
    {
        if (_initType == EInitializeType::INIT_FACADE)
        {
            _initState = InitialisationState::INITIALISING;
            DoInitialize();
        }
        _initState = InitialisationState::FINISHED;
    }
    InitialisationState OnUpdateInitialising() override { return _initState; }

    /// Adds the scene-editor fields of this base to a derived type's registration.
    template <typename T, typename Builder> static void ReflectInstanceManagerFields(Builder& type)
    {
        type.Field("_initType", static_cast<EInitializeType T::*>(&InstanceManager::_initType))
            .Field("_prefabPool", static_cast<Orvel::Ref<PrefabPool> T::*>(&InstanceManager::_prefabPool));
    }

    // Hooks, called by the engine only.
    void OnCreated() override
    {
        if (_initType == EInitializeType::AWAKE)
            DoInitialize();
    }
    void OnFirstActive() override
    {
        if (_initType == EInitializeType::START && !gameObject().IsDestroying())
            DoInitialize();
    }
    void OnDestroyed() override { Unsubscribe(); }

protected:
    /// Called first when the manager initialises.
    virtual void OnInitializeManager() {}
    /// Called last when the manager has initialised.
    virtual void OnManagerInitialized() {}
    /// The pool handed out or took back an object: activates or deactivates it.
    virtual void OnSetInstanceStateAllocated(Orvel::GameObject* object)
    {
        if (object)
            object->SetActive(true);
    }
    virtual void OnSetInstanceStateFree(Orvel::GameObject* object)
    {
        if (object)
            object->SetActive(false);
    }
    virtual void OnInstanceCreated(InstanceT* /*inst*/) {}
    virtual void OnDestroyInstance(InstanceT* /*inst*/) {}

    EInitializeType _initType = EInitializeType::AWAKE;
    Orvel::Ref<PrefabPool> _prefabPool;

private:
    static std::string InitTypeName(EInitializeType type)
    {
        for (const auto& [value, name] : Orvel::EnumNames<EInitializeType>::Names())
            if (value == type)
                return name;
        return std::to_string(static_cast<int>(type));
    }

    void DoInitialize()
    {
        if (_isInitialized)
            Orvel::LogWarning(std::string(LOG_TAG) + "_Initialize: Reinitializing");
        OnInitializeManager();
        SetUpPool();
        _isInitialized = true;
        OnManagerInitialized();
    }

    // Subscribes to the pool's events (once: an earlier subscription is removed first) and initialises it.
    void SetUpPool()
    {
        Unsubscribe();
        PrefabPool* pool = _prefabPool.Get();
        if (!pool)
        {
            Orvel::LogWarning(std::string(LOG_TAG) + "There is no prefab pool");
            return;
        }
        _subscribedPool = pool;
        _allocatedHandler = pool->_OnSetInstanceStateAllocated().Add(
            [this](Orvel::GameObject* object) { OnSetInstanceStateAllocated(object); });
        _freeHandler = pool->_OnSetInstanceStateFree().Add([this](Orvel::GameObject* object)
                                                           { OnSetInstanceStateFree(object); });
        pool->SafeInitialize();
    }

    void Unsubscribe()
    {
        if (PrefabPool* pool = _subscribedPool.Get())
        {
            pool->_OnSetInstanceStateAllocated().Remove(_allocatedHandler);
            pool->_OnSetInstanceStateFree().Remove(_freeHandler);
        }
        _subscribedPool = nullptr;
        _allocatedHandler = 0;
        _freeHandler = 0;
    }

    // The instance leaves the live list first, so hooks that destroy it (or walk the list) see it gone.
    void TakeBack(InstanceT* inst)
    {
        IInstance& managed = *inst;
        _activeList.Remove(&managed._pInstanceListNode());
        managed.OnDestroyInstance();
        OnDestroyInstance(inst);
        managed._pInstanceDestroyer(nullptr);
    }

    bool _isInitialized = false;
    InstanceList _activeList;
    InitialisationState _initState = InitialisationState::WAITING_TO_START;
    Orvel::Ref<PrefabPool> _subscribedPool;
    EventHandlerId _allocatedHandler = 0;
    EventHandlerId _freeHandler = 0;
};

/// The manager that also registers the one manager of the class SingletonT.
template <typename InstanceT, typename SingletonT>
class InstanceManager : public InstanceManager<InstanceT, void>
{
    using Base = InstanceManager<InstanceT, void>;

public:
    /// The registered manager, or none.
    static SingletonT* _pInstance() { return _sInstance.Get(); }

    void OnCreated() override
    {
        SingletonT* self = static_cast<SingletonT*>(this);
        if (SingletonT* registered = _sInstance.Get(); registered && registered != self)
        {
            Orvel::LogWarning(std::string(Base::LOG_TAG) + "A second " +
                              TypeNames::ShortName(typeid(SingletonT)) + " on '" + this->gameObject().Name() +
                              "' is destroyed");
            this->scene().Destroy(&this->gameObject());
            return;
        }
        _sInstance = self;
        Base::OnCreated();
    }
    void OnDestroyed() override
    {
        // Only the registered manager clears the registration (a destroyed duplicate leaves it).
        if (_sInstance.Get() == static_cast<SingletonT*>(this))
            _sInstance = nullptr;
        Base::OnDestroyed();
    }

private:
    static inline Orvel::Ref<SingletonT> _sInstance;
};

} // namespace KorvaEngine
