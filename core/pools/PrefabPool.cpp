/*
 * Builds copies of scene templates up front and lends them out. _instances holds a Ref to each
 * copy in creation order, and _instancePool tracks which of them are free or active. Initialize
 * fills the first, unless that was done offline, and builds the second from it, so allocation logs
 * an error until it has run. AllocateFromPool tries TakeFree and then the failure policy, which
 * may free the oldest slot or let Grow append copies and enlarge the bookkeeping. ReturnToPool and
 * ReturnAllToPool switch objects to the free state before freeing their slots. The Orvel
 * specialisations at the end cover policy names and template entries.
 */
#include "core/pools/PrefabPool.h"

#include "core/extensions/ExtensionsCollections.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectClone.h"
#include "engine/scene/Scene.h"

#include <utility>

namespace KorvaEngine
{

ORVEL_REGISTER_TYPE(PrefabPool, Orvel::Behaviour)
{
    // The last three fields are results rather than settings. They are registered so that a pool
    // filled offline comes back with its instances, which Initialize then uses instead of making
    // new ones.
    type.Field("_initType", &PrefabPool::_initType)
        .Field("_prefabs", &PrefabPool::_prefabs)
        .Field("_instanceName", &PrefabPool::_instanceName)
        .Field("_isShuffleInstances", &PrefabPool::_isShuffleInstances)
        .Field("_isCreateOffline", &PrefabPool::_isCreateOffline)
        .Field("_isEnableDefaultInstanceStateSetting", &PrefabPool::_isEnableDefaultInstanceStateSetting)
        .Field("_instanceContainerOverride", &PrefabPool::_instanceContainerOverride)
        .Field("_onInstantiateFailed", &PrefabPool::_onInstantiateFailed)
        .Field("_isGrowOk", &PrefabPool::_isGrowOk)
        .Field("_isTrackUsage", &PrefabPool::_isTrackUsage)
        .Field("_instances", &PrefabPool::_instances)
        .Field("_origInstanceCount", &PrefabPool::_origInstanceCount)
        .Field("_growCloneInstanceIdx", &PrefabPool::_growCloneInstanceIdx);
}

// Only stores the settings and starts nothing. OnCreated and OnFirstActive read _initType when
// they run, so a pool configured after them needs an explicit Initialize; SafeInitialize acts
// under MANUAL only.
bool PrefabPool::Configure(const Settings& settings)
{
    if (_isInitialized)
    {
        Orvel::LogWarning(_pLogTag() + "Configure after initialisation is ignored");
        return false;
    }
    _initType = settings._initType;
    _prefabs = settings._prefabs;
    _instanceName = settings._instanceName;
    _isShuffleInstances = settings._isShuffleInstances;
    _isCreateOffline = settings._isCreateOffline;
    _isEnableDefaultInstanceStateSetting = settings._isEnableDefaultInstanceStateSetting;
    _instanceContainerOverride = settings._instanceContainerOverride;
    _onInstantiateFailed = settings._onInstantiateFailed;
    _isGrowOk = settings._isGrowOk;
    _isTrackUsage = settings._isTrackUsage;
    return true;
}

void PrefabPool::OnCreated()
{
    if (_initType == EInitializeType::AWAKE)
        Initialize();
}

void PrefabPool::OnFirstActive()
{
    if (_initType == EInitializeType::START)
        Initialize();
}

// Does nothing under AWAKE or START, where the callbacks above do the work. Repeated calls have no
// effect, because Initialize returns early once it has finished.
void PrefabPool::SafeInitialize()
{
    if (_initType == EInitializeType::MANUAL)
        Initialize();
}

void PrefabPool::Initialize()
{
    if (_isInitialized)
        return;
    // Offline instances are already in _instances. Calling CreateInstances for them would replace
    // that list and leave the stored objects in the scene but out of the pool.
    if (!_isCreateOffline)
        CreateInstances();
    // The make-function hands the instances to the pool in order; the counter carries on for growth.
    _nextPooledInstance = 0;
    _instancePool = std::make_unique<ObjectPool<Slot>>(
        static_cast<int>(_instances.size()),
        [this] {
            // An index past the end yields an empty Slot instead of reading outside the vector;
            // TakeFree treats such a slot as a destroyed instance.
            return _nextPooledInstance < _instances.size() ? Slot{_instances[_nextPooledInstance++]} : Slot{};
        },
        nullptr);
    // The minimum starts at the full free count and TakeFree only ever lowers it. With 4 instances
    // and at most 3 out at once, it ends at 1.
    if (_isTrackUsage)
        _usageData = UsageData{_instancePool->FreeCount(), 0};
    // Set last, so a free-state handler that allocates while the instances are still being made
    // gets the "Not initialized" error rather than reaching a null _instancePool.
    _isInitialized = true;
}

// Works through the entries in order, so 2 of A and 3 of B give A A B B B before any shuffle.
// Entries without a template, or with a count of zero or less, add nothing.
void PrefabPool::CreateInstances()
{
    // Collected locally and moved over in one step, because MakeInstance raises the free event and
    // a handler reading _pInstances would otherwise see a half-filled list.
    std::vector<Orvel::Ref<Orvel::GameObject>> made;
    for (std::size_t index = 0; index < _prefabs.size(); ++index)
    {
        const PrefabInfo& info = _prefabs[index];
        if (!info._prefab)
            continue;
        for (int i = 0; i < info._count; ++i)
        {
            Orvel::GameObject* instance = MakeInstance(info._prefab);
            if (!instance)
            {
                Orvel::LogWarning(_pLogTag() + "Failed to instantiate instance " + std::to_string(index) +
                                  " from prefab '" + info._prefab.asset->Root().name + "'");
                continue;
            }
            made.emplace_back(instance);
        }
    }
    if (_isShuffleInstances)
        Extensions::Shuffle(made);
    _instances = std::move(made);
    // Counts what was really made, not what was asked for: if one of 5 copies fails, this is 4. It
    // is also the step of GROW_BY_ORIG and the range of sources Grow cycles through.
    _origInstanceCount = static_cast<int>(_instances.size());
    _growCloneInstanceIdx = 0;
}

Orvel::GameObject* PrefabPool::MakeInstance(const Orvel::TemplateRef& templ)
{
    return PrepareInstance(templ ? scene().Instantiate(templ, &_pInstanceContainerTransform()) : nullptr);
}

Orvel::GameObject* PrefabPool::CopyInstance(const Orvel::GameObject& source)
{
    return PrepareInstance(Orvel::CloneObject(scene(), source, &_pInstanceContainerTransform()));
}

Orvel::GameObject* PrefabPool::PrepareInstance(Orvel::GameObject* instance)
{
    if (!instance)
        return nullptr;
    // The rename comes before SetFreeState so that free-event handlers already see the final name.
    // An empty setting keeps the name the copy came with.
    if (!_instanceName.empty())
        instance->SetName(_instanceName);
    SetFreeState(*instance);
    return instance;
}

// Used for new and for returned instances alike. With _isEnableDefaultInstanceStateSetting off,
// nothing is switched or moved here and that work is left to the event handlers.
void PrefabPool::SetFreeState(Orvel::GameObject& instance)
{
    // The Ref notices if the object is destroyed while its state is being switched; the handlers
    // are then not given its address.
    const Orvel::Ref<Orvel::GameObject> alive(&instance);
    if (_isEnableDefaultInstanceStateSetting)
    {
        instance.SetActive(false);
        instance.transform().SetParent(&_pInstanceContainerTransform(), true);
        instance.transform().SetLocalPosition(glm::vec3(0.0f));
    }
    if (alive)
        _onSetInstanceStateFree.Raise(&instance);
}

// Reactivates without moving anything: the instance keeps its parent and position until the caller
// changes them.
void PrefabPool::SetAllocatedState(Orvel::GameObject& instance)
{
    const Orvel::Ref<Orvel::GameObject> alive(&instance);
    if (_isEnableDefaultInstanceStateSetting)
        instance.SetActive(true);
    if (alive)
        _onSetInstanceStateAllocated.Raise(&instance);
}

Orvel::GameObject* PrefabPool::AllocateFromPool()
{
    if (!_isInitialized)
    {
        Orvel::LogError(_pLogTag() + "Not initialized");
        return nullptr;
    }
    // Null means either that no slot was free or that the slot's object had been destroyed. In
    // both cases the policy below decides what happens next.
    if (Orvel::GameObject* instance = TakeFree())
        return instance;

    switch (_onInstantiateFailed)
    {
    case EInstantiateFailedPolicy::USE_OLDEST:
        // Zero means nothing is active either, as in a pool with no instances, so there is nothing
        // to take back and the warning below applies.
        if (_instancePool->FreeOldest(1) == 0)
            break;
        return TakeFree();
    case EInstantiateFailedPolicy::GROW_BY_ONE:
        return Grow(1);
    // With 4 original instances, repeated growth gives sizes 8, 12, 16 here and 8, 16, 32 under
    // GROW_DOUBLE, provided every copy succeeds.
    case EInstantiateFailedPolicy::GROW_BY_ORIG:
        return Grow(_origInstanceCount);
    case EInstantiateFailedPolicy::GROW_DOUBLE:
        return Grow(static_cast<int>(_instances.size()));
    case EInstantiateFailedPolicy::FAIL:
        break;
    }
    Orvel::LogWarning(_pLogTag() + "No free instance");
    return nullptr;
}

Orvel::GameObject* PrefabPool::AllocateFromPool(const glm::vec3& position, const glm::quat& rotation)
{
    Orvel::GameObject* instance = AllocateFromPool();
    if (instance)
    {
        // Placement follows activation, so handlers of the allocated event still see the instance
        // at its previous position.
        instance->transform().SetPosition(position);
        instance->transform().SetRotation(rotation);
    }
    return instance;
}

Orvel::GameObject* PrefabPool::TakeFree()
{
    if (_instancePool->FreeCount() == 0)
        return nullptr;
    const Slot slot = _instancePool->Allocate();
    Orvel::GameObject* instance = slot._instance.Get();
    if (!instance)
    {
        // Destroyed behind the pool's back: it stays handed out and is never given again.
        Orvel::LogWarning(_pLogTag() + "A pooled instance was destroyed outside the pool");
        return nullptr;
    }
    // Read after Allocate, so the instance just taken no longer counts: taking the first of 4
    // records 3.
    if (_usageData && _instancePool->FreeCount() < _usageData->_minFreeCount)
        _usageData->_minFreeCount = _instancePool->FreeCount();
    SetAllocatedState(*instance);
    return instance;
}

// Appends up to count copies, adds slots for those that succeeded and then allocates as usual.
// Failed copies are logged and skipped; if none succeeds, the pool keeps its size and the result
// is null.
Orvel::GameObject* PrefabPool::Grow(int count)
{
    // With no originals there is nothing to copy, and the modulo below would divide by zero.
    if (count <= 0 || _origInstanceCount <= 0)
    {
        Orvel::LogWarning(_pLogTag() + "Can not grow: no instances to copy");
        return nullptr;
    }
    int added = 0;
    for (int i = 0; i < count; ++i)
    {
        const std::size_t source = static_cast<std::size_t>(_growCloneInstanceIdx);
        // Wraps at the original count, so grown copies are not copied again. With 3 originals,
        // growing by 4 from index 0 copies 0, 1, 2, 0 and leaves the index at 1. It advances
        // before the copy is tried, so a failing source does not block the next one.
        _growCloneInstanceIdx = (_growCloneInstanceIdx + 1) % _origInstanceCount;
        // A copy of the live instance, with its current field values, rather than of its template.
        const Orvel::GameObject* original = source < _instances.size() ? _instances[source].Get() : nullptr;
        Orvel::GameObject* copy = original ? CopyInstance(*original) : nullptr;
        if (!copy)
        {
            Orvel::LogWarning(_pLogTag() + "Failed to copy instance " + std::to_string(source) +
                              " while growing");
            continue;
        }
        _instances.emplace_back(copy);
        ++added;
    }
    if (added == 0)
        return nullptr;
    // The copies must be in _instances before this, because the make-function reads on from
    // _nextPooledInstance to fill the new slots. Using added rather than count avoids empty slots
    // for failed copies.
    _instancePool->Size(_instancePool->Size() + added);
    // Counts calls that grew the pool, not copies added. _isGrowOk silences only the warning, and
    // without usage tracking there is neither count nor warning.
    if (_usageData)
    {
        ++_usageData->_growCount;
        if (!_isGrowOk)
            Orvel::LogWarning(_pLogTag() + "- Has grown " + std::to_string(_usageData->_growCount) +
                              " times; currSize=" + std::to_string(_instances.size()) +
                              ", origSize=" + std::to_string(_origInstanceCount));
    }
    return TakeFree();
}

bool PrefabPool::IsActiveInstance(const Orvel::GameObject* instance) const
{
    // _instancePool is null until Initialize has built it, so before that no object counts as
    // active.
    if (!_instancePool || !instance)
        return false;
    // A linear scan by object id, so each return costs time in proportion to the number of active
    // instances.
    for (const Slot& slot : _instancePool->ActiveList())
        if (slot._instance.Id() == instance->Id())
            return true;
    return false;
}

bool PrefabPool::ReturnToPool(Orvel::GameObject* instance)
{
    if (!IsActiveInstance(instance))
    {
        Orvel::LogWarning(_pLogTag() + "ReturnToPool: '" +
                          (instance ? instance->Name() : std::string("none")) +
                          "' is not an active instance of this pool");
        return false;
    }
    // Handlers run by SetFreeState may destroy the object, so the steps after it go through this
    // Ref and not the raw pointer.
    const Orvel::Ref<Orvel::GameObject> ref(instance);
    SetFreeState(*instance);
    // A free-state handler may already have given it back.
    if (IsActiveInstance(ref.Get()))
        _instancePool->Free(Slot{ref});
    return true;
}

void PrefabPool::ReturnAllToPool()
{
    if (!_instancePool)
        return;
    // The active instances are copied out first, because a free-event handler may change the
    // pool's active list while the loop below is running.
    _returnScratch.clear();
    for (const Slot& slot : _instancePool->ActiveObjects())
        _returnScratch.push_back(slot._instance);
    for (const auto& ref : _returnScratch)
        if (Orvel::GameObject* instance = ref.Get())
            SetFreeState(*instance);
    _instancePool->FreeAll();
    _returnScratch.clear();
}

void PrefabPool::ReportUsage() const
{
    if (!_usageData || _instances.empty())
        return;
    const int count = static_cast<int>(_instances.size());
    // Growth is reported ahead of the minimum. Without growth, 4 instances with a minimum of 1
    // report 1 unused allocation, and a minimum of 0 suggests raising the counts.
    if (count > _origInstanceCount)
        Orvel::Log(_pLogTag() + "- Has grown " + std::to_string(_usageData->_growCount) +
                   " times; currSize=" + std::to_string(count) +
                   ", origSize=" + std::to_string(_origInstanceCount));
    else if (_usageData->_minFreeCount <= 0)
        Orvel::Log(_pLogTag() + "- Has Used ALL Allocations, Consider Raising");
    else
        Orvel::Log(_pLogTag() +
                   "- Has NOT Used Some Allocations: " + std::to_string(_usageData->_minFreeCount));
}

bool PrefabPool::IsPlaying()
{
    return Orvel::Engine::Instance() != nullptr;
}

bool PrefabPool::OfflineCreateInstances()
{
    if (IsPlaying())
    {
        Orvel::LogError(_pLogTag() + "Offline create not allowed when playing");
        return false;
    }
    if (!_isCreateOffline)
    {
        Orvel::LogError(_pLogTag() + "Offline create not allowed by settings");
        return false;
    }
    // Instances made before would otherwise stay in the scene, unreachable.
    for (const auto& ref : _instances)
        if (Orvel::GameObject* instance = ref.Get())
            scene().DestroyImmediate(instance);
    // Replaces the whole list, so the Refs to the objects just destroyed go with it. The
    // free/active bookkeeping is left to Initialize.
    CreateInstances();
    return true;
}

bool PrefabPool::OfflineDestroyInstances()
{
    if (IsPlaying())
    {
        Orvel::LogError(_pLogTag() + "Offline destroy not allowed when playing");
        return false;
    }
    if (!_isCreateOffline)
    {
        Orvel::LogError(_pLogTag() + "Offline destroy not allowed by settings");
        return false;
    }
    for (const auto& ref : _instances)
        if (Orvel::GameObject* instance = ref.Get())
            scene().DestroyImmediate(instance);
    // These three fields are registered for the scene, so they are reset together to describe an
    // empty pool.
    _instances.clear();
    _origInstanceCount = 0;
    _growCloneInstanceIdx = 0;
    return true;
}

bool PrefabPool::_pCanGrow() const
{
    return _onInstantiateFailed == EInstantiateFailedPolicy::GROW_BY_ONE ||
           _onInstantiateFailed == EInstantiateFailedPolicy::GROW_BY_ORIG ||
           _onInstantiateFailed == EInstantiateFailedPolicy::GROW_DOUBLE;
}

bool PrefabPool::_pCanReuseInstances() const
{
    return _onInstantiateFailed == EInstantiateFailedPolicy::USE_OLDEST;
}

std::string PrefabPool::_pLogTag() const
{
    return "[PrefabPool:" + gameObject().Name() + "] ";
}

// Resolved on each call, so if the override object is destroyed, later instances go under the
// pool's own object.
Orvel::Transform& PrefabPool::_pInstanceContainerTransform() const
{
    if (Orvel::GameObject* container = _instanceContainerOverride.Get())
        return container->transform();
    return gameObject().transform();
}

} // namespace KorvaEngine

