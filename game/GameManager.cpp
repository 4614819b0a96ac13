/*
 * Drives a run through its game states and owns the roster, whose front ball becomes the player
 * ball. The physics step steers the player, opens the launch gate and updates the roster; the
 * frame step handles the arrow, the aim and the ball-count label. Both read GD::_pauseBeforeShoot:
 * while it is set, physics work stops and the frame step runs the aiming pause instead of normal
 * play. State changes go through the _pGameState setter, whose event also reaches this class's own
 * handler. Pools are created in OnCreated, before AddBall and the effect methods draw from them.
 */
#include "game/GameManager.h"

#include "game/InputManager.h"
#include "game/LevelManager.h"
#include "game/Screen_HUD.h"
#include "game/SoundManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/ScreenSleep.h"
#include "engine/platform/TemplatePool.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/UIEventSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr const char* LOG_TAG = "[GameManager] ";
using GD = GameDefines::GlobalDefines;

/// World backward: balls trail and are placed behind along negative z.
constexpr glm::vec3 kRosterBackward{0.0f, 0.0f, -1.0f};
/// Straight-ahead end point of the aiming arrow.
constexpr glm::vec3 kArrowAhead{0.0f, 0.0f, 100.0f};
/// The pointer or a finger is down on the board rather than on a control: a press the UI took (the pause
/// button) neither ends the aiming pause nor aims.
bool PointerOnBoard()
{
    if (!Orvel::Input::PointerHeld() && Orvel::Input::TouchCount() == 0)
        return false;
    // Without a UI event system there is no control to take the press, so a held pointer counts as
    // being on the board.
    const Orvel::UIEventSystem* events = Orvel::UIEventSystem::Current();
    return events == nullptr || !events->IsPressTakenByControl();
}

/// Pixels of drag per degree of aim.
constexpr float kAimDegreesPerPixel = 0.1f;
/// Spacing of a new ball behind the newest one.
constexpr float kNewBallSpacing = 3.0f;
/// Opacity change per second of the ball-count label.
constexpr float kBallCountFadeRate = 2.0f;
/// Interval of the pickup-effect gate.
constexpr float kPickEffectInterval = 0.01f;
/// Steering clamps of the player ball's x on the runway and in any other state.
constexpr float kRunwayHalfWidth = 14.0f;
constexpr float kLaunchHalfWidth = 16.0f;
/// The least drop from the apex onto a land point that lies above the usual apex.
constexpr float kMinFallHeight = 1.0f;
/// Flight time of the straight-line fallback when gravity does not pull down.
constexpr float kFallbackFlightTime = 2.0f;

// Positive degrees turn +z towards +x: (0, 0, 100) turned by 45 becomes about (70.7, 0, 70.7).
glm::vec3 RotateAboutVertical(const glm::vec3& v, float degrees)
{
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)) * v;
}
} // namespace

ORVEL_REGISTER_TYPE(GameManager, Orvel::Behaviour)
{
    type.Field("_arrow", &GameManager::_arrow)
        .Field("_arrowLine", &GameManager::_arrowLine)
        .Field("_explosiveBallEffect", &GameManager::_explosiveBallEffect)
        .Field("_hitEffect", &GameManager::_hitEffect)
        .Field("_cameraRig", &GameManager::_cameraRig)
        .Field("_ballPrefab", &GameManager::_ballPrefab)
        .Field("_playerBall", &GameManager::_playerBall)
        .Field("_pickEffect", &GameManager::_pickEffect)
        .Field("_kingDeathEffect", &GameManager::_kingDeathEffect)
        .Field("_ballDeathEffect", &GameManager::_ballDeathEffect)
        .Field("_fireRate", &GameManager::_fireRate)
        .Field("_cameraMovementCoef", &GameManager::_cameraMovementCoef);
}

// ---------------------------------------------------------------------------------------------------------
// Lifecycle

