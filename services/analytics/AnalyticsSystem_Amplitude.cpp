/*
 * Fetches the API key at creation under the system's own name; the registered field is only the
 * session switch, not the key.
 */
#include "services/analytics/AnalyticsSystem_Amplitude.h"

#include "services/analytics/AnalyticsKeys.h"

namespace KorvaEngine::Analytics
{
ORVEL_REGISTER_TYPE(AnalyticsSystem_Amplitude, Orvel::Behaviour)
{
    type.Field("_trackSessionEvents", &AnalyticsSystem_Amplitude::_trackSessionEvents);
}

void AnalyticsSystem_Amplitude::OnCreated()
{
    _apiKey = AnalyticsKeys::Get(_pSystemName(), "_apiKey");
}
} // namespace KorvaEngine::Analytics
