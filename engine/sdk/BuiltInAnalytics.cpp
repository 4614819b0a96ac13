#include "engine/sdk/BuiltInAnalytics.h"

#include "engine/core/Log.h"

namespace Orvel
{

BuiltInAnalytics& BuiltInAnalytics::Instance()
{
    static BuiltInAnalytics service;
    return service;
}

BuiltInAnalytics::BuiltInAnalytics()
{
    Log("[BuiltInAnalytics] Running offline: the built-in analytics service is not reachable and receives "
        "nothing");
}

bool BuiltInAnalytics::ResumeInitialization()
{
    Log(std::string("[BuiltInAnalytics] ResumeInitialization: offline, nothing initialised (enabled: ") +
        (_enabled ? "yes" : "no") + ")");
    return false;
}

} // namespace Orvel
