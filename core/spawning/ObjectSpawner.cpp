/*
 * Makes objects through an instantiator and keeps a list of those that are out. OnCreated resolves
 * the scene references to interfaces, so spawning is refused until it has run. The public spawn
 * methods lead to SpawnOne, which lists, places and activates the object before telling the owner,
 * the object and the caller. Despawning goes through DespawnEntry, which notifies, unlists and
 * hands back. These callbacks may spawn, despawn or destroy objects, so list positions and
 * references are looked up again after them.
 */
#include "core/spawning/ObjectSpawner.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <string>

namespace KorvaEngine
{

ORVEL_REGISTER_TYPE(ObjectSpawner, Orvel::Behaviour)
{
    // Only the fields set in the scene editor are registered; the components found from them are
    // looked up anew in OnCreated.
    type.Field("_owner", &ObjectSpawner::_owner)
        .Field("_objectInstantiator", &ObjectSpawner::_objectInstantiator)
        .Field("_objectContainer", &ObjectSpawner::_objectContainer)
        .Field("_defaultSpawnPoints", &ObjectSpawner::_defaultSpawnPoints)
        .Field("_isFailedSpawnError", &ObjectSpawner::_isFailedSpawnError);
}

namespace
{
// The component of the object that implements I, or none.
template <typename I> Orvel::Component* FindInterface(const Orvel::Ref<Orvel::GameObject>& object)
{
    // The interface is cast across to its component because a Ref can hold a component and read as
    // none once it is destroyed, which a plain interface pointer could not do.
    I* found = object ? object->GetComponent<I>() : nullptr;
    return dynamic_cast<Orvel::Component*>(found);
}
} // namespace

/* LIFECYCLE */

void ObjectSpawner::OnCreated()
{
    _ownerInt = FindInterface<IOwner>(_owner);
    // The owner and the spawn points are optional, so leaving them unset is no error; a missing
    // instantiator is one, since nothing can be spawned without it.
    if (_owner && !_ownerInt)
        Orvel::LogError(std::string(LOG_TAG) + "Bad owner");
    if (!_objectInstantiator)
        Orvel::LogError(std::string(LOG_TAG) + "No object instantiator");
    else
    {
        _objectInstantiatorInt = FindInterface<IObjectInstantiator>(_objectInstantiator);
        if (!_objectInstantiatorInt)
            Orvel::LogError(std::string(LOG_TAG) + "Bad object instantiator");
    }
    _defaultSpawnPointsInt = FindInterface<ISpawnPoints>(_defaultSpawnPoints);
    if (_defaultSpawnPoints && !_defaultSpawnPointsInt)
        Orvel::LogError(std::string(LOG_TAG) + "Bad spawn points");
    _objects.clear();
    IObjectInstantiator* instantiator = Instantiator();
    _isCheckRespawn = instantiator && instantiator->_pCanReuseInstances();
}

void ObjectSpawner::OnFrameStep()
{
    std::erase_if(_objects, [](const ObjectData& data) { return !data._scenite; });
}

/* QUERIES */

IObjectInstantiator* ObjectSpawner::Instantiator() const
{
    // Cast from the Ref on every call instead of keeping the interface pointer, so a destroyed
    // instantiator gives null and _pIsValid turns false.
    return dynamic_cast<IObjectInstantiator*>(_objectInstantiatorInt.Get());
}

ObjectSpawner::IOwner* ObjectSpawner::Owner() const
{
    return dynamic_cast<IOwner*>(_ownerInt.Get());
}

ObjectSpawner::ISpawnPoints* ObjectSpawner::DefaultSpawnPoints() const
{
    return dynamic_cast<ISpawnPoints*>(_defaultSpawnPointsInt.Get());
}

int ObjectSpawner::IndexOf(const Orvel::GameObject* obj) const
{
    // Entries whose object is gone read as null, so passing null finds the first such entry rather
    // than -1.
    for (std::size_t i = 0; i < _objects.size(); ++i)
        if (_objects[i]._scenite.Get() == obj)
            return static_cast<int>(i);
    return -1;
}

/* SPAWNING */

Orvel::GameObject* ObjectSpawner::SpawnObject(const glm::vec3& spawnPos)
{
    if (!_pIsValid())
    {
        if (_isFailedSpawnError)
            Orvel::LogWarning(std::string(LOG_TAG) + "Cannot spawn objects");
        return nullptr;
    }
    return SpawnOne(spawnPos, {});
}

void ObjectSpawner::SpawnObjects(int count, const glm::vec3& spawnPos, const DOnSpawned& onSpawned)
{
    if (!_pIsValid())
    {
        if (_isFailedSpawnError)
            Orvel::LogWarning(std::string(LOG_TAG) + "Cannot spawn objects");
        return;
    }
    // A failed object does not stop the loop: the remaining ones are still tried, each failure
    // with its own warning. A count of zero or less spawns nothing.
    for (int i = 0; i < count; ++i)
        SpawnOne(spawnPos, onSpawned);
}

void ObjectSpawner::SpawnObjects(int count, ISpawnPoints* spawnPoints, const DOnSpawned& onSpawned)
{
    if (!_pIsValid())
    {
        if (_isFailedSpawnError)
            Orvel::LogWarning(std::string(LOG_TAG) + "Cannot spawn objects");
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        // Chosen again for each object, because callbacks of the previous spawn may have destroyed
        // the default spawn points; the spawner's own position then takes over.
        ISpawnPoints* points = spawnPoints ? spawnPoints : DefaultSpawnPoints();
        glm::vec3 position = transform().Position();
        if (points && !points->ChooseSpawnPoint(position))
        {
            if (_isFailedSpawnError)
                Orvel::LogWarning(std::string(LOG_TAG) + "Failed to choose spawn point");
            // Objects spawned before the failed choice stay spawned and listed.
            return;
        }
        SpawnOne(position, onSpawned);
    }
}

Orvel::GameObject* ObjectSpawner::SpawnOne(const glm::vec3& position, const DOnSpawned& onSpawned)
{
    IObjectInstantiator* instantiator = Instantiator();
    Orvel::GameObject* made = instantiator ? instantiator->CreateInstance() : nullptr;
    if (!made)
    {
        if (_isFailedSpawnError)
            Orvel::LogWarning(std::string(LOG_TAG) + "Failed to instantiate object");
        return nullptr;
    }
    // Held as a Ref from here on, so that the checks below notice when a handler destroys the
    // object.
    const Orvel::Ref<Orvel::GameObject> obj(made);
    const int index = IndexOf(made);
    // A listed object handed out again is a respawn (pools that reuse their oldest object do this; so
    // does any pool whose object was given back to it directly): it stays listed once.
    if (index >= 0)
        SendDespawnNotifications(_objects[static_cast<std::size_t>(index)]);
    else
    {
        auto* spawnObject = made->GetComponent<ISpawnObject>();
        // Listed before any spawn notification goes out, so a handler can already despawn the
        // object through this spawner.
        _objects.push_back(ObjectData{obj, dynamic_cast<Orvel::Component*>(spawnObject)});
    }
    if (!obj)
        return nullptr; // a despawn handler destroyed it
    if (Orvel::GameObject* container = _objectContainer.Get())
        obj->transform().SetParent(&container->transform());
    obj->transform().SetPosition(position);
    // Activated only after parenting and positioning, so it does not become active at its old
    // place.
    obj->SetActive(true);

    if (IOwner* owner = Owner(); owner && obj)
        owner->OnSpawned(obj.Get());
    // The owner may have changed the list, so the earlier index no longer holds; if it despawned
    // the object, the object itself is not told of a spawn.
    const int now = IndexOf(obj.Get());
    if (ISpawnObject* spawnObject =
            now >= 0 ? _objects[static_cast<std::size_t>(now)].SpawnObject() : nullptr)
    {
        // Set before OnSpawned so that the object can already reach its spawner, for instance to
        // despawn itself.
        spawnObject->_pSpawner(this);
        spawnObject->OnSpawned();
    }
    if (onSpawned && obj)
        onSpawned(obj.Get());
    // None when a handler destroyed the object, even though it was made.
    return obj.Get();
}

/* DESPAWNING */

void ObjectSpawner::SendDespawnNotifications(const ObjectData& data)
{
    if (!data._scenite)
        return;
    const Orvel::Ref<Orvel::GameObject> obj = data._scenite;
    if (ISpawnObject* spawnObject = data.SpawnObject())
    {
        // The object still knows its spawner during OnDespawn; the link is cleared afterwards, if
        // the component still exists.
        spawnObject->OnDespawn();
        if (ISpawnObject* still = data.SpawnObject())
            still->_pSpawner(nullptr);
    }
    if (IOwner* owner = Owner(); owner && obj)
        owner->OnDespawn(obj.Get());
}

bool ObjectSpawner::DespawnObject(Orvel::GameObject* obj)
{
    IObjectInstantiator* instantiator = Instantiator();
    if (!instantiator)
        return false;
    // Null is sorted out here because IndexOf would match it to an entry whose object is gone.
    const int index = obj ? IndexOf(obj) : -1;
    if (index < 0)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "Cannot despawn object");
        return false;
    }
    DespawnEntry(_objects[static_cast<std::size_t>(index)]);
    return true;
}

