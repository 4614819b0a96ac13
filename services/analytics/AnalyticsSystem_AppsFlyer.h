#pragma once
// Holds the configuration of the AppsFlyer attribution service and its wait for conversion data; it
// initialises nothing and refuses every event. The developer key comes from the service keys file and
// is never logged.

#include "services/analytics/IAnalyticsSystem.h"

#include "engine/reflect/TypeRegistry.h"

#include <map>
#include <string>

namespace KorvaEngine::Analytics
{
class AnalyticsSystem_AppsFlyer : public Orvel::Behaviour, public IAnalyticsSystem
{
    ORVEL_REFLECT(AnalyticsSystem_AppsFlyer)

public:
    static constexpr const char* LOG_TAG = "[AnalyticsSystem_AppsFlyer] ";
    static constexpr const char* APPS_FLYER_TRACKER_CALLBACKS_NAME = "AppsFlyerTrackerCallbacks";

    EGlobalDataHandling _pGlobalDataHandling() const override { return EGlobalDataHandling::NONE; }
    bool Initialise(DOnComplete) override { return false; }
    void SetGlobalData(const std::string&, const AnalyticsData&) override {}
    void SetAllGlobalData(const AnalyticsData&) override {}
    bool CustomEvent(const std::string&, const AnalyticsData&) override { return false; }
    std::string_view _pSystemName() const override { return "AnalyticsSystem_AppsFlyer"; }

    /// The application's bundle id from the build information.
    static std::string _pAndroidBundleId();
    static std::map<std::string, std::string> CopyEventDataFrom(const AnalyticsData& eventData);
    bool _pHasDevKey() const { return !_appsFlyerKey.empty(); }

    /// Waits for conversion data for `_initWaitForConversionDataSecs`, then calls onComplete once.
    void WaitForConversionData(DOnComplete onComplete);
    /// Conversion data arrived: the wait ends at the next frame.
    void OnConversionData() { _hasConversionData = true; }
    bool _pIsInitWaitingForConversionData() const { return _isInitWaitingForConversionData; }

    void OnCreated() override;
    void OnFrameStep() override;

private:
    std::string _appsFlyerKey;
    std::string _appleAppId;
    float _initWaitForConversionDataSecs = 5.0f;

    bool _isInitWaitingForConversionData = false;
    bool _hasConversionData = false;
    DOnComplete _onInitComplete;
    float _initWaitForConversionDataTimer = 0.0f;
};
} // namespace KorvaEngine::Analytics
