/*
 * Turns progression and design events into JSON objects and hands them to the offline log.
 * Initialize must come first: until then CheckReady turns each event away with a warning. Past
 * that check, the result is whatever the log's Append reports.
 */
#include "engine/sdk/AnalyticsService.h"

#include "engine/core/Log.h"

#include <cmath>

namespace Orvel
{
namespace
{
constexpr const char* ANALYTICS_SERVICE = "analytics";
} // namespace

AnalyticsService& AnalyticsService::Instance()
{
    static AnalyticsService service(OfflineEventLog::Shared());
    return service;
}

AnalyticsService::AnalyticsService(OfflineEventLog& log) : _log(log) {}

void AnalyticsService::Initialize(const std::string&, const std::string&)
{
    // A repeated call changes nothing and doesn't log the offline notice again.
    if (_initialized)
        return;
    _initialized = true;
    Log(std::string(AnalyticsService::LOG_TAG) +
        "Running offline: events are not sent anywhere, only recorded in [" + _log.FilePath() + "]");
}

bool AnalyticsService::CheckReady(const char* call, bool hasName)
{
    // Tested before the name, so an event failing both checks gives one warning.
    if (!_initialized)
    {
        LogWarning(std::string(AnalyticsService::LOG_TAG) + call + ": not initialised; event dropped");
        return false;
    }
    if (!hasName)
    {
        LogWarning(std::string(AnalyticsService::LOG_TAG) + call + ": empty event name; event dropped");
        return false;
    }
    return true;
}

bool AnalyticsService::ProgressionEvent(ProgressionStatus status, const std::string& id1,
                                        const std::string& id2, const std::string& id3,
                                        std::optional<int> score)
{
    if (!CheckReady("ProgressionEvent", !id1.empty()))
        return false;
    Json::Value ids = Json::Value::array({id1});
    // Ids are kept without gaps: an empty id2 drops id3 too, so ("a", "", "c") records ["a"].
    if (!id2.empty())
    {
        ids.push_back(id2);
        if (!id3.empty())
            ids.push_back(id3);
    }
    Json::Value event = {{"event", "progression"}, {"status", StatusName(status)}, {"ids", std::move(ids)}};
    // Tests presence, not value: a score of 0 is written, a missing one leaves the key out.
    if (score)
        event["score"] = *score;
    return _log.Append(ANALYTICS_SERVICE, event);
}

bool AnalyticsService::DesignEvent(const std::string& eventName, std::optional<float> value)
{
    if (!CheckReady("DesignEvent", !eventName.empty()))
        return false;
    Json::Value event = {{"event", "design"}, {"name", eventName}};
    // JSON has no NaN or infinity, so such a value becomes null and the event is still recorded.
    if (value)
        event["value"] = std::isfinite(*value) ? Json::Value(*value) : Json::Value(nullptr);
    return _log.Append(ANALYTICS_SERVICE, event);
}

const char* AnalyticsService::StatusName(ProgressionStatus status)
{
    switch (status)
    {
    case ProgressionStatus::START:
        return "start";
    case ProgressionStatus::COMPLETE:
        return "complete";
    case ProgressionStatus::FAIL:
        return "fail";
    // UNDEFINED and values outside the enum end up here.
    default:
        return "undefined";
    }
}

} // namespace Orvel