void GameManager::OnCreated()
{
    ShowArrow(false);
    _arrowDraging = false;
    _pGameState(eGameState::TITLE_SCREEN);
    Orvel::ScreenSleep::SetTimeout(Orvel::ScreenSleep::NEVER_SLEEP);

    Orvel::TemplatePool::CreatePool(_ballPrefab, BALL_POOL_SIZE);
    Orvel::TemplatePool::CreatePool(_pickEffect, PICK_EFFECT_POOL_SIZE);
    Orvel::TemplatePool::CreatePool(_kingDeathEffect, KING_DEATH_EFFECT_POOL_SIZE);
    Orvel::TemplatePool::CreatePool(_ballDeathEffect, BALL_DEATH_EFFECT_POOL_SIZE);
    Orvel::TemplatePool::CreatePool(_explosiveBallEffect, EXPLOSIVE_BALL_EFFECT_POOL_SIZE);
    // The hit effect is optional, so its pool exists only when a template is set; SpawnEffect
    // skips an unset template in the same way.
    if (_hitEffect)
        Orvel::TemplatePool::CreatePool(_hitEffect, HIT_EFFECT_POOL_SIZE);

    _balls.reserve(BALL_POOL_SIZE);
    // The scene's own ball starts the chain: it is the front of the roster and the ball that the
    // first added one is placed behind and follows.
    _lastBallSpawned = _playerBall;
    if (_playerBall)
        _balls.push_back(_playerBall);
    else
        Orvel::LogWarning(std::string(LOG_TAG) + "no player ball is set");

    if (_cameraMovementCoef == 0.0f)
        Orvel::LogWarning(std::string(LOG_TAG) +
                          "_cameraMovementCoef is 0: steering uses the screen mapping only");
    // The main camera may be created after this manager; then the mapping is computed before the first step.
    _screenMoveDeltaReady = ComputeScreenMoveDelta(false);

    // The id is kept so that OnDestroyed can take this handler off again. Handlers run in the
    // order they were added, so its place in that order matters: see OnGameStateChanged.
    _ownStateHandler = _gameStateChangedEvent.Add([this](eGameState previous, eGameState current)
                                                  { OnGameStateChanged(previous, current); });
}

void GameManager::OnDestroyed()
{
    _gameStateChangedEvent.Remove(_ownStateHandler);
}

void GameManager::OnFirstActive()
{
    // A second try, this time with a warning, for a camera or player ball that did not exist yet
    // in OnCreated.
    if (!_screenMoveDeltaReady)
        _screenMoveDeltaReady = ComputeScreenMoveDelta(true);
}

bool GameManager::ComputeScreenMoveDelta(bool warn)
{
    Orvel::Camera* camera = Orvel::Camera::Main();
    Ball* player = _playerBall.Get();
    if (!camera || !player || camera->PixelHeight() <= 0)
    {
        _screenMoveDeltaToWorldCord = 0.0f;
        if (warn)
            Orvel::LogWarning(
                std::string(LOG_TAG) +
                "no main camera or player ball: the pointer moves the ball by _cameraMovementCoef only");
        return false;
    }
    // At depth d the view is 2 * d * tan(fov / 2) units high, and dividing by the pixel height
    // gives units per pixel. With depth 20, a 60 degree field of view and 1000 pixels, that is
    // about 0.023. Depth is the difference in world z alone, so it fits a camera looking along z.
    const float depth = player->transform().Position().z - camera->transform().Position().z;
    _screenMoveDeltaToWorldCord = depth * 2.0f * std::tan(camera->FieldOfView() * 0.017453292f * 0.5f) /
                                  static_cast<float>(camera->PixelHeight());
    return true;
}

void GameManager::OnGameStateChanged(eGameState, eGameState current)
{
    // Runs inside the raise, so the roster has a ball again, if the pool can give one, before
    // handlers added later hear of ZONE_COMPLETE.
    if (current == eGameState::ZONE_COMPLETE)
        CheckBallCount();
    // GAME_START lasts only until this handler runs. Handlers added later therefore hear of
    // PLAYING first and of GAME_START afterwards, and should not take the last event they receive
    // for the current state.
    if (current == eGameState::GAME_START)
        _pGameState(eGameState::PLAYING);
}

