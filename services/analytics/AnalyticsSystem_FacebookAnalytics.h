#pragma once
// Facebook app events: custom events are logged as app events of the social network's client library.
// Initialising waits, checking once per frame, until that library reports that it is initialised (the
// social-network facade's back-end starts it), but no longer than `_initTimeoutSecs` real seconds: then
// it warns, completes anyway so that start-up goes on, and refuses events while the library is down.

#include "services/analytics/IAnalyticsSystem.h"

#include "engine/reflect/TypeRegistry.h"

namespace KorvaEngine::Analytics
{
class AnalyticsSystem_FacebookAnalytics : public Orvel::Behaviour, public IAnalyticsSystem
{
    ORVEL_REFLECT(AnalyticsSystem_FacebookAnalytics)

public:
    static constexpr const char* LOG_TAG = "[AnalyticsSystem_FacebookAnalytics] ";
    static constexpr float DEFAULT_INIT_TIMEOUT_SECS = 10.0f;

    EGlobalDataHandling _pGlobalDataHandling() const override { return EGlobalDataHandling::NONE; }
    /// Starts waiting for the library; true.
    bool Initialise(DOnComplete onComplete) override;
    void SetGlobalData(const std::string&, const AnalyticsData&) override {}
    void SetAllGlobalData(const AnalyticsData&) override {}
    /// Logs an app event named eventId with the data as its parameters; false while the library is down.
    bool CustomEvent(const std::string& eventId, const AnalyticsData& eventData) override;
    std::string_view _pSystemName() const override { return "AnalyticsSystem_FacebookAnalytics"; }
    bool _pCanFailToDeliver() const override { return true; }
    bool _pIsWaiting() const { return static_cast<bool>(_onInitComplete); }

    void OnFrameStep() override;

private:
    float _initTimeoutSecs = DEFAULT_INIT_TIMEOUT_SECS;
    DOnComplete _onInitComplete;
    float _waited = 0.0f;
};
} // namespace KorvaEngine::Analytics
