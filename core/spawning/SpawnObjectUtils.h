#pragma once
// Lets a spawned object despawn itself through the spawner that spawned it.

#include "core/spawning/ObjectSpawner.h"

namespace KorvaEngine::SpawnObjectUtils
{
/// Despawns the object through its spawner; false (a warning) when it has none or the spawner does not
/// list it.
bool Despawn(ObjectSpawner::ISpawnObject* spawnObject);
} // namespace KorvaEngine::SpawnObjectUtils
