#pragma once
// The world of zones along the z axis: the launch point where balls start to be shot, the land point
// of the flight to the next zone, the zone length by which the world is moved back after each landing,
// and the event raised after that move.

#include "game/Singleton.h"

#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

class LevelManager : public Singleton<LevelManager>
{
    ORVEL_REFLECT(LevelManager)
public:
    /// Raised after the world was moved back by one zone length.
    Orvel::Event<> _moveObjectEvent;

    // Properties.
    /// Where balls start LAUNCHING (a ball whose z reaches its z); null when the scene sets none.
    Orvel::Transform* _pLaunchPoint() const { return _launchPoint ? &_launchPoint->transform() : nullptr; }
    /// The target of the flight to the next zone; null when the scene sets none.
    Orvel::Transform* _pLandPoint() const { return _landPoint ? &_landPoint->transform() : nullptr; }
    float _pLevelOffset() const { return _levelOffset; }
    void _pLevelOffset(float offset) { _levelOffset = offset; }

private:
    float _levelOffset = 620.0f;
    Orvel::Ref<Orvel::GameObject> _launchPoint;
    Orvel::Ref<Orvel::GameObject> _landPoint;
};
