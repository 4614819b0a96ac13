#include "game/LevelManager.h"

ORVEL_REGISTER_TYPE(LevelManager, Orvel::Behaviour)
{
    type.Field("_levelOffset", &LevelManager::_levelOffset)
        .Field("_launchPoint", &LevelManager::_launchPoint)
        .Field("_landPoint", &LevelManager::_landPoint);
}