void GameManager::_pGameState(eGameState state)
{
    if (state == _gameState)
        return;
    // Stored before the raise, so handlers that read the state see the new one. A handler may
    // change it again, so on return the state can differ from the argument: setting GAME_START
    // ends in PLAYING.
    const eGameState previous = _gameState;
    _gameState = state;
    _gameStateChangedEvent.Raise(previous, state);
}

// ---------------------------------------------------------------------------------------------------------
// Physics step: steering, the fire-rate gate and the roster pass

void GameManager::OnPhysicsStep()
{
    // Steering, followers and the fire-rate timer all stand still during the aiming pause.
    if (GD::_pauseBeforeShoot)
        return;
    // Must come first, so that the empty test below counts only balls that still exist.
    PruneRoster();
    if (_gameState == eGameState::PLAYING)
    {
        Ball* player = _playerBall.Get();
        // The last ball has already left the roster when it is LAUNCHED but is still the player
        // ball, so an empty roster does not end the game during that flight.
        if (_balls.empty() && (!player || player->_pBallState() != eBallState::LAUNCHED))
        {
            _pGameState(eGameState::GAMEOVER);
            return;
        }
        ControlPlayerBall();

        // The gate is open for a single physics step at a time and is set before the roster pass,
        // so whatever that pass runs reads this step's value. With a rate of 0.15 and a step of
        // 0.02 it opens on the eighth step, at 0.16; the timer then restarts from 0 and the extra
        // 0.01 is dropped.
        _canLaunch = false;
        _timer += Orvel::Time::fixedDeltaTime();
        if (_timer >= _fireRate)
        {
            _canLaunch = true;
            _timer = 0.0f;
        }
    }
    UpdateFollowingBalls();
}

void GameManager::ControlPlayerBall()
{
    Ball* player = _playerBall.Get();
    if (!player || _gameState == eGameState::LEVEL_COMPLETE)
        return;
    Orvel::Transform& t = player->transform();
    const eBallState state = player->_pBallState();
    // A launched ball or one flying to the next zone ignores the pointer, but the sideways clamp
    // further down still applies to it.
    if (state != eBallState::LAUNCHED && state != eBallState::MOVING_LEVEL)
    {
        InputManager* input = InputManager::_pInstance();
        const float dx = input ? input->_pDeltaTouchX() : 0.0f;
        glm::vec3 position = t.Position();
        // While the arrow is up, dragging turns the aim and must not move the ball as well.
        if (!ArrowShown())
        {
            // Both terms add up: a drag of 10 pixels with a coefficient of 10 and 0.02 units per
            // pixel moves the ball 1 + 0.2 = 1.2 units. A zero coefficient drops its term instead
            // of dividing by zero.
            const float coefTerm = _cameraMovementCoef != 0.0f ? dx / _cameraMovementCoef : 0.0f;
            position.x += coefTerm + dx * _screenMoveDeltaToWorldCord;
        }
        if (state == eBallState::ON_RUNWAY)
        {
            // On the runway the ball is moved by position, so leftover body velocity is cleared to
            // keep it from adding to that motion.
            if (Orvel::Rigidbody* body = player->_pBody())
                body->SetVelocity(glm::vec3(0.0f));
            position.z += Orvel::Time::fixedDeltaTime() * player->_pForwardSpeed();
        }
        t.SetPosition(position);
    }
    const float halfWidth =
        player->_pBallState() == eBallState::ON_RUNWAY ? kRunwayHalfWidth : kLaunchHalfWidth;
    glm::vec3 position = t.Position();
    const float clamped = std::clamp(position.x, -halfWidth, halfWidth);
    // Written only when the clamp changes something, so a flying ball within the limits is left to
    // the physics.
    if (clamped != position.x)
    {
        position.x = clamped;
        t.SetPosition(position);
    }
}

