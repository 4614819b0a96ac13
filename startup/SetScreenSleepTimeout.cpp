/*
 * Applies the chosen sleep timeout once, when the object is created. The enum value is cast
 * straight to int, so the compile-time checks hold its two named values equal to the platform
 * constants.
 */
#include "startup/SetScreenSleepTimeout.h"

#include "engine/platform/ScreenSleep.h"

static_assert(static_cast<int>(SetScreenSleepTimeout::ESleepTimeout::NEVER_SLEEP) ==
              Orvel::ScreenSleep::NEVER_SLEEP);
static_assert(static_cast<int>(SetScreenSleepTimeout::ESleepTimeout::SYSTEM_SETTING) ==
              Orvel::ScreenSleep::SYSTEM_SETTING);

ORVEL_REGISTER_TYPE(SetScreenSleepTimeout, Orvel::Behaviour)
{
    type.Field("_sleepTimeout", &SetScreenSleepTimeout::_sleepTimeout);
}

void SetScreenSleepTimeout::OnCreated()
{
    Orvel::ScreenSleep::SetTimeout(static_cast<int>(_sleepTimeout));
}
