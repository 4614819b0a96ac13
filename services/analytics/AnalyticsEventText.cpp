/*
 * Flattens the top level of an event's JSON object into a text map; data that is not an object
 * gives an empty map.
 */
#include "services/analytics/AnalyticsEventText.h"

namespace KorvaEngine::Analytics
{
std::map<std::string, std::string> CopyEventDataFrom(const AnalyticsData& eventData)
{
    std::map<std::string, std::string> out;
    if (!eventData.is_object())
        return out;
    // A nested object or array becomes one JSON string.
    for (auto it = eventData.begin(); it != eventData.end(); ++it)
        out[it.key()] = it->is_null() ? std::string() : it->is_string() ? it->get<std::string>() : it->dump();
    return out;
}
} // namespace KorvaEngine::Analytics