void GameManager::UpdateFollowingBalls()
{
    // By index: a ball that launches leaves the roster during the pass, so the ball behind it moves up
    // into its slot and is not updated in this step.
    for (std::size_t i = 0; i < _balls.size(); ++i)
        if (Ball* ball = _balls[i].Get())
            ball->UpdateBallPosition();
}

void GameManager::PruneRoster()
{
    // Keeps the order of the remaining balls, which decides who is promoted next.
    std::erase_if(_balls, [](const Orvel::Ref<Ball>& ball) { return !ball; });
}

// ---------------------------------------------------------------------------------------------------------
// Frame step: the aiming pause, the arrow and the ball-count label

void GameManager::OnFrameStep()
{
    const float dt = Orvel::Time::deltaTime();
    if (GD::_pauseBeforeShoot)
        AimingPauseStep(dt);
    else
        PlayStep(dt);
}

void GameManager::AimingPauseStep(float dt)
{
    _beginLaunchTimer += dt;
    // Running out of time only clears the flag; the rest of this step still runs once. Setting
    // _arrowDraging lets a pointer that is still down go on aiming in PlayStep from the same drag
    // origin.
    if (_beginLaunchTimer > BEGIN_LAUNCH_TIME)
    {
        _beginLaunchTimer = 0.0f;
        GD::_pauseBeforeShoot = false;
        _arrowDraging = true;
    }

    // The first step of the pause shows the arrow pointing straight ahead; later steps fade the
    // label out, from 1 to 0 in half a second.
    if (ArrowShown())
    {
        _ballCountAlpha = std::max(0.0f, _ballCountAlpha - kBallCountFadeRate * dt);
        PassBallCountAlpha();
    }
    else
    {
        ShowArrow(true);
        SetArrowLinePoints(kArrowAhead);
    }

    const bool inputHeld = Orvel::Input::AnyKeyOrButtonHeld() || PointerOnBoard();
    // _anyKeyToggle records that input has been seen released during this pause. A finger still
    // down from steering therefore aims instead of ending the pause; once it lifts, the toggle is
    // set, and the next press ends the pause. If nothing was held at the start, the first press
    // ends it.
    if (!inputHeld || _anyKeyToggle)
    {
        _anyKeyToggle = true;
        if (inputHeld)
        {
            // A fresh press after the input held at the start of the pause was released.
            _ballCountAlpha = 0.0f;
            PassBallCountAlpha();
            GD::_pauseBeforeShoot = false;
            if (_launchOnRelease)
                _arrowDraging = true;
        }
    }
    else
    {
        AimFromPointer();
        _launchOnRelease = true;
    }
}

void GameManager::PlayStep(float dt)
{
    // Open for one frame at a time, like the launch gate. Frames of 0.016 s open it every time; at
    // 0.004 s it opens on every third frame. AddBall reads it.
    _canSpawnPickUpEffect = false;
    _pickEffectTimer += dt;
    if (_pickEffectTimer >= kPickEffectInterval)
    {
        _canSpawnPickUpEffect = true;
        _pickEffectTimer = 0.0f;
    }

    // The last ball has left while the arrow was up, so the arrow goes and the drag and pause
    // flags are cleared for the next aiming.
    if (_balls.empty() && ArrowShown())
    {
        ShowArrow(false);
        _arrowDraging = false;
        _launchOnRelease = false;
        GD::_pauseBeforeShoot = false;
        _anyKeyToggle = false;
    }

    if (!ArrowShown())
    {
        _ballCountAlpha = std::min(1.0f, _ballCountAlpha + kBallCountFadeRate * dt);
        PassBallCountAlpha();
    }
    else if (PointerOnBoard() && _arrowDraging)
    {
        AimFromPointer();
    }
    else if (!PointerOnBoard())
    {
        _arrowDraging = false;
    }
    else
    {
        // A new press only records where the drag starts, so the aim does not jump; turning begins
        // with the next frame.
        _arrowDraging = true;
        const glm::vec2 pointer = Orvel::Input::PointerPosition();
        _initialLaunchingPosition = glm::vec3(pointer, 0.0f);
    }

    Ball* player = _playerBall.Get();
    if (_gameState == eGameState::PLAYING && player)
    {
        if (player->_pBallState() == eBallState::LAUNCHING && !ArrowShown())
            ShowArrow(true);
        // Done even while the arrow is hidden, so it already sits on the current player ball when
        // shown, also after a promotion.
        if (Orvel::GameObject* arrow = _arrow.Get())
            arrow->transform().SetPosition(player->transform().Position());
    }
}

