/*
 * Keeps the pointer position of the previous frame and subtracts it from the current one, with NaN
 * marking that no press is being followed. Release and the states that end play both go through
 * ClearTouch.
 */
#include "game/InputManager.h"

#include "game/GameManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <cmath>

ORVEL_REGISTER_PLAIN_TYPE(InputManager, Orvel::Behaviour);

void InputManager::OnCreated()
{
    GameManager* game = GameManager::_pInstance();
    _subscribedTo = game;
    if (game)
        _stateHandler = game->_gameStateChangedEvent.Add(
            [this](eGameState, eGameState current)
            {
                if (current == eGameState::TITLE_SCREEN || current == eGameState::GAMEOVER ||
                    current == eGameState::ZONE_COMPLETE)
                    ClearTouch();
            });
}

void InputManager::OnDestroyed()
{
    // Uses the manager subscribed to, since the handler id belongs to that manager's event.
    if (GameManager* game = _subscribedTo.Get())
        game->_gameStateChangedEvent.Remove(_stateHandler);
}

void InputManager::OnFrameStep()
{
    GameManager* game = GameManager::_pInstance();
    if (!game || game->_pGameState() != eGameState::PLAYING)
        return;
    if (Orvel::Input::PointerHeld())
    {
        const glm::vec2 p = Orvel::Input::PointerPosition();
        // Held at x 100, 112, 112 gives deltas 0, 12, 0; the position is stored only after both
        // subtractions.
        _deltaTouchX = std::isnan(_lastTouchX) ? 0.0f : p.x - _lastTouchX;
        _deltaTouchY = std::isnan(_lastTouchY) ? 0.0f : p.y - _lastTouchY;
        _lastTouchX = p.x;
        _lastTouchY = p.y;
    }
    else if (Orvel::Input::PointerReleased())
    {
        ClearTouch();
    }
}

void InputManager::ClearTouch()
{
    _lastTouchX = NONE;
    _lastTouchY = NONE;
    _deltaTouchX = 0.0f;
    _deltaTouchY = 0.0f;
}
