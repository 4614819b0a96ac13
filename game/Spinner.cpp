/*
 * Turns its object's UI rectangle at a steady rate, whatever the frame rate.
 */
#include "game/Spinner.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/UIRect.h"

#include <glm/gtc/quaternion.hpp>

ORVEL_REGISTER_TYPE(Spinner, Orvel::Behaviour)
{
    type.Field("_speed", &Spinner::_speed);
}

void Spinner::OnCreated()
{
    _rectTransform = Orvel::UIRect::Ensure(gameObject());
}

void Spinner::OnFrameStep()
{
    Orvel::UIRect* rect = _rectTransform.Get();
    if (!rect)
        return;
    // `_speed` is in degrees per second: 90 over a 0.02 s frame turns 1.8 degrees, about negative
    // z.
    const float degrees = _speed * Orvel::Time::deltaTime();
    rect->SetLocalRotation(rect->LocalRotation() *
                           glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, -1.0f)));
}
