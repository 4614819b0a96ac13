/*
 * Splits a dictionary of global data into one SetGlobalData call per entry; a value that is not an
 * object is ignored.
 */
#include "services/analytics/AnalyticsSystem_Firebase.h"

namespace KorvaEngine::Analytics
{
ORVEL_REGISTER_PLAIN_TYPE(AnalyticsSystem_Firebase, Orvel::Behaviour);

void AnalyticsSystem_Firebase::SetAllGlobalData(const AnalyticsData& dict)
{
    if (!dict.is_object())
        return;
    for (auto it = dict.begin(); it != dict.end(); ++it)
        SetGlobalData(it.key(), it.value());
}
} // namespace KorvaEngine::Analytics
