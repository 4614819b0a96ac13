/*
 * Reports whether the shared static mark is set, logging a warning on each call that finds it
 * unset.
 */
#include "startup/RunFromMain.h"

#include "engine/core/Log.h"

ORVEL_REGISTER_PLAIN_TYPE(RunFromMain, Orvel::Behaviour);

bool RunFromMain::_pDidRunFromMain()
{
    if (!_didRunFromMain)
        Orvel::LogWarning(std::string(LOG_TAG) + "Did not run from Main");
    return _didRunFromMain;
}
