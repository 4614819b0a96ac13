#pragma once
// The heads-up display shown while playing. Here: the ball-count label's opacity, which the game
// manager fades out during the aiming pause and back in after it.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class Screen_HUD : public Orvel::Behaviour
{
    ORVEL_REFLECT(Screen_HUD)
public:
    /// The heads-up display registered when it was created, or null.
    static Screen_HUD* _pInstance() { return _instance.Get(); }

    /// Sets the opacity (0..1) of the ball-count text.
    void SetBallCountTextAlpha(float alpha) { _ballCountTextAlpha = alpha; }
    float BallCountTextAlpha() const { return _ballCountTextAlpha; }

    void OnCreated() override { _instance = this; }

private:
    static inline Orvel::Ref<Screen_HUD> _instance;
    float _ballCountTextAlpha = 1.0f;
};
