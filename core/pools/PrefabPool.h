#pragma once
// A scene component that copies one or more templates a configured number of times, keeps the copies
// ("instances") inactive under a container object and hands them out and takes them back, switching
// each instance's active state and parent. When no instance is free it follows a policy: fail, take back
// the oldest instance, or grow by copying instances. Instances belong to the scene and stay until the pool
// object is destroyed; the pool only grows. Main thread only.

#include "core/EInitializeType.h"
#include "core/events/EventHandlers.h"
#include "core/pools/IObjectInstantiator.h"
#include "core/pools/ObjectPool.h"

#include "engine/assets/Template.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace KorvaEngine
{

class PrefabPool : public Orvel::Behaviour, public IObjectInstantiator
{
    ORVEL_REFLECT(PrefabPool)
public:
    /// What an allocation does when no instance is free.
    enum class EInstantiateFailedPolicy
    {
        FAIL = 0,
        USE_OLDEST = 1,
        GROW_BY_ONE = 2,
        GROW_BY_ORIG = 3,
        GROW_DOUBLE = 4,
    };

    /// A template and how many instances of it.
    struct PrefabInfo
    {
        Orvel::TemplateRef _prefab;
        int _count = 0;
    };

    struct UsageData
    {
        /// The fewest free instances seen right after an allocation.
        int _minFreeCount = 0;
        int _growCount = 0;
    };

    /// The settings a scene file gives the pool, for pools set up in code (defaults are those of a new pool).
    struct Settings
    {
        EInitializeType _initType = EInitializeType::MANUAL;
        std::vector<PrefabInfo> _prefabs;
        std::string _instanceName;
        bool _isShuffleInstances = false;
        bool _isCreateOffline = false;
        bool _isEnableDefaultInstanceStateSetting = true;
        Orvel::Ref<Orvel::GameObject> _instanceContainerOverride;
        EInstantiateFailedPolicy _onInstantiateFailed = EInstantiateFailedPolicy::FAIL;
        bool _isGrowOk = false;
        bool _isTrackUsage = false;
    };

    using InstanceEvent = EventHandlers<Orvel::GameObject*>;

    static constexpr const char* LOG_TAG = "[PrefabPool] ";

    // Set-up

    /// Takes the settings; refused with a warning once the pool is initialised.
    bool Configure(const Settings& settings);
    /// Makes the instances (unless made offline) and the free/active bookkeeping; once only.
    void Initialize();
    /// Initialize, when the pool initialises manually.
    void SafeInitialize();

    // Handing out and taking back

    /// A free instance, now active; when none is free, what the policy says. None (with a log line) before
    /// initialisation, and when the policy cannot give one.
    Orvel::GameObject* AllocateFromPool();
    /// The same, then placed at the world position and rotation.
    Orvel::GameObject* AllocateFromPool(const glm::vec3& position, const glm::quat& rotation);
    Orvel::GameObject* Instantiate() { return AllocateFromPool(); }
    Orvel::GameObject* Instantiate(const glm::vec3& position, const glm::quat& rotation)
    {
        return AllocateFromPool(position, rotation);
    }
    /// Takes an active instance back (inactive, under the container). An object that is not an active
    /// instance of this pool is refused with a warning and left as it is.
    bool ReturnToPool(Orvel::GameObject* instance);
    bool Destroy(Orvel::GameObject* instance) { return ReturnToPool(instance); }
    /// Takes every active instance back, oldest first.
    void ReturnAllToPool();
    void DestroyAllInstances() { ReturnAllToPool(); }

    /// Logs how the pool was used (information lines; needs _isTrackUsage).
    void ReportUsage() const;

    // Scene-editor operations (refused with an error while the game runs or unless _isCreateOffline)

    /// Makes the instances ahead of time (replacing any made before); false when refused.
    bool OfflineCreateInstances();
    /// Destroys the instances made ahead of time at once; false when refused.
    bool OfflineDestroyInstances();

    // Events

    /// Raised each time an instance is handed out.
    InstanceEvent& _OnSetInstanceStateAllocated() { return _onSetInstanceStateAllocated; }
    /// Raised each time an instance is made or taken back.
    InstanceEvent& _OnSetInstanceStateFree() { return _onSetInstanceStateFree; }

    // Queries

    bool _pIsInitialised() const { return _isInitialized; }
    /// Active instances (0 before initialisation).
    int _pActiveCount() const { return _instancePool ? _instancePool->ActiveCount() : 0; }
    int _pFreeCount() const { return _instancePool ? _instancePool->FreeCount() : 0; }
    /// Every instance made so far, in creation order (after the optional shuffle).
    const std::vector<Orvel::Ref<Orvel::GameObject>>& _pInstances() const { return _instances; }
    int _pOrigInstanceCount() const { return _origInstanceCount; }
    const std::optional<UsageData>& _pUsageData() const { return _usageData; }
    /// The policy grows the pool.
    bool _pCanGrow() const;
    std::string _pLogTag() const;
    /// The parent of free instances: the container override when set, else the pool's own object.
    Orvel::Transform& _pInstanceContainerTransform() const;

    // IObjectInstantiator
    Orvel::GameObject* CreateInstance() override { return AllocateFromPool(); }
    void DestroyInstance(Orvel::GameObject* inst) override { ReturnToPool(inst); }
    /// True exactly under USE_OLDEST.
    bool _pCanReuseInstances() const override;

protected:
    void OnCreated() override;
    void OnFirstActive() override;

private:
    // One pooled instance; two slots are the same when they name the same object, even once destroyed.
    struct Slot
    {
        Orvel::Ref<Orvel::GameObject> _instance;
        bool operator==(const Slot& other) const { return _instance.Id() == other._instance.Id(); }
    };

    void CreateInstances();
    /// A new free instance copied from the template, or none.
    Orvel::GameObject* MakeInstance(const Orvel::TemplateRef& templ);
    /// A new free instance copied from a live instance (its current field values), or none.
    Orvel::GameObject* CopyInstance(const Orvel::GameObject& source);
    /// Renames a new instance and puts it in the free state; none stays none.
    Orvel::GameObject* PrepareInstance(Orvel::GameObject* instance);
    void SetFreeState(Orvel::GameObject& instance);
    void SetAllocatedState(Orvel::GameObject& instance);
    Orvel::GameObject* TakeFree();
    Orvel::GameObject* Grow(int count);
    bool IsActiveInstance(const Orvel::GameObject* instance) const;
    static bool IsPlaying();

    // Settings
    EInitializeType _initType = EInitializeType::MANUAL;
    std::vector<PrefabInfo> _prefabs;
    std::string _instanceName;
    bool _isShuffleInstances = false;
    bool _isCreateOffline = false;
    bool _isEnableDefaultInstanceStateSetting = true;
    Orvel::Ref<Orvel::GameObject> _instanceContainerOverride;
    EInstantiateFailedPolicy _onInstantiateFailed = EInstantiateFailedPolicy::FAIL;
    bool _isGrowOk = false;
    bool _isTrackUsage = false;

    // State (the instances and their templates are stored with the scene when made offline)
    InstanceEvent _onSetInstanceStateAllocated;
    InstanceEvent _onSetInstanceStateFree;
    std::vector<Orvel::Ref<Orvel::GameObject>> _instances;
    int _origInstanceCount = 0;
    int _growCloneInstanceIdx = 0;
    bool _isInitialized = false;
    std::unique_ptr<ObjectPool<Slot>> _instancePool;
    // The next element of _instances the pool's make-function hands out.
    std::size_t _nextPooledInstance = 0;
    std::optional<UsageData> _usageData;
    // Reused by ReturnAllToPool, so taking everything back does not allocate once warm.
    std::vector<Orvel::Ref<Orvel::GameObject>> _returnScratch;
};

} // namespace KorvaEngine

namespace Orvel
{
template <> struct EnumNames<KorvaEngine::PrefabPool::EInstantiateFailedPolicy>
{
    static constexpr bool kDefined = true;
    static const std::array<std::pair<KorvaEngine::PrefabPool::EInstantiateFailedPolicy, const char*>, 5>&
    Names();
};

/// A template entry in a scene file: {"_prefab": "templates/x.json", "_count": 4}.
template <> struct FieldCodec<KorvaEngine::PrefabPool::PrefabInfo>
{
    static std::string Name() { return "PrefabInfo"; }
    static bool Decode(const nlohmann::json& v, KorvaEngine::PrefabPool::PrefabInfo& out,
                       LoadContext& context, std::string& err);
    static nlohmann::json Encode(const KorvaEngine::PrefabPool::PrefabInfo& v);
};
} // namespace Orvel
