/*
 * Asks the screen facade for one screen by name during start-up and reports its progress through
 * `_currentState`.
 */
#include "ui/screens/ScreenFlowInit.h"

#include "engine/core/Log.h"
#include "startup/Facades.h"
#include "ui/screens/ScreenFacade.h"

ORVEL_REGISTER_TYPE(ScreenFlowInit, InitialisationObject)
{
    type.Field("_screenName", &ScreenFlowInit::_screenName)
        .Field("_screenPrefabEditorOnly", &ScreenFlowInit::_screenPrefabEditorOnly)
        .Field("_doClearHistory", &ScreenFlowInit::_doClearHistory);
}

void ScreenFlowInit::startInitialising()
{
    // Set before the facade lookup, so the early return leaves updateInitialisation reporting an
    // unfinished object.
    _currentState = InitialisationState::INITIALISING;
    ScreenFacade* facade = Facades<ScreenFacade>::Instance();
    if (!facade)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Screen Facade not found!");
        return;
    }
    facade->ShowScreen(_screenName, _doClearHistory, true);
    _currentState = InitialisationState::FINISHED;
}
