/*
 * Counts frame time from the moment the object is enabled and deactivates it at _lifeTime, so
 * showing it again starts a full new count.
 */
#include "game/UIElementDisabler.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

ORVEL_REGISTER_TYPE(UIElementDisabler, Orvel::Behaviour)
{
    type.Field("_lifeTime", &UIElementDisabler::_lifeTime);
}

void UIElementDisabler::OnEnabled()
{
    _timer = 0.0f;
}

void UIElementDisabler::OnFrameStep()
{
    _timer += Orvel::Time::deltaTime();
    if (_timer >= _lifeTime)
        gameObject().SetActive(false);
}
