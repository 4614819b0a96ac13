/*
 * Plays the game by turning its state into pointer calls, one small step per frame. OnAfterUpdate
 * picks the step: a tap on the title screen, Steer or Aim while playing, a button press on the two
 * end layers, and a lifted finger in other states. Steer and Aim share _held and _pointer, the
 * bot's own record of the finger, which must change together with what the back-end is told. Two
 * frame counters pace the gestures, so the tap's press and release, for instance, fall on
 * different frames.
 */
#include "app/AutoplayBot.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/Ball.h"
#include "game/GameManager.h"
#include "game/GlobalDefines.h"
#include "game/Obstacle.h"
#include "game/ScreenLayer_GameOver.h"
#include "game/ScreenLayer_Results.h"
#include "game/TargetObject.h"
#include "ui/elements/ScreenButton.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using GD = GameDefines::GlobalDefines;
// Midway between the x limits of 20 and 520 that Steer keeps to, so a fresh press has 250 pixels
// of room either way.
constexpr glm::vec2 kRest{270.0f, 300.0f};
constexpr float kMaxStepPixels = 24.0f;
constexpr float kLookAhead = 70.0f;
} // namespace

void AutoplayBot::Press(glm::vec2 at)
{
    _pointer = at;
    _input.PressPointer(at);
    _held = true;
}

// Called on every frame of some states; the _held test lets only the first call after a press
// reach the back-end.
void AutoplayBot::Release()
{
    if (_held)
        _input.ReleasePointer();
    _held = false;
}

// Takes the x of the nearest pickup, then moves it clear of obstacles. With no pickup in range it
// starts from the ball's own x, so the ball goes straight on unless an obstacle is in the way.
float AutoplayBot::SteerTarget(const glm::vec3& ball) const
{
    Orvel::Scene* scene = Orvel::Scene::Current();
    float best = ball.x;
    float bestDistance = kLookAhead;
    static std::vector<Orvel::GameObject*> found;
    for (const char* tag : {"Pickup", "Pickup Explosive"})
    {
        found.clear();
        scene->FindAllWithTag(tag, found);
        for (Orvel::GameObject* pickup : found)
        {
            const glm::vec3 p = pickup->transform().Position();
            const float ahead = p.z - ball.z;
            // bestDistance carries over between the two tags, so the nearer pickup of either kind
            // wins. Pickups level with the ball or behind it are passed over.
            if (ahead > 1.0f && ahead < bestDistance)
            {
                bestDistance = ahead;
                best = p.x;
            }
        }
    }
    // Obstacles close ahead push the target sideways, past their width.
    for (int pass = 0; pass < 3; ++pass)
        for (const auto& entry : _obstacles)
        {
            // Several passes are made because a push away from one obstacle can land the target
            // inside another that was already checked.
            const Obstacle* obstacle = entry.Get();
            if (!obstacle)
                continue;
            const glm::vec3 p = obstacle->transform().Position();
            // Half the obstacle's width plus a margin of 1.5. With a scale of 4, half is 3.5: an
            // obstacle at x 2 and a target at 1 are too close, so the target moves to 2 - 4 = -2.
            // The extra 0.5 puts it outside the range, so the next pass leaves it alone.
            const float half = obstacle->transform().LossyScale().x * 0.5f + 1.5f;
            const float ahead = p.z - ball.z;
            if (ahead > -1.5f && ahead < 22.0f && std::abs(p.x - best) < half)
                best = p.x + (best >= p.x ? half + 0.5f : -half - 0.5f);
        }
    return std::clamp(best, -13.0f, 13.0f);
}

void AutoplayBot::RefreshObstacles()
{
    // Zones spawn far ahead of the ball, so a list a quarter of a second old still holds every obstacle
    // it can meet; destroyed ones read as none.
    constexpr int kRefreshFrames = 15;
    // The age starts far above the limit, so the first call searches at once. After that 14 calls
    // return here and the 15th searches again.
    if (++_obstaclesAge < kRefreshFrames)
        return;
    _obstaclesAge = 0;
    static std::vector<Obstacle*> found;
    found.clear();
    // With no current scene, found stays empty and the old list is cleared.
    if (Orvel::Scene* scene = Orvel::Scene::Current())
        scene->FindAll<Obstacle>(found);
    _obstacles.assign(found.begin(), found.end());
}

float AutoplayBot::AimAngle(const glm::vec3& ball) const
{
    static std::vector<TargetObject*> targets;
    targets.clear();
    Orvel::Scene::Current()->FindAll<TargetObject>(targets);
    float bestDistance = 1e9f;
    float angle = 0.0f;
    for (TargetObject* king : targets)
    {
        if (!king->_pIsKing())
            continue;
        const glm::vec3 k = king->transform().Position();
        const float dz = k.z - ball.z;
        // Nearest is judged by z alone. Since dz is above 0, the angle lies between -90 and 90
        // degrees before the clamp: a king 10 ahead and 10 to the right gives 45.
        if (dz > 0.0f && dz < bestDistance)
        {
            bestDistance = dz;
            angle = glm::degrees(std::atan2(k.x - ball.x, dz));
        }
    }
    return std::clamp(angle, -GameManager::MAX_LAUNCH_ANGLE, GameManager::MAX_LAUNCH_ANGLE);
}

