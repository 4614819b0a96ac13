/*
 * Answers a request to start tracking with an immediate failure: Init stores the name of the
 * object to be called back, and Start raises OnCallback with it before returning.
 */
#include "engine/sdk/AttributionService.h"

#include "engine/core/Log.h"

namespace Orvel
{

AttributionService& AttributionService::Instance()
{
    static AttributionService service;
    return service;
}

void AttributionService::Init(const std::string&, const std::string&, const std::string& callbackObjectName)
{
    // Stored ahead of the early return, so a repeated Init still redirects later callbacks.
    _callbackObjectName = callbackObjectName;
    if (_initialized)
        return;
    _initialized = true;
    Log("[AttributionService] Running offline: no attribution data will arrive; tracking answers with an "
        "error");
}

bool AttributionService::Start()
{
    if (!_initialized)
    {
        LogWarning("[AttributionService] Start: not initialised");
        return false;
    }
    _onCallback.Raise(_callbackObjectName, std::string(CONVERSION_DATA_ERROR_METHOD),
                      std::string(OFFLINE_ERROR));
    return true;
}

} // namespace Orvel
