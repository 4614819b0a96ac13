#pragma once
// Hides its own object _lifeTime seconds of game time after it was shown (a feedback label that shows
// itself once and goes away).

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

class UIElementDisabler : public Orvel::Behaviour
{
    ORVEL_REFLECT(UIElementDisabler)
public:
    void OnEnabled() override;
    void OnFrameStep() override;

private:
    float _lifeTime = 2.0f;
    float _timer = 0.0f;
};