namespace Orvel
{
// The array length is part of the declared type, so a new policy needs an entry here and a larger
// size in both the declaration and this definition.
const std::array<std::pair<KorvaEngine::PrefabPool::EInstantiateFailedPolicy, const char*>, 5>&
EnumNames<KorvaEngine::PrefabPool::EInstantiateFailedPolicy>::Names()
{
    using P = KorvaEngine::PrefabPool::EInstantiateFailedPolicy;
    static const std::array<std::pair<P, const char*>, 5> names{{{P::FAIL, "FAIL"},
                                                                 {P::USE_OLDEST, "USE_OLDEST"},
                                                                 {P::GROW_BY_ONE, "GROW_BY_ONE"},
                                                                 {P::GROW_BY_ORIG, "GROW_BY_ORIG"},
                                                                 {P::GROW_DOUBLE, "GROW_DOUBLE"}}};
    return names;
}

bool FieldCodec<KorvaEngine::PrefabPool::PrefabInfo>::Decode(const nlohmann::json& v,
                                                             KorvaEngine::PrefabPool::PrefabInfo& out,
                                                             LoadContext& context, std::string& err)
{
    if (!v.is_object())
    {
        err = "expected {\"_prefab\": ..., \"_count\": ...}";
        return false;
    }
    // Decoded into a local so that out stays untouched when either field fails. A missing key
    // keeps its default: an entry with only "_count": 4 has no template, and CreateInstances skips
    // it.
    KorvaEngine::PrefabPool::PrefabInfo info;
    if (const auto it = v.find("_prefab");
        it != v.end() && !FieldCodec<TemplateRef>::Decode(*it, info._prefab, context, err))
    {
        // Prefixing the key shows which part of the entry the nested decoder rejected.
        err = "_prefab: " + err;
        return false;
    }
    if (const auto it = v.find("_count");
        it != v.end() && !FieldCodec<int>::Decode(*it, info._count, context, err))
    {
        err = "_count: " + err;
        return false;
    }
    out = std::move(info);
    return true;
}

// Writes both keys even when they hold defaults, in the object shape Decode expects.
nlohmann::json
FieldCodec<KorvaEngine::PrefabPool::PrefabInfo>::Encode(const KorvaEngine::PrefabPool::PrefabInfo& v)
{
    return nlohmann::json{{"_prefab", FieldCodec<TemplateRef>::Encode(v._prefab)}, {"_count", v._count}};
}
} // namespace Orvel
