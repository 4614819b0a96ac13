#pragma once
// The heart of the game: the game state and its change event, the roster of balls that follow the
// player, steering of the player ball, the aiming arrow and its pause, the fire-rate gate that paces
// launches, the flight to the next zone, the effects of pickups, hits and deaths, and the per-zone and
// per-level counters. The roster holds handles only; balls and effects belong to their template pools.

#include "game/Ball.h"
#include "game/GlobalDefines.h"
#include "game/Singleton.h"

#include "engine/assets/Template.h"
#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"

#include <glm/glm.hpp>
#include <vector>

namespace Orvel
{
class LineRenderer;
class Transform;
} // namespace Orvel

class GameManager : public Singleton<GameManager>
{
    ORVEL_REFLECT(GameManager)
public:
    using eGameState = GameDefines::GlobalDefines::eGameState;
    using eBallState = GameDefines::GlobalDefines::eBallState;
    using eBallType = GameDefines::GlobalDefines::eBallType;
    using Roster = std::vector<Orvel::Ref<Ball>>;

    /// The aim is clamped to plus or minus this many degrees.
    static constexpr float MAX_LAUNCH_ANGLE = 45.0f;
    /// The aiming pause ends by itself once its timer exceeds this many seconds.
    static constexpr float BEGIN_LAUNCH_TIME = 1.5f;
    /// Ready instances of the pools filled at creation.
    static constexpr int BALL_POOL_SIZE = 100;
    static constexpr int PICK_EFFECT_POOL_SIZE = 60;
    static constexpr int KING_DEATH_EFFECT_POOL_SIZE = 2;
    static constexpr int BALL_DEATH_EFFECT_POOL_SIZE = 40;
    static constexpr int EXPLOSIVE_BALL_EFFECT_POOL_SIZE = 10;
    static constexpr int HIT_EFFECT_POOL_SIZE = 16;
    /// Height above the ball that the flight to the next zone rises to.
    static constexpr float FLIGHT_APEX_HEIGHT = 25.0f;
    /// Where ResetPlayer puts the player ball: the start of the runway.
    static constexpr glm::vec3 PLAYER_START_POSITION{0.0f, 0.75f, -332.7f};

    /// Raised with (previous state, new state) on every change, synchronously, in the order handlers
    /// were added. A handler that changes the state raises the nested change before later handlers run.
    Orvel::Event<eGameState, eGameState> _gameStateChangedEvent;

    // Game state.
    eGameState _pGameState() const { return _gameState; }
    /// Stores the state, then raises the change event; writing the current state does nothing.
    void _pGameState(eGameState state);

    // Roster.
    /// Adds a ball of the type from the ball pool to the end of the roster, following the newest ball.
    /// Does nothing (one error line) when the pool cannot give a ball.
    void AddBall(eBallType type);
    /// With an empty roster, adds a normal ball and makes it the player ball at the camera rig.
    void CheckBallCount();
    /// Takes the ball out of the roster and promotes the next one; the last ball out starts COUNTDOWN.
    void SetPlayerNextBall(Ball* ball);
    /// Recycles every roster ball and empties the roster.
    void RemoveAllBalls();
    /// A fresh player ball at the start of the runway, the aiming pause and zone counters cleared.
    void ResetPlayer();

    // Zone flow.
    /// The king of the current zone fell: effect at the king, and ZONE_COMPLETE unless the run is over.
    void LevelComplete(Orvel::Transform& king);
    /// Sends the player ball on its flight to the land point.
    void LaunchToNextLevel();
    /// Initial velocity of the flight from the ball to the level manager's land point: rises 25 units
    /// above the ball (higher when the land point is above that) and comes down on the land point. Zero
    /// (one error line) when there is no land point.
    glm::vec3 CalculateVelocity(const Ball& ball) const;

    // Effects.
    void BallExplosionEffect(const Ball& ball);
    void ExplosiveBallEffect(const glm::vec3& position);
    /// A burst of splinters where a ball first strikes a target (nothing when no hit effect is set).
    void HitEffect(const glm::vec3& position);

    // Steps, exposed for the frame and physics steps.
    void SetArrowLinePoints(const glm::vec3& endPoint);
    void ControlPlayerBall();
    void UpdateFollowingBalls();

