#pragma once
// Holds the configuration of the Flurry service; this build has no client for it, so it initialises
// nothing and refuses every event. The API keys come from the service keys file and are never logged.

#include "services/analytics/IAnalyticsSystem.h"

#include "engine/reflect/TypeRegistry.h"

#include <map>
#include <string>

namespace KorvaEngine::Analytics
{
class AnalyticsSystem_Flurry : public Orvel::Behaviour, public IAnalyticsSystem
{
    ORVEL_REFLECT(AnalyticsSystem_Flurry)

public:
    static constexpr const char* LOG_TAG = "[AnalyticsSystem_Flurry] ";

    EGlobalDataHandling _pGlobalDataHandling() const override { return EGlobalDataHandling::SET_ONE; }
    bool Initialise(DOnComplete) override { return false; }
    void SetGlobalData(const std::string&, const AnalyticsData&) override {}
    /// Passes each entry to SetGlobalData.
    void SetAllGlobalData(const AnalyticsData& dict) override;
    bool CustomEvent(const std::string&, const AnalyticsData&) override { return false; }
    std::string_view _pSystemName() const override { return "AnalyticsSystem_Flurry"; }

    static std::map<std::string, std::string> CopyEventDataFrom(const AnalyticsData& eventData);
    bool _pHasApiKeys() const { return !_androidApiKey.empty() && !_iOSApiKey.empty(); }
    void OnCreated() override;

private:
    std::string _androidApiKey;
    std::string _iOSApiKey;
    bool _crashReporting = false;
    bool _logEnabled = false;
    int _logLevel = 0;
};
} // namespace KorvaEngine::Analytics
