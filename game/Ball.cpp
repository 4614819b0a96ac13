/*
 * Moves a ball through its states and hands it back to the pool. On the runway UpdateBallPosition
 * draws it toward the ball it follows until it reaches the launch point; LAUNCHING then waits for
 * the delay and for permission to shoot, and the impulse makes it LAUNCHED, after which physics
 * carries it and CleanUp runs on a timer. OnFrameStep sets gravity and the spin, and switches
 * waiting balls to MOVING_LEVEL when the zone is complete, so both steps share _ballState. Init
 * must run on a pooled ball before use, as it resets that state.
 */
#include "game/Ball.h"

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/SoundManager.h"

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/TemplatePool.h"
#include "engine/render/Animation.h"
#include "engine/render/Materials.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <glm/gtc/quaternion.hpp>

namespace
{
using GD = GameDefines::GlobalDefines;

constexpr glm::vec3 kBackward{0.0f, 0.0f, -1.0f};
constexpr const char* kNormalMaterial = "Ball Normal";
constexpr const char* kExplosiveMaterial = "Ball Explosive";
constexpr const char* kPickupTag = "Pickup";
constexpr const char* kExplosivePickupTag = "Pickup Explosive";

/// How a follower closes on the ball ahead, by the player ball's state: distance behind it, catch-up
/// factor per second per unit of the followed ball's speed, and whether it is held at runway height.
struct FollowRule
{
    GD::eBallState playerState;
    float distanceBehind;
    float rate;
    bool holdRunwayHeight;
    bool resetRotation;
};
// With the default speed of 5 and a 0.02 s step, the rows close 0.025, 0.01 and 0.4 of the
// remaining gap per step. LAUNCHED has no row, so a follower then holds its place.
constexpr FollowRule kFollowRules[] = {
    {GD::eBallState::ON_RUNWAY, 1.0f, 0.25f, true, false},
    {GD::eBallState::LAUNCHING, 2.5f, 0.1f, true, false},
    {GD::eBallState::MOVING_LEVEL, 2.0f, 4.0f, false, true},
};
/// While trailing the flight to the next zone.
constexpr float kFlightFollowDistance = 4.0f;
constexpr float kFlightFollowRate = 0.25f;

const FollowRule* FindFollowRule(GD::eBallState playerState)
{
    for (const FollowRule& rule : kFollowRules)
        if (rule.playerState == playerState)
            return &rule;
    return nullptr;
}
} // namespace

// CleanUp is registered because Launching schedules it by name; the name here must match the
// strings given to Invoke and CancelInvoke.
ORVEL_REGISTER_TYPE(Ball, Orvel::Behaviour)
{
    type.Field("_explosiveBallForce", &Ball::_explosiveBallForce)
        .Field("_explosiveBallRadius", &Ball::_explosiveBallRadius)
        .Field("_explosiveBallUpForce", &Ball::_explosiveBallUpForce)
        .Field("_forwardSpeed", &Ball::_forwardSpeed)
        .Field("_launchHeightMin", &Ball::_launchHeightMin)
        .Field("_launchHeightMax", &Ball::_launchHeightMax)
        .Field("_launchForce", &Ball::_launchForce)
        .Field("_launchDelay", &Ball::_launchDelay)
        .Field("_trail", &Ball::_trail)
        .Field("_spinAnimation", &Ball::_spinAnimation)
        .Method("CleanUp", &Ball::CleanUp);
}

// ---------------------------------------------------------------------------------------------------------
// Lifecycle

void Ball::OnCreated()
{
    _body = GetComponent<Orvel::Rigidbody>();
    _meshRenderer = gameObject().GetComponentInChildren<Orvel::MeshRenderer>(true);
    if (Orvel::TrailRenderer* trail = _trail.Get())
        trail->SetEnabled(false);
}

void Ball::OnFirstActive()
{
    _gameManager = GameManager::_pInstance();
}

Orvel::Rigidbody* Ball::_pBody() const
{
    return _body.Get();
}

void Ball::_pBody(Orvel::Rigidbody* body)
{
    _body = body;
}

GameManager* Ball::Manager()
{
    if (!_gameManager)
        _gameManager = GameManager::_pInstance();
    return _gameManager.Get();
}

