#pragma once
// A start-up service that opens the preference store in the persistent data folder (a damaged store is set
// aside and starts empty), so that the services after it can read saved values.

#include "startup/InitialisationObject.h"

class PreferencesService : public InitialisationObject
{
    ORVEL_REFLECT(PreferencesService)

public:
    static constexpr const char* LOG_TAG = "[PreferencesService] ";

protected:
    void startInitialising() override;
};
