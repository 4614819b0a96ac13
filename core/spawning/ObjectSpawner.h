#pragma once
// Spawns scene objects through any IObjectInstantiator (a template pool, a plain template copier),
// places them at spawn points under an optional container, keeps track of them and tells an owner and
// the spawned objects themselves about spawning and despawning. An instantiator that reuses its oldest
// objects may hand back one that is still listed: that is a respawn (despawn notifications, then spawn
// notifications; the object stays listed once). Entries of objects that were destroyed elsewhere are
// dropped each frame. Main thread only.

#include "core/pools/IObjectInstantiator.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace KorvaEngine
{

class ObjectSpawner : public Orvel::Behaviour
{
    ORVEL_REFLECT(ObjectSpawner)
public:
    /// Told of every spawn and despawn (a component on the `_owner` object).
    class IOwner
    {
    public:
        virtual ~IOwner() = default;
        virtual void OnSpawned(Orvel::GameObject* obj) = 0;
        virtual void OnDespawn(Orvel::GameObject* obj) = 0;
    };

    /// A component of a spawned object that wants to know about its own spawning.
    class ISpawnObject
    {
    public:
        virtual ~ISpawnObject() = default;
        virtual Orvel::GameObject* _pScenite() const = 0;
        virtual ObjectSpawner* _pSpawner() const = 0;
        virtual void _pSpawner(ObjectSpawner* spawner) = 0;
        virtual void OnSpawned() = 0;
        virtual void OnDespawn() = 0;
    };

    /// Chooses where the next object goes.
    class ISpawnPoints
    {
    public:
        virtual ~ISpawnPoints() = default;
        /// False when no point can be chosen.
        virtual bool ChooseSpawnPoint(glm::vec3& position) = 0;
    };

    /// One spawned object and its ISpawnObject component (none when it has none).
    struct ObjectData
    {
        Orvel::Ref<Orvel::GameObject> _scenite;
        Orvel::Ref<Orvel::Component> _spawnObject;

        ISpawnObject* SpawnObject() const { return dynamic_cast<ISpawnObject*>(_spawnObject.Get()); }
    };

    using DOnSpawned = std::function<void(Orvel::GameObject*)>;

    static constexpr const char* LOG_TAG = "[ObjectSpawner] ";

    /* SPAWNING */

    /// One object at the position; none (a warning when _isFailedSpawnError) when it cannot be made.
    Orvel::GameObject* SpawnObject(const glm::vec3& spawnPos);
    /// count objects at one position.
    void SpawnObjects(int count, const glm::vec3& spawnPos, const DOnSpawned& onSpawned = {});
    /// count objects, each at a point chosen by spawnPoints (else the default spawn points, else the
    /// spawner's own position); stops when a choice fails.
    void SpawnObjects(int count, ISpawnPoints* spawnPoints = nullptr, const DOnSpawned& onSpawned = {});

    /* DESPAWNING */

    /// Notifies, unlists and hands the object back to the instantiator; false (a warning) when the
    /// object is not listed.
    bool DespawnObject(Orvel::GameObject* obj);
    /// DespawnObject for every listed object, in order.
    void DespawnAll();

    /* QUERIES */

    /// It has an instantiator.
    bool _pIsValid() const { return Instantiator() != nullptr; }
    const std::vector<ObjectData>& _pObjects() const { return _objects; }
    IObjectInstantiator* Instantiator() const;
    IOwner* Owner() const;
    ISpawnPoints* DefaultSpawnPoints() const;

    // Hooks, called by the engine only.
    /// Finds the owner, instantiator and spawn points (an error line for each that is set but wrong).
    void OnCreated() override;
    /// Drops entries whose object no longer exists.
    void OnFrameStep() override;

private:
    Orvel::GameObject* SpawnOne(const glm::vec3& position, const DOnSpawned& onSpawned);
    void SendDespawnNotifications(const ObjectData& data);
    /// Notifies, takes the entry off the list wherever it then is, and destroys the instance. Takes a copy:
    /// the notifications may change the list the entry came from.
    void DespawnEntry(ObjectData data);
    int IndexOf(const Orvel::GameObject* obj) const;

    // Scene editor.
    Orvel::Ref<Orvel::GameObject> _owner;
    Orvel::Ref<Orvel::GameObject> _objectInstantiator;
    Orvel::Ref<Orvel::GameObject> _objectContainer;
    Orvel::Ref<Orvel::GameObject> _defaultSpawnPoints;
    bool _isFailedSpawnError = true;

    // Found at creation (components, read as none once destroyed).
    Orvel::Ref<Orvel::Component> _ownerInt;
    Orvel::Ref<Orvel::Component> _objectInstantiatorInt;
    Orvel::Ref<Orvel::Component> _defaultSpawnPointsInt;
    std::vector<ObjectData> _objects;
    std::vector<ObjectData> _despawnScratch;
    bool _isCheckRespawn = false;
};

} // namespace KorvaEngine