void Ball::Init(eBallType type)
{
    // A pooled ball may come back before the clean-up of its previous launch ran.
    CancelInvoke("CleanUp");
    _fromPool = true;
    _ballState = eBallState::ON_RUNWAY;
    SetGravity(false);
    if (Orvel::Rigidbody* body = _body.Get())
        body->SetVelocity(glm::vec3(0.0f));
    _hitBlock = false;
    _timer = 0.0f;
    _ballType = type;
    ApplyTypeMaterial();
}

void Ball::ApplyTypeMaterial()
{
    Orvel::MeshRenderer* renderer = _meshRenderer.Get();
    if (!renderer)
        return;
    const char* name = _ballType == eBallType::EXPLOSIVE ? kExplosiveMaterial : kNormalMaterial;
    // If the material is not found, the renderer keeps the one it has.
    if (auto material = Orvel::Materials::Find(name))
        renderer->SetSharedMaterial(material);
}

void Ball::CleanUp()
{
    // Init does not clear the followed ball, so the link is dropped here before the object goes
    // back to the pool.
    _ballToFollow = nullptr;
    _hitBlock = false;
    ReturnToPool();
}

void Ball::ReturnToPool()
{
    if (_fromPool)
        Orvel::TemplatePool::Recycle(&gameObject());
    else
        gameObject().SetActive(false);
}

// ---------------------------------------------------------------------------------------------------------
// Frame step: gravity, the flight of followers, the spin

void Ball::OnFrameStep()
{
    GameManager* game = Manager();
    if (!game)
        return;
    Ball* player = game->_pPlayerBall();
    const eGameState state = game->_pGameState();

    // The player ball has gravity even on the runway, where OnRunWay zeroes the velocity it builds
    // up.
    if (player == this || _ballState == eBallState::LAUNCHED)
    {
        SetGravity(true);
    }
    else
    {
        SetGravity(false);
        // Followers still waiting when the zone ends switch to trailing the flight; the player
        // ball and launched balls keep their state.
        if (state == eGameState::ZONE_COMPLETE)
            _ballState = eBallState::MOVING_LEVEL;
    }

    Orvel::Animation* spin = _spinAnimation.Get();
    if (!spin)
        return;
    const bool stopSpin = state == eGameState::TITLE_SCREEN || state == eGameState::RETRY ||
                          state == eGameState::LEVEL_COMPLETE ||
                          (player && player->_pBallState() == eBallState::LAUNCHING);
    // Play is called only when the animation is not running, so a running spin is not started
    // again on each frame.
    if (stopSpin)
        spin->Stop();
    else if (!spin->IsPlaying())
        spin->Play();
}

// ---------------------------------------------------------------------------------------------------------
// Physics step

void Ball::UpdateBallPosition()
{
    GameManager* game = Manager();
    if (!game)
        return;
    const eGameState state = game->_pGameState();
    if (state != eGameState::PLAYING && state != eGameState::ZONE_COMPLETE)
        return;
    switch (_ballState)
    {
    case eBallState::MOVING_LEVEL:
        MovingLevel();
        break;
    case eBallState::LAUNCHING:
        // The timer starts at 0 in Init and is not reset here: with 0.02 s steps the default delay
        // of 0.15 s is met on the eighth step, and Launching is tried again on later steps until
        // the shot is allowed.
        _timer += Orvel::Time::fixedDeltaTime();
        if (_timer >= _launchDelay)
            Launching();
        break;
    case eBallState::ON_RUNWAY:
        OnRunWay();
        break;
    case eBallState::LAUNCHED:
        break;
    }
}

void Ball::OnRunWay()
{
    GameManager* game = Manager();
    if (!game)
        return;
    const float s = Orvel::Time::fixedDeltaTime();
    Orvel::Transform& t = transform();

    Ball* followed = _ballToFollow.Get();
    Ball* player = game->_pPlayerBall();
    // The rule depends on the player ball's state, not this ball's own, so the chain changes its
    // spacing together. With no ball to follow, or no rule, the position stays.
    if (followed && player)
        if (const FollowRule* rule = FindFollowRule(player->_pBallState()))
        {
            if (rule->resetRotation)
                t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            const glm::vec3 f = followed->transform().Position();
            const glm::vec3 target = glm::vec3(f.x, RUNWAY_HEIGHT, f.z) + kBackward * rule->distanceBehind;
            // Closes part of the gap per step: from z 8 with the followed ball at z 10, the runway
            // target is 9, and a 0.02 s step at speed 5 moves by 0.02 * 5 * 0.25 = 0.025 to 8.025.
            glm::vec3 position = glm::mix(t.Position(), target, s * followed->_pForwardSpeed() * rule->rate);
            if (rule->holdRunwayHeight)
                position.y = RUNWAY_HEIGHT;
            t.SetPosition(position);
        }

    // The position is written directly, so leftover velocity would move the ball a second time.
    Halt();

    LevelManager* levels = LevelManager::_pInstance();
    Orvel::Transform* launchPoint = levels ? levels->_pLaunchPoint() : nullptr;
    if (!launchPoint || t.Position().z < launchPoint->Position().z)
        return;
    _ballState = eBallState::LAUNCHING;
    // _pauseOnce is shared by the balls, so later arrivals do not restart the aim.
    if (!GD::_pauseOnce)
    {
        // The first ball of the zone at the launch point begins the aiming pause.
        GD::_pauseOnce = true;
        GD::_pauseBeforeShoot = true;
        game->_pInitialLaunchPosition(glm::vec3(Orvel::Input::PointerPosition(), 0.0f));
        game->_pLaunchAngle(0.0f);
    }
}

