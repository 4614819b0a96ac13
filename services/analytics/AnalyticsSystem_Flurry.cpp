/*
 * Fetches one key per platform at creation, both under this system's name, and splits global data
 * into single entries.
 */
#include "services/analytics/AnalyticsSystem_Flurry.h"

#include "services/analytics/AnalyticsEventText.h"
#include "services/analytics/AnalyticsKeys.h"

namespace KorvaEngine::Analytics
{
ORVEL_REGISTER_TYPE(AnalyticsSystem_Flurry, Orvel::Behaviour)
{
    using F = AnalyticsSystem_Flurry;
    // The API keys are left out of the registered fields, since OnCreated fills them.
    type.Field("_crashReporting", &F::_crashReporting)
        .Field("_logEnabled", &F::_logEnabled)
        .Field("_logLevel", &F::_logLevel);
}

void AnalyticsSystem_Flurry::OnCreated()
{
    _androidApiKey = AnalyticsKeys::Get(_pSystemName(), "_androidApiKey");
    _iOSApiKey = AnalyticsKeys::Get(_pSystemName(), "_iOSApiKey");
}

void AnalyticsSystem_Flurry::SetAllGlobalData(const AnalyticsData& dict)
{
    // Must come before the loop, because key() on an iterator over an array throws.
    if (!dict.is_object())
        return;
    for (auto it = dict.begin(); it != dict.end(); ++it)
        SetGlobalData(it.key(), it.value());
}

std::map<std::string, std::string> AnalyticsSystem_Flurry::CopyEventDataFrom(const AnalyticsData& eventData)
{
    return Analytics::CopyEventDataFrom(eventData);
}
} // namespace KorvaEngine::Analytics
