/*
 * Obtains the preference store, logs its default file path and reports FINISHED within the same
 * call.
 */
#include "startup/PreferencesService.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

void PreferencesService::startInitialising()
{
    Orvel::Prefs::Store();
    Orvel::Log(std::string(LOG_TAG) + "Preferences from '" + Orvel::Prefs::DefaultFilePath() + "'");
    _currentState = InitialisationState::FINISHED;
}

ORVEL_REGISTER_PLAIN_TYPE(PreferencesService, InitialisationObject);
