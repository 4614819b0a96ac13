/*
 * Polls the social client each frame after Initialise and reports completion once, either when the
 * client is up or when the timeout has passed. Events go straight to the client and do not depend
 * on that wait, so they are accepted if it comes up later.
 */
#include "services/analytics/AnalyticsSystem_FacebookAnalytics.h"

#include "engine/core/Log.h"
#include "engine/sdk/SocialClient.h"
#include "engine/time/Time.h"

namespace KorvaEngine::Analytics
{
ORVEL_REGISTER_TYPE(AnalyticsSystem_FacebookAnalytics, Orvel::Behaviour)
{
    type.Field("_initTimeoutSecs", &AnalyticsSystem_FacebookAnalytics::_initTimeoutSecs);
}

bool AnalyticsSystem_FacebookAnalytics::Initialise(DOnComplete onComplete)
{
    // A stored callback is what marks the wait as running, so an empty one is replaced by a
    // function that does nothing.
    _onInitComplete = onComplete ? std::move(onComplete) : DOnComplete([] {});
    _waited = 0.0f;
    return true;
}

void AnalyticsSystem_FacebookAnalytics::OnFrameStep()
{
    if (!_onInitComplete)
        return;
    if (!Orvel::SocialClient::Instance().IsInitialized())
    {
        _waited += Orvel::Time::unscaledDeltaTime();
        if (_waited < _initTimeoutSecs)
            return;
        Orvel::LogWarning(std::string(LOG_TAG) + "The social network's library did not start within " +
                          std::to_string(_initTimeoutSecs) + " s; going on without Facebook app events");
    }
    // Emptied before the call, so the wait already counts as over inside the callback.
    DOnComplete done = std::move(_onInitComplete);
    _onInitComplete = nullptr;
    done();
}

bool AnalyticsSystem_FacebookAnalytics::CustomEvent(const std::string& eventId,
                                                    const AnalyticsData& eventData)
{
    Orvel::SocialClient& client = Orvel::SocialClient::Instance();
    if (!client.IsInitialized())
        return false;
    // Data that is not an object, such as null, is sent as an empty parameter set.
    return client.LogAppEvent(eventId, std::nullopt,
                              eventData.is_object() ? eventData : AnalyticsData::object());
}
} // namespace KorvaEngine::Analytics
