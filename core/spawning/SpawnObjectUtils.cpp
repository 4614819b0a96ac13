/*
 * Asks the spawned object for its spawner and has that despawn the object's scene object; a null
 * argument counts as having no spawner.
 */
#include "core/spawning/SpawnObjectUtils.h"

#include "engine/core/Log.h"

namespace KorvaEngine
{
bool SpawnObjectUtils::Despawn(ObjectSpawner::ISpawnObject* spawnObject)
{
    ObjectSpawner* spawner = spawnObject ? spawnObject->_pSpawner() : nullptr;
    if (!spawner)
    {
        Orvel::LogWarning("[SpawnObjectUtils] Despawn: the object was not spawned by a spawner");
        return false;
    }
    return spawner->DespawnObject(spawnObject->_pScenite());
}
} // namespace KorvaEngine
