#pragma once
// Spawn points with one stored position, always chosen.

#include "core/spawning/ObjectSpawner.h"

namespace KorvaEngine
{

class SimpleSpawnPoint : public Orvel::Behaviour, public ObjectSpawner::ISpawnPoints
{
    ORVEL_REFLECT(SimpleSpawnPoint)
public:
    bool ChooseSpawnPoint(glm::vec3& position) override
    {
        position = _pos;
        return true;
    }
    void _pPos(const glm::vec3& pos) { _pos = pos; }

private:
    glm::vec3 _pos{0.0f};
};

} // namespace KorvaEngine
