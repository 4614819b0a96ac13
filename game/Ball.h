#pragma once
// One ball of the game: the player ball, a follower in the chain, a ball shot at the targets or the ball
// carried to the next zone. Until it is launched its position is written (runway movement and
// following); once launched it is an ordinary rigid body under gravity. The game manager drives it once
// per physics step through UpdateBallPosition; balls come from and go back to the ball template's pool.

#include "game/GlobalDefines.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Orvel
{
class Rigidbody;
class MeshRenderer;
class TrailRenderer;
class Animation;
class Collider;
} // namespace Orvel

class GameManager;

class Ball : public Orvel::Behaviour
{
    ORVEL_REFLECT(Ball)
public:
    using eBallState = GameDefines::GlobalDefines::eBallState;
    using eBallType = GameDefines::GlobalDefines::eBallType;
    using eGameState = GameDefines::GlobalDefines::eGameState;

    /// Seconds of game time between a launch and the ball's return to its pool.
    static constexpr float CLEAN_UP_DELAY = 3.0f;
    /// Height at which balls roll on the runway.
    static constexpr float RUNWAY_HEIGHT = 0.75f;

    // Lifecycle.
    /// Prepares a ball taken from the pool: on the runway, no gravity, at rest, of the given type.
    void Init(eBallType type);
    /// The ball directly ahead in the chain (null: none).
    void SetFollowBall(Ball* ball) { _ballToFollow = ball; }
    /// The per-physics-step update, called by the game manager for each roster ball in roster order.
    void UpdateBallPosition();
    /// Returns the ball to its pool (run by name 3 s after the launch).
    void CleanUp();
    /// Recycles a ball that came from the pool; the ball placed in the scene is deactivated instead.
    void ReturnToPool();

    // Steps of UpdateBallPosition.
    void OnRunWay();
    void Launching();
    void MovingLevel();

    // Properties.
    eBallType _pBallType() const { return _ballType; }
    eBallState _pBallState() const { return _ballState; }
    void _pBallState(eBallState state) { _ballState = state; }
    Orvel::Rigidbody* _pBody() const;
    void _pBody(Orvel::Rigidbody* body);
    Ball* _pBallToFollow() const { return _ballToFollow.Get(); }
    void _pBallToFollow(Ball* ball) { _ballToFollow = ball; }
    float _pForwardSpeed() const { return _forwardSpeed; }
    bool _hasHitBlock() const { return _hitBlock; }
    void _hasHitBlock(bool hit) { _hitBlock = hit; }
    float _explosiveForce() const { return _explosiveBallForce; }
    float _explosiveRadius() const { return _explosiveBallRadius; }
    float _explosiveUpForce() const { return _explosiveBallUpForce; }

    // Engine hooks.
    void OnCreated() override;
    void OnFirstActive() override;
    void OnFrameStep() override;
    void OnTriggerEnter(Orvel::Collider& other) override;

private:
    /// The game manager, looked up again while there is none.
    GameManager* Manager();
    void ApplyTypeMaterial();
    void SetGravity(bool on);
    void Halt();

    float _explosiveBallForce = 100.0f;
    float _explosiveBallRadius = 32.0f;
    float _explosiveBallUpForce = 0.25f;
    float _forwardSpeed = 5.0f;
    float _launchHeightMin = 0.14f;
    float _launchHeightMax = 0.15f;
    float _launchForce = 70.0f;
    float _launchDelay = 0.15f;
    Orvel::Ref<Orvel::TrailRenderer> _trail;
    Orvel::Ref<Orvel::Animation> _spinAnimation;
    Orvel::Ref<Orvel::MeshRenderer> _meshRenderer;
    Orvel::Ref<Ball> _ballToFollow;
    Orvel::Ref<Orvel::Rigidbody> _body;
    eBallState _ballState = eBallState::ON_RUNWAY;
    Orvel::Ref<GameManager> _gameManager;
    float _timer = 0.0f;
    eBallType _ballType = eBallType::NORMAL;
    bool _hitBlock = false;
    /// Init has run: the ball was taken from the pool.
    bool _fromPool = false;
};
