/*
 * Moves the camera rig toward one of two targets per physics step. OnPhysicsStep updates
 * _isLaunching from the player ball's state and then calls FollowPlayer, which uses that flag to
 * choose between the launch framing and trailing the ball. The flag is latched: LAUNCHING sets it,
 * and it holds through other states until MOVING_LEVEL or a retry clears it. CameraFraming reads
 * the same flag to pose the camera inside the rig.
 */
#include "game/CameraFollower.h"

#include "game/Ball.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace
{
constexpr glm::vec3 kFollowBackward{0.0f, 0.0f, -1.0f};
/// Catch-up factors per second: toward the launch framing and while following.
constexpr float kLaunchFramingRate = 6.0f;
constexpr float kFollowRate = 2.0f;
/// The rig trails the player ball by this much along z.
constexpr float kFollowDistance = 2.0f;
} // namespace

ORVEL_REGISTER_PLAIN_TYPE(CameraFollower, Orvel::Behaviour);

void CameraFollower::OnCreated()
{
    GameManager* game = GameManager::_pInstance();
    _gameManager = game;
    if (game)
        _stateHandler = game->_gameStateChangedEvent.Add(
            [this](eGameState, eGameState current)
            {
                // Cleared from the event too, so a retry drops the launch framing without waiting
                // for the next physics step.
                if (current == eGameState::RETRY)
                    _isLaunching = false;
            });
    LevelManager* levels = LevelManager::_pInstance();
    _levelManager = levels;
    if (levels)
        _moveHandler = levels->_moveObjectEvent.Add([this] { OnWorldMoved(); });
    // Static, so that the static ResetCameraPosition can find the rig; the follower created last
    // is the one it moves.
    _thisTransform = &gameObject();
}

void CameraFollower::OnDestroyed()
{
    // The handlers capture this and must not outlive the component.
    if (GameManager* game = _gameManager.Get())
        game->_gameStateChangedEvent.Remove(_stateHandler);
    if (LevelManager* levels = _levelManager.Get())
        levels->_moveObjectEvent.Remove(_moveHandler);
}

void CameraFollower::OnFirstActive()
{
    if (GameManager* game = GameManager::_pInstance())
        _player = game->_pPlayerBall();
}

void CameraFollower::OnPhysicsStep()
{
    GameManager* game = GameManager::_pInstance();
    if (!game)
        return;
    _player = game->_pPlayerBall();
    if (Ball* player = _player.Get())
    {
        if (player->_pBallState() == eBallState::LAUNCHING)
            _isLaunching = true;
        else if (player->_pBallState() == eBallState::MOVING_LEVEL ||
                 game->_pGameState() == eGameState::RETRY)
            _isLaunching = false;
    }
    else if (game->_pGameState() == eGameState::RETRY)
    {
        _isLaunching = false;
    }
    FollowPlayer();
}

void CameraFollower::FollowPlayer()
{
    GameManager* game = GameManager::_pInstance();
    if (!game)
        return;
    _player = game->_pPlayerBall();
    Ball* player = _player.Get();
    if (game->_pBalls().empty() || !player)
        return;

    Orvel::Transform& rig = transform();
    const glm::vec3 c = rig.Position();
    const float s = Orvel::Time::fixedDeltaTime();
    if (_isLaunching)
    {
        LevelManager* levels = LevelManager::_pInstance();
        Orvel::Transform* launchPoint = levels ? levels->_pLaunchPoint() : nullptr;
        if (!launchPoint)
            return;
        // With a launch point at z 100 facing +z the target is z 65; a 0.02 s step closes 6 * 0.02
        // = 0.12 of the gap.
        const glm::vec3 target = launchPoint->Position() - launchPoint->Forward() * LAUNCH_FRAMING_DISTANCE;
        rig.SetPosition(glm::mix(c, target, s * kLaunchFramingRate));
    }
    else
    {
        const glm::vec3 p = player->transform().Position();
        // Keeping the rig's own x in the target means the blend leaves it unchanged. A player ball
        // at z 50 gives a target of z 48.
        const glm::vec3 target = glm::vec3(c.x, p.y, p.z) + kFollowBackward * kFollowDistance;
        rig.SetPosition(glm::mix(c, target, s * kFollowRate));
    }
}

void CameraFollower::OnWorldMoved()
{
    LevelManager* levels = _levelManager.Get();
    if (!levels)
        return;
    // Applied in one jump, without smoothing, so the view does not slide when the world shifts.
    transform().Translate(glm::vec3(0.0f, 0.0f, -levels->_pLevelOffset()));
}

void CameraFollower::ResetCameraPosition()
{
    if (Orvel::GameObject* rig = _thisTransform.Get())
        rig->transform().SetPosition(START_POSITION);
    if (Orvel::Camera* camera = Orvel::Camera::Main())
        camera->SetFieldOfView(START_FIELD_OF_VIEW);
}