void AutoplayBot::Steer(GameManager& game)
{
    Ball* player = game._pPlayerBall();
    if (!player || player->_pBallState() != GD::eBallState::ON_RUNWAY)
        return;
    if (!_held)
    {
        Press(kRest);
        return;
    }
    RefreshObstacles();
    const glm::vec3 ball = player->transform().Position();
    // World units the ball moves per pixel of drag; the lower bounds keep both divisions away from
    // zero. If it came to 0.1, a target 3 units away would ask for 30 pixels, cut to 24 for this
    // frame, with the rest left to later frames.
    const float perPixel =
        1.0f / std::max(0.001f, game._pCameraMovementCoef()) + game._pScreenMoveDeltaToWorldCord();
    float pixels = (SteerTarget(ball) - ball.x) / std::max(1e-4f, perPixel);
    pixels = std::clamp(pixels, -kMaxStepPixels, kMaxStepPixels);
    glm::vec2 next = _pointer + glm::vec2(pixels, 0.0f);
    if (next.x < 20.0f || next.x > 520.0f)
    {
        // Out of room: lift and put the finger down again in the middle (the press frame moves nothing).
        Release();
        return;
    }
    _pointer = next;
    _input.MovePointer(next);
}

// A gesture spread over frames: lift on the first, press on the second, drag from the third on.
// _aimFrames must be 0 when aiming begins, or the lift is skipped.
void AutoplayBot::Aim(GameManager& game)
{
    Ball* player = game._pPlayerBall();
    const glm::vec3 ball = player ? player->transform().Position() : glm::vec3(0.0f);
    ++_aimFrames;
    if (_aimFrames == 1)
    {
        Release(); // the pause ends at the first fresh press after a release
        return;
    }
    const float angle = AimAngle(ball);
    if (_aimFrames == 2)
    {
        // Starts as far to one side of the rest point as the drag ends on the other. For 12
        // degrees the press is at x 210 and the target at 330: 120 pixels, covered in three moves
        // of at most 40.
        Press(glm::vec2(kRest.x - 5.0f * angle, kRest.y));
        return;
    }
    // Dragging 10 pixels turns the aim 1 degree; hold the finger where the aim points at the king.
    const glm::vec2 target(kRest.x + 5.0f * angle, kRest.y);
    if (glm::distance(_pointer, target) > 0.5f)
    {
        const glm::vec2 step = glm::clamp(target - _pointer, glm::vec2(-40.0f), glm::vec2(40.0f));
        _pointer += step;
        _input.MovePointer(_pointer);
    }
}

bool AutoplayBot::PressButton(ScreenBase* screen, const std::string& name)
{
    // Only a screen that has finished showing, and a button a player can see and use.
    if (!screen || !screen->_pIsShowing() || screen->_pIsTweening())
        return false;
    ScreenButton* button = screen->FindButton([&](ScreenButton& b) { return b.gameObject().Name() == name; });
    // A button that was not found becomes a null control, so the test below covers both cases.
    Orvel::Button* control = button ? button->_pButtonImpl() : nullptr;
    if (!control || !control->gameObject().ActiveInHierarchy() || !control->IsInteractable())
        return false;
    button->SimulatePress();
    return true;
}

void AutoplayBot::OnAfterUpdate()
{
    GameManager* game = GameManager::_pInstance();
    if (!game)
        return;
    const auto state = game->_pGameState();
    // Restarts the count on a change of state, so _stateFrames is 1 on the first frame seen in a
    // state.
    if (static_cast<int>(state) != _lastState)
    {
        _lastState = static_cast<int>(state);
        _stateFrames = 0;
    }
    ++_stateFrames;

    switch (state)
    {
    case GD::eGameState::TITLE_SCREEN:
        if (_stateFrames == 30)
            Press(kRest);
        else if (_stateFrames == 31)
            Release();
        break;
    case GD::eGameState::PLAYING:
    {
        Ball* player = game->_pPlayerBall();
        // The pause flag is enough by itself, even without a player ball. With neither, this falls
        // to Steer, which returns at once.
        const bool aiming =
            GD::_pauseBeforeShoot || (player && player->_pBallState() != GD::eBallState::ON_RUNWAY &&
                                      player->_pBallState() != GD::eBallState::MOVING_LEVEL);
        if (aiming)
        {
            if (_phase != Phase::Aiming)
                _aimFrames = 0;
            _phase = Phase::Aiming;
            Aim(*game);
        }
        else
        {
            // Without this lift, _held would stay true and Steer would drag on from the aiming
            // position instead of pressing at the rest point.
            if (_phase == Phase::Aiming)
                Release();
            _phase = Phase::Steering;
            Steer(*game);
        }
        break;
    }
    case GD::eGameState::GAMEOVER:
        _phase = Phase::Idle;
        Release();
        // Tries again every second until the press lands (the layer comes up 0.75 s after some losses).
        if (_stateFrames >= 90 && _stateFrames % 60 == 30)
            PressButton(ScreenLayer_GameOver::_pInstance(), "Retry");
        break;
    case GD::eGameState::LEVEL_COMPLETE:
        _phase = Phase::Idle;
        Release();
        // True on frames 90, 150, 210 and so on; if the reveal is still running on one of them,
        // the next try comes 60 frames later.
        if (_stateFrames >= 90 && _stateFrames % 60 == 30)
        {
            ScreenLayer_Results* results = ScreenLayer_Results::_pInstance();
            if (results && results->_pIsRevealDone())
                PressButton(results, "Continue");
        }
        break;
    default:
        _phase = Phase::Idle;
        Release();
        break;
    }
}