void GameManager::AimFromPointer()
{
    const float pointerX = Orvel::Input::PointerPosition().x;
    // A drag that began at x 300 and is now at 400 gives 10 degrees, towards +x; 1000 pixels to
    // the right would give 100 and is held at 45.
    _launchAngle = -std::clamp((_initialLaunchingPosition.x - pointerX) * kAimDegreesPerPixel,
                               -MAX_LAUNCH_ANGLE, MAX_LAUNCH_ANGLE);
    SetArrowLinePoints(RotateAboutVertical(kArrowAhead, _launchAngle));
}

void GameManager::SetArrowLinePoints(const glm::vec3& endPoint)
{
    Orvel::LineRenderer* line = _arrowLine.Get();
    if (!line)
        return;
    if (line->PositionCount() != 2)
        line->SetPositionCount(2);
    line->SetPosition(0, glm::vec3(0.0f));
    line->SetPosition(1, glm::vec3(endPoint.x, 0.0f, endPoint.z));
}

bool GameManager::ArrowShown() const
{
    // Without an arrow object this is false, which leaves steering enabled in ControlPlayerBall.
    const Orvel::GameObject* arrow = _arrow.Get();
    return arrow && arrow->ActiveSelf();
}

void GameManager::ShowArrow(bool show)
{
    if (Orvel::GameObject* arrow = _arrow.Get())
        arrow->SetActive(show);
}

void GameManager::PassBallCountAlpha()
{
    if (Screen_HUD* hud = Screen_HUD::_pInstance())
        hud->SetBallCountTextAlpha(_ballCountAlpha);
}

// ---------------------------------------------------------------------------------------------------------
// Roster

void GameManager::AddBall(eBallType type)
{
    Ball* last = _lastBallSpawned.Get();
    // A retry ball starts at the origin because ResetPlayer moves it afterwards. Otherwise a
    // newest ball at z -50 puts the new one at z -53.
    const bool placeBehindLast = _gameState != eGameState::RETRY && last;
    const glm::vec3 spawnAt =
        placeBehindLast ? last->transform().Position() + kRosterBackward * kNewBallSpacing : glm::vec3(0.0f);

    Orvel::GameObject* object = Orvel::TemplatePool::Spawn(_ballPrefab, spawnAt);
    if (!object)
        return;
    Ball* ball = object->GetComponent<Ball>();
    if (!ball)
    {
        Orvel::LogError(std::string(LOG_TAG) + "the ball template '" + _ballPrefab.Path() +
                        "' has no Ball component");
        Orvel::TemplatePool::Recycle(object);
        return;
    }
    ball->Init(type);
    _balls.push_back(ball);
    ball->SetFollowBall(last);
    // Counts every ball added, also the one from ResetPlayer, so the zone's count is 1 after a
    // reset rather than 0.
    ++_ballsCollectedPerZone;

    // A retry ball joins silently, without pickup effect, haptics or sound.
    if (_gameState == eGameState::RETRY)
    {
        _lastBallSpawned = ball;
        return;
    }
    if (Ball* player = _playerBall.Get(); player && _canSpawnPickUpEffect)
        SpawnEffect(_pickEffect, player->transform().Position());
    Orvel::Haptics::Trigger(Orvel::Haptics::Kind::SELECTION);
    _lastBallSpawned = ball;
    if (_gameState == eGameState::PLAYING)
        if (SoundManager* sound = SoundManager::_pInstance())
            sound->PlaySoundEffect(GD::eSoundEffect::PICKUP);
}