void ObjectSpawner::DespawnEntry(ObjectData data)
{
    SendDespawnNotifications(data);
    // The notifications may have changed the list: remove the entry wherever it is now.
    const int now = IndexOf(data._scenite.Get());
    // If a notification destroyed the object, the lookup is for null and removes an entry of a
    // destroyed object, which has no further use.
    if (now >= 0)
        _objects.erase(_objects.begin() + now);
    // Both are checked again, since the notifications may have destroyed the object or the
    // instantiator. The entry is already off the list when the instance goes back.
    if (Orvel::GameObject* still = data._scenite.Get(); still && Instantiator())
        Instantiator()->DestroyInstance(still);
}

void ObjectSpawner::DespawnAll()
{
    // Without an instantiator nothing could take the objects back, so the list is left as it is.
    if (!Instantiator())
        return;
    // Walk a copy: notifications may spawn or despawn objects. Entries added meanwhile stay listed.
    _despawnScratch.assign(_objects.begin(), _objects.end());
    for (const ObjectData& data : _despawnScratch)
    {
        const int index = IndexOf(data._scenite.Get());
        if (index < 0 || !data._scenite)
            continue; // already despawned by a notification
        DespawnEntry(data);
    }
    _despawnScratch.clear();
    // The loop skips entries whose object was destroyed, so they are dropped here instead of
    // waiting for the next frame step.
    std::erase_if(_objects, [](const ObjectData& data) { return !data._scenite; });
}

} // namespace KorvaEngine
