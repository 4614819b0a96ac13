#pragma once
// On the camera rig: trails the player ball along the runway (in height and z, keeping its own x) and
// swings to a fixed framing behind the launch point while balls are being shot. Moves back with the
// world when the level manager re-centres it.

#include "game/GlobalDefines.h"

#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

#include <glm/glm.hpp>

class Ball;
class GameManager;
class LevelManager;

class CameraFollower : public Orvel::Behaviour
{
    ORVEL_REFLECT(CameraFollower)
public:
    using eGameState = GameDefines::GlobalDefines::eGameState;
    using eBallState = GameDefines::GlobalDefines::eBallState;

    /// Where ResetCameraPosition puts the rig: the start of the runway.
    static constexpr glm::vec3 START_POSITION{0.0f, 1.0f, -332.7f};
    /// The main camera's vertical field of view after a reset, in degrees.
    static constexpr float START_FIELD_OF_VIEW = 90.0f;
    /// The launch framing stands this far behind the launch point.
    static constexpr float LAUNCH_FRAMING_DISTANCE = 35.0f;

    /// Puts the rig back at the start of the runway and resets the main camera's field of view; does
    /// nothing to the rig while no follower exists.
    static void ResetCameraPosition();
    /// One step of following, run once per physics step.
    void FollowPlayer();

    bool _pIsLaunching() const { return _isLaunching; }

    // Engine hooks.
    void OnCreated() override;
    void OnFirstActive() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

private:
    void OnWorldMoved();

    static inline Orvel::Ref<Orvel::GameObject> _thisTransform;

    Orvel::Ref<Ball> _player;
    bool _isLaunching = false;
    Orvel::Ref<GameManager> _gameManager;
    Orvel::Ref<LevelManager> _levelManager;
    Orvel::EventId _stateHandler = 0;
    Orvel::EventId _moveHandler = 0;
};