Ball* GameManager::PromoteFirstBall()
{
    PruneRoster();
    if (_balls.empty())
        return nullptr;
    Ball* first = _balls.front().Get();
    first->_pBallToFollow(nullptr);
    _playerBall = first;
    return first;
}

void GameManager::CheckBallCount()
{
    PruneRoster();
    if (!_balls.empty())
        return;
    AddBall(eBallType::NORMAL);
    Ball* player = PromoteFirstBall();
    if (!player)
        return;
    if (Orvel::Rigidbody* body = player->_pBody())
        body->SetUseGravity(true);
    if (Orvel::GameObject* rig = _cameraRig.Get())
        player->transform().SetPosition(rig->transform().Position());
}

void GameManager::SetPlayerNextBall(Ball* ball)
{
    // The ball must already be LAUNCHED when the last one is taken out, or COUNTDOWN does not
    // start. With A and B in the roster, removing A promotes B; removing B leaves it as the player
    // ball, and its state is what the test below reads.
    std::erase_if(_balls, [ball](const Orvel::Ref<Ball>& entry) { return entry.Get() == ball; });
    if (!_balls.empty())
        PromoteFirstBall();
    Ball* player = _playerBall.Get();
    if (_balls.empty() && player && player->_pBallState() == eBallState::LAUNCHED)
        _pGameState(eGameState::COUNTDOWN);
}

void GameManager::RemoveAllBalls()
{
    // ReturnToPool must not add or remove roster entries while this loop walks them. The player
    // and newest-ball handles are left as they are.
    for (const auto& entry : _balls)
        if (Ball* ball = entry.Get())
            ball->ReturnToPool();
    _balls.clear();
}