    // Properties.
    float _pLaunchAngle() const { return _launchAngle; }
    void _pLaunchAngle(float degrees) { _launchAngle = degrees; }
    const glm::vec3& _pInitialLaunchPosition() const { return _initialLaunchingPosition; }
    void _pInitialLaunchPosition(const glm::vec3& position) { _initialLaunchingPosition = position; }
    Ball* _pPlayerBall() const { return _playerBall.Get(); }
    void _pPlayerBall(Ball* ball) { _playerBall = ball; }
    Ball* _pLastBallSpawned() const { return _lastBallSpawned.Get(); }
    const Roster& _pBalls() const { return _balls; }
    bool _pCanLaunch() const { return _canLaunch; }
    void _pCanLaunch(bool canLaunch) { _canLaunch = canLaunch; }
    void _pTimer(float seconds) { _timer = seconds; }
    float _pCameraMovementCoef() const { return _cameraMovementCoef; }
    float _pScreenMoveDeltaToWorldCord() const { return _screenMoveDeltaToWorldCord; }
    float _pBallCountAlpha() const { return _ballCountAlpha; }

    // Counters.
    int _hitsPerZone() const { return _ballHitsPerZone; }
    void _hitsPerZone(int value) { _ballHitsPerZone = value; }
    int _launchesPerZone() const { return _ballsLaunchedPerZone; }
    void _launchesPerZone(int value) { _ballsLaunchedPerZone = value; }
    int _collectedPerZone() const { return _ballsCollectedPerZone; }
    void _collectedPerZone(int value) { _ballsCollectedPerZone = value; }
    int _hitsPerLevel() const { return _ballHitsPerLevel; }
    void _hitsPerLevel(int value) { _ballHitsPerLevel = value; }
    int _launchesPerLevel() const { return _ballsLaunchedPerLevel; }
    void _launchesPerLevel(int value) { _ballsLaunchedPerLevel = value; }
    int _collectedPerLevel() const { return _ballsCollectedPerLevel; }
    void _collectedPerLevel(int value) { _ballsCollectedPerLevel = value; }

    // Engine hooks.
    void OnCreated() override;
    void OnFirstActive() override;
    void OnPhysicsStep() override;
    void OnFrameStep() override;
    void OnDestroyed() override;

private:
    void OnGameStateChanged(eGameState previous, eGameState current);
    void AimingPauseStep(float dt);
    void PlayStep(float dt);
    /// Aims from the current pointer position relative to where the drag began.
    void AimFromPointer();
    bool ArrowShown() const;
    void ShowArrow(bool show);
    void PassBallCountAlpha();
    /// Makes the first roster ball the player ball, following nothing; null when the roster is empty.
    Ball* PromoteFirstBall();
    /// Drops roster entries whose ball no longer exists.
    void PruneRoster();
    void SpawnEffect(const Orvel::TemplateRef& effect, const glm::vec3& position);
    /// World units per screen pixel at the player ball's depth; false (a warning when asked) without a
    /// main camera or player ball.
    bool ComputeScreenMoveDelta(bool warn);

    Orvel::Ref<Orvel::GameObject> _arrow;
    Orvel::Ref<Orvel::LineRenderer> _arrowLine;
    Orvel::TemplateRef _explosiveBallEffect;
    Orvel::TemplateRef _hitEffect;
    Orvel::Ref<Orvel::GameObject> _cameraRig;
    Orvel::TemplateRef _ballPrefab;
    Orvel::Ref<Ball> _playerBall;
    Orvel::TemplateRef _pickEffect;
    Orvel::TemplateRef _kingDeathEffect;
    Orvel::TemplateRef _ballDeathEffect;
    float _fireRate = 0.15f;
    float _cameraMovementCoef = 10.0f;
    float _screenMoveDeltaToWorldCord = 0.0f;
    Roster _balls;
    Orvel::Ref<Ball> _lastBallSpawned;
    float _timer = 0.0f;
    bool _canLaunch = false;
    float _pickEffectTimer = 0.01f;
    bool _canSpawnPickUpEffect = false;
    eGameState _gameState = eGameState::TITLE_SCREEN;
    bool _anyKeyToggle = false;
    int _ballHitsPerZone = 0;
    int _ballsLaunchedPerZone = 0;
    int _ballsCollectedPerZone = 0;
    int _ballHitsPerLevel = 0;
    int _ballsLaunchedPerLevel = 0;
    int _ballsCollectedPerLevel = 0;
    float _ballCountAlpha = 1.0f;
    float _launchAngle = 0.0f;
    glm::vec3 _initialLaunchingPosition{0.0f};
    bool _arrowDraging = false;
    bool _launchOnRelease = false;
    float _beginLaunchTimer = 0.0f;
    bool _screenMoveDeltaReady = false;
    Orvel::EventId _ownStateHandler = 0;
};
