/*
 * A stateless adapter that hands both start-up and events to the engine's one shared analytics
 * service, whose verdict on an event goes straight back to the caller.
 */
#include "services/analytics/AnalyticsSystem_OrvelAnalytics.h"

#include "engine/sdk/BuiltInAnalytics.h"

namespace KorvaEngine::Analytics
{
ORVEL_REGISTER_PLAIN_TYPE(AnalyticsSystem_OrvelAnalytics, Orvel::Behaviour);

bool AnalyticsSystem_OrvelAnalytics::Initialise(DOnComplete onComplete)
{
    Orvel::BuiltInAnalytics& service = Orvel::BuiltInAnalytics::Instance();
    service.SetEnabled(true);
    if (!service.InitializeOnStartup())
        service.ResumeInitialization();
    // The callback runs inside this call, so whatever it uses must be ready beforehand.
    if (onComplete)
        onComplete();
    return true;
}

bool AnalyticsSystem_OrvelAnalytics::CustomEvent(const std::string& eventId, const AnalyticsData& eventData)
{
    return Orvel::BuiltInAnalytics::Instance().CustomEvent(eventId, eventData);
}
} // namespace KorvaEngine::Analytics
