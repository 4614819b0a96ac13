/*
 * Runs a countdown that ends in a callback: WaitForConversionData arms it, and OnFrameStep lowers
 * it each frame until time runs out or conversion data has been flagged. The developer key is
 * fetched separately at creation.
 */
#include "services/analytics/AnalyticsSystem_AppsFlyer.h"

#include "services/analytics/AnalyticsEventText.h"
#include "services/analytics/AnalyticsKeys.h"

#include "startup/PlinthBuildInfo.h"

#include "engine/time/Time.h"

namespace KorvaEngine::Analytics
{
ORVEL_REGISTER_TYPE(AnalyticsSystem_AppsFlyer, Orvel::Behaviour)
{
    using A = AnalyticsSystem_AppsFlyer;
    type.Field("_appleAppId", &A::_appleAppId)
        .Field("_initWaitForConversionDataSecs", &A::_initWaitForConversionDataSecs);
}

void AnalyticsSystem_AppsFlyer::OnCreated()
{
    _appsFlyerKey = AnalyticsKeys::Get(_pSystemName(), "_appsFlyerKey");
}

std::string AnalyticsSystem_AppsFlyer::_pAndroidBundleId()
{
    return PlinthBuildInfo::_pBundleId();
}

std::map<std::string, std::string>
AnalyticsSystem_AppsFlyer::CopyEventDataFrom(const AnalyticsData& eventData)
{
    return Analytics::CopyEventDataFrom(eventData);
}

void AnalyticsSystem_AppsFlyer::WaitForConversionData(DOnComplete onComplete)
{
    _onInitComplete = std::move(onComplete);
    _isInitWaitingForConversionData = true;
    _initWaitForConversionDataTimer = _initWaitForConversionDataSecs;
}

void AnalyticsSystem_AppsFlyer::OnFrameStep()
{
    if (!_isInitWaitingForConversionData)
        return;
    _initWaitForConversionDataTimer -= Orvel::Time::deltaTime();
    // With the default 5 seconds and frames of 0.5, the tenth step reaches zero and ends the wait;
    // flagged data ends it at the next step, whatever time is left.
    if (_initWaitForConversionDataTimer > 0.0f && !_hasConversionData)
        return;
    _isInitWaitingForConversionData = false;
    // State is cleared before the call, so a callback that starts another wait does not have it
    // wiped.
    DOnComplete done = std::move(_onInitComplete);
    _onInitComplete = nullptr;
    if (done)
        done();
}
} // namespace KorvaEngine::Analytics