void GameManager::ResetPlayer()
{
    ShowArrow(false);
    GD::_pauseBeforeShoot = false;
    GD::_pauseOnce = false;
    _anyKeyToggle = false;
    _ballHitsPerZone = 0;
    _ballsLaunchedPerZone = 0;
    _ballsCollectedPerZone = 0;
    // AddBall appends but the front is promoted, so the roster has to be emptied beforehand for
    // the fresh ball to become the player.
    AddBall(eBallType::NORMAL);
    Ball* player = PromoteFirstBall();
    if (!player)
        return;
    if (Orvel::Rigidbody* body = player->_pBody())
    {
        // A pooled ball may still carry motion from its last use.
        body->SetUseGravity(true);
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    player->transform().SetPosition(PLAYER_START_POSITION);
}

// ---------------------------------------------------------------------------------------------------------
// Zone flow

void GameManager::LevelComplete(Orvel::Transform& king)
{
    ShowArrow(false);
    GD::_pauseBeforeShoot = false;
    GD::_pauseOnce = false;
    _anyKeyToggle = false;
    _arrowDraging = false;
    _launchOnRelease = false;
    if (_kingDeathEffect)
        if (Orvel::GameObject* effect = Orvel::TemplatePool::Spawn(_kingDeathEffect, king.Position()))
            effect->transform().SetParent(king.Parent(), true);
    // The change is handled before this returns, so an empty roster has been given its new player
    // ball by then.
    if (_gameState != eGameState::GAMEOVER && _gameState != eGameState::LEVEL_COMPLETE)
        _pGameState(eGameState::ZONE_COMPLETE);
}

void GameManager::LaunchToNextLevel()
{
    // Gives the next aiming pause its full length.
    _beginLaunchTimer = 0.0f;
    GD::_pauseBeforeShoot = false;
    GD::_pauseOnce = false;
    _anyKeyToggle = false;
    // Every ball is stopped first; the player's flight velocity has to be set after this loop or
    // it would be wiped.
    for (const auto& entry : _balls)
        if (Ball* ball = entry.Get())
            if (Orvel::Rigidbody* body = ball->_pBody())
            {
                body->SetVelocity(glm::vec3(0.0f));
                body->SetAngularVelocity(glm::vec3(0.0f));
            }
    Ball* player = _playerBall.Get();
    if (!player)
    {
        Orvel::LogError(std::string(LOG_TAG) + "LaunchToNextLevel: there is no player ball");
        return;
    }
    if (Orvel::Rigidbody* body = player->_pBody())
        body->SetVelocity(CalculateVelocity(*player));
    // This state keeps ControlPlayerBall from steering the ball off its computed path.
    player->_pBallState(eBallState::MOVING_LEVEL);
}

glm::vec3 GameManager::CalculateVelocity(const Ball& ball) const
{
    LevelManager* levels = LevelManager::_pInstance();
    Orvel::Transform* land = levels ? levels->_pLandPoint() : nullptr;
    if (!land)
    {
        Orvel::LogError(std::string(LOG_TAG) + "CalculateVelocity: there is no land point");
        return glm::vec3(0.0f);
    }
    const glm::vec3 L = land->Position();
    const glm::vec3 P = ball.transform().Position();
    const float g = Orvel::Physics::Gravity().y;
    const glm::vec3 D(L.x - P.x, 0.0f, L.z - P.z);
    const float rise = L.y - P.y;

    // With no downward pull the square roots below would be taken of negative numbers or divide by
    // zero.
    if (!(g < 0.0f))
    {
        Orvel::LogWarning(std::string(LOG_TAG) +
                          "CalculateVelocity: gravity does not pull down; flying straight to the land point");
        return (L - P) / kFallbackFlightTime;
    }

    // A land point above the usual apex has no fall: rise above it instead.
    float apex = FLIGHT_APEX_HEIGHT;
    // A rise above the apex would make the fall time NaN. A rise of 30 lifts the apex to 31,
    // leaving a drop of 1.
    if (rise > apex)
    {
        apex = rise + kMinFallHeight;
        Orvel::LogWarning(std::string(LOG_TAG) + "CalculateVelocity: the land point is " +
                          std::to_string(rise) + " units above the ball; raising the flight's apex to " +
                          std::to_string(apex));
    }
    // With gravity -8, apex 25 and a rise of 9, the upward speed is 20, the climb takes 2.5 s and
    // the drop of 16 takes 2 s. A land point 90 units ahead then needs 90 / 4.5 = 20 units per
    // second forward. The path holds only for a body without damping.
    const float vy = std::sqrt(-2.0f * g * apex);
    const float riseTime = std::sqrt(-2.0f * apex / g);
    const float fallTime = std::sqrt(2.0f * (rise - apex) / g);
    return D / (riseTime + fallTime) + glm::vec3(0.0f, vy, 0.0f);
}

// ---------------------------------------------------------------------------------------------------------
// Effects

void GameManager::BallExplosionEffect(const Ball& ball)
{
    SpawnEffect(_ballDeathEffect, ball.transform().Position());
}

void GameManager::ExplosiveBallEffect(const glm::vec3& position)
{
    if (SoundManager* sound = SoundManager::_pInstance())
        sound->PlaySoundEffect(GD::eSoundEffect::EXPLOSIVE_BALL);
    SpawnEffect(_explosiveBallEffect, position);
}

void GameManager::HitEffect(const glm::vec3& position)
{
    SpawnEffect(_hitEffect, position);
}

void GameManager::SpawnEffect(const Orvel::TemplateRef& effect, const glm::vec3& position)
{
    // An unset effect template was reported when the pools were created.
    if (effect)
        Orvel::TemplatePool::Spawn(effect, position);
}
