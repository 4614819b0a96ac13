#pragma once
// Turns the primary pointer (a touch or the left mouse button) into its movement in pixels over the
// last frame, measured only while playing. The first frame of a press always gives 0.

#include "game/GlobalDefines.h"
#include "game/Singleton.h"

#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"

#include <limits>

class GameManager;

class InputManager : public Singleton<InputManager>
{
    ORVEL_REFLECT(InputManager)
public:
    using eGameState = GameDefines::GlobalDefines::eGameState;

    /// Pixels the pointer moved sideways in the last frame in which it was held.
    float _pDeltaTouchX() const { return _deltaTouchX; }
    float _pDeltatouchY() const { return _deltaTouchY; }

    // Engine hooks.
    void OnCreated() override;
    void OnFrameStep() override;
    void OnDestroyed() override;

private:
    /// Forgets the last pointer position and zeroes the deltas.
    void ClearTouch();

    static constexpr float NONE = std::numeric_limits<float>::quiet_NaN();

    float _lastTouchX = NONE;
    float _lastTouchY = NONE;
    float _deltaTouchX = 0.0f;
    float _deltaTouchY = 0.0f;
    Orvel::Ref<GameManager> _subscribedTo;
    Orvel::EventId _stateHandler = 0;
};