void Ball::Launching()
{
    GameManager* game = Manager();
    // Zeroed before the checks so that a ball waiting for permission does not sink under gravity.
    if (Orvel::Rigidbody* body = _body.Get())
        body->SetVelocity(glm::vec3(0.0f));
    if (!game || game->_pGameState() == eGameState::ZONE_COMPLETE || !game->_pCanLaunch())
        return;

    game->_launchesPerZone(game->_launchesPerZone() + 1);
    const float r = Orvel::Random::Range(_launchHeightMin, _launchHeightMax);
    // The angle turns the shot about the vertical axis: 0 degrees points along +z, 30 degrees
    // gives x = 1 and z = 1.73.
    const glm::vec3 direction =
        glm::angleAxis(glm::radians(game->_pLaunchAngle()), glm::vec3(0.0f, 1.0f, 0.0f)) *
        glm::vec3(0.0f, r, 2.0f);
    // Multiplying by mass cancels the division in an impulse, so the speed gained does not depend
    // on mass: with the defaults and r = 0.14, about 9.8 up and 140 forward.
    if (Orvel::Rigidbody* body = _body.Get())
        body->AddForce(direction * body->Mass() * _launchForce, Orvel::ForceMode::Impulse);
    if (SoundManager* sound = SoundManager::_pInstance())
        sound->PlaySoundEffect(GD::eSoundEffect::SHOOT);

    // Once another ball is the player ball, this state is what keeps gravity on in OnFrameStep.
    _ballState = eBallState::LAUNCHED;
    _ballToFollow = nullptr;
    game->SetPlayerNextBall(this);
    Orvel::Haptics::Trigger(Orvel::Haptics::Kind::LIGHT_IMPACT);
    Invoke("CleanUp", CLEAN_UP_DELAY);
}

void Ball::MovingLevel()
{
    _hitBlock = false;
    Ball* followed = _ballToFollow.Get();
    if (!followed)
        return;
    const float s = Orvel::Time::fixedDeltaTime();
    Orvel::Transform& t = transform();
    // Unlike on the runway, the target copies the followed ball's height, so this ball climbs and
    // falls with the flight. At the default speed a 0.02 s step closes 0.025 of the gap.
    const glm::vec3 target = followed->transform().Position() + kBackward * kFlightFollowDistance;
    t.SetPosition(glm::mix(t.Position(), target, s * followed->_pForwardSpeed() * kFlightFollowRate));
}

// ---------------------------------------------------------------------------------------------------------
// Pickups

void Ball::OnTriggerEnter(Orvel::Collider& other)
{
    GameManager* game = Manager();
    // Only the player ball collects, so followers passing through the same trigger add nothing.
    if (!game || game->_pPlayerBall() != this)
        return;
    Orvel::GameObject& pickup = other.gameObject();
    if (pickup.CompareTag(kPickupTag))
    {
        pickup.SetActive(false);
        game->AddBall(eBallType::NORMAL);
    }
    else if (pickup.CompareTag(kExplosivePickupTag))
    {
        pickup.SetActive(false);
        game->AddBall(eBallType::EXPLOSIVE);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Helpers

void Ball::SetGravity(bool on)
{
    if (Orvel::Rigidbody* body = _body.Get())
        body->SetUseGravity(on);
}

void Ball::Halt()
{
    if (Orvel::Rigidbody* body = _body.Get())
    {
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->SetVelocity(glm::vec3(0.0f));
    }
}
