#pragma once
// Turns its UI element steadily: _speed degrees per second about the element's local negative forward
// axis (clockwise on the screen for a positive speed).

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Orvel
{
class UIRect;
}

class Spinner : public Orvel::Behaviour
{
    ORVEL_REFLECT(Spinner)
public:
    void OnCreated() override;
    void OnFrameStep() override;

private:
    float _speed = 0.0f;
    Orvel::Ref<Orvel::UIRect> _rectTransform;
};
