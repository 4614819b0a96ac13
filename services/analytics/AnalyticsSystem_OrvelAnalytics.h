#pragma once
// The engine's built-in analytics service: initialising switches it on (resuming its initialisation
// when it does not start by itself), and custom events are passed to it. Its delivery can fail (the
// offline stand-in writes a file), so the facade keeps events on disk until it has taken them.

#include "services/analytics/IAnalyticsSystem.h"

#include "engine/reflect/TypeRegistry.h"

namespace KorvaEngine::Analytics
{
class AnalyticsSystem_OrvelAnalytics : public Orvel::Behaviour, public IAnalyticsSystem
{
    ORVEL_REFLECT(AnalyticsSystem_OrvelAnalytics)

public:
    static constexpr const char* LOG_TAG = "[AnalyticsSystem_OrvelAnalytics] ";

    EGlobalDataHandling _pGlobalDataHandling() const override { return EGlobalDataHandling::NONE; }
    /// Switches the service on and calls onComplete at once; true.
    bool Initialise(DOnComplete onComplete) override;
    void SetGlobalData(const std::string&, const AnalyticsData&) override {}
    void SetAllGlobalData(const AnalyticsData&) override {}
    /// True when the service took the event.
    bool CustomEvent(const std::string& eventId, const AnalyticsData& eventData) override;
    std::string_view _pSystemName() const override { return "AnalyticsSystem_OrvelAnalytics"; }
    bool _pCanFailToDeliver() const override { return true; }
};
} // namespace KorvaEngine::Analytics
