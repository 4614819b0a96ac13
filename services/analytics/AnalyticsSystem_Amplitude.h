#pragma once
// Holds the configuration of the Amplitude service; this build has no client for it, so it initialises
// nothing and refuses every event. The API key comes from the service keys file and is never logged.

#include "services/analytics/IAnalyticsSystem.h"

#include "engine/reflect/TypeRegistry.h"

#include <string>

namespace KorvaEngine::Analytics
{
class AnalyticsSystem_Amplitude : public Orvel::Behaviour, public IAnalyticsSystem
{
    ORVEL_REFLECT(AnalyticsSystem_Amplitude)

public:
    static constexpr const char* LOG_TAG = "[AnalyticsSystem_Amplitude] ";

    EGlobalDataHandling _pGlobalDataHandling() const override { return EGlobalDataHandling::SET_ALL; }
    bool Initialise(DOnComplete) override { return false; }
    void SetGlobalData(const std::string&, const AnalyticsData&) override {}
    void SetAllGlobalData(const AnalyticsData&) override {}
    bool CustomEvent(const std::string&, const AnalyticsData&) override { return false; }
    std::string_view _pSystemName() const override { return "AnalyticsSystem_Amplitude"; }

    bool _pHasApiKey() const { return !_apiKey.empty(); }
    void OnCreated() override;

private:
    std::string _apiKey;
    bool _trackSessionEvents = false;
};
} // namespace KorvaEngine::Analytics
