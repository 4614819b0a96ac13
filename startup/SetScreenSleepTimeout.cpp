#include "startup/SetScreenSleepTimeout.h"

#include "engine/core/Log.h"

ORVEL_REGISTER_TYPE(SetScreenSleepTimeout, Orvel::Behaviour)
{
    type.Field("_sleepTimeout", &SetScreenSleepTimeout::_sleepTimeout);
}

void SetScreenSleepTimeout::OnCreated()
{
    if (_sApplyTimeout)
    {
        _sApplyTimeout(_sleepTimeout);
        return;
    }
    _sRecordedTimeout = _sleepTimeout;
    Orvel::Log(std::string(LOG_TAG) + "Screen sleep time-out: " +
               (_sleepTimeout == ESleepTimeout::NEVER_SLEEP ? "never sleep" : "system setting"));
}
