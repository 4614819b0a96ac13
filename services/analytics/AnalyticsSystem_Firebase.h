#pragma once
// Stands for the Firebase service, which this build has no client for: it initialises nothing, takes
// global data key by key into a setter that does nothing, and refuses every event.

#include "services/analytics/IAnalyticsSystem.h"

#include "engine/reflect/TypeRegistry.h"

namespace KorvaEngine::Analytics
{
class AnalyticsSystem_Firebase : public Orvel::Behaviour, public IAnalyticsSystem
{
    ORVEL_REFLECT(AnalyticsSystem_Firebase)

public:
    static constexpr const char* LOG_TAG = "[AnalyticsSystem_Firebase] ";

    EGlobalDataHandling _pGlobalDataHandling() const override { return EGlobalDataHandling::SET_ONE; }
    bool Initialise(DOnComplete) override { return false; }
    void SetGlobalData(const std::string&, const AnalyticsData&) override {}
    /// Passes each entry to SetGlobalData.
    void SetAllGlobalData(const AnalyticsData& dict) override;
    bool CustomEvent(const std::string&, const AnalyticsData&) override { return false; }
    std::string_view _pSystemName() const override { return "AnalyticsSystem_Firebase"; }
};
} // namespace KorvaEngine::Analytics
