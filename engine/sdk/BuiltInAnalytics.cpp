/*
 * Passes custom events on to the shared offline log under the service name "builtin", provided
 * that the service is enabled and the event has a name. The switch starts off, so CustomEvent
 * drops events until SetEnabled(true) is called.
 */
#include "engine/sdk/BuiltInAnalytics.h"

#include "engine/core/Log.h"
#include "engine/sdk/OfflineEventLog.h"

namespace Orvel
{

BuiltInAnalytics& BuiltInAnalytics::Instance()
{
    static BuiltInAnalytics service;
    return service;
}

BuiltInAnalytics::BuiltInAnalytics()
{
    Log("[BuiltInAnalytics] Running offline: the built-in analytics service is not reachable; custom events "
        "are only recorded in [" +
        OfflineEventLog::Shared().FilePath() + "]");
}

bool BuiltInAnalytics::ResumeInitialization()
{
    Log(std::string("[BuiltInAnalytics] ResumeInitialization: offline, nothing initialised (enabled: ") +
        (_enabled ? "yes" : "no") + ")");
    return false;
}

bool BuiltInAnalytics::CustomEvent(const std::string& eventName, const Json::Value& parameters)
{
    if (!_enabled || eventName.empty())
    {
        LogWarning(std::string("[BuiltInAnalytics] CustomEvent: ") +
                   (_enabled ? "empty event name" : "the service is disabled") + "; event dropped");
        return false;
    }
    // Parameters that are not an object, such as null or a number, are replaced by an empty
    // object, so "parameters" is an object in each recorded line.
    Json::Value event = {{"event", "custom"},
                         {"name", eventName},
                         {"parameters", parameters.is_object() ? parameters : Json::Value::object()}};
    return OfflineEventLog::Shared().Append("builtin", event);
}

} // namespace Orvel
