#pragma once
// Offline stand-in for the outside analytics service that takes progression and design events. Nothing
// leaves the machine: after Initialize, each event is recorded as one JSON line in the offline event log
// ("analytics.jsonl" in the persistent data folder). Main thread.

#include "engine/sdk/OfflineEventLog.h"

#include <optional>
#include <string>

namespace Orvel
{

class AnalyticsService
{
public:
    static constexpr const char* LOG_TAG = "[AnalyticsService] ";

    enum class ProgressionStatus
    {
        UNDEFINED = 0,
        START = 1,
        COMPLETE = 2,
        FAIL = 3,
    };

    /// The service the framework's back-end talks to (recording into the shared offline log).
    static AnalyticsService& Instance();
    explicit AnalyticsService(OfflineEventLog& log);

    /// Starts the service (keys are accepted and not used); says once that it runs offline.
    void Initialize(const std::string& gameKey = "", const std::string& secretKey = "");
    bool IsInitialized() const { return _initialized; }

    /// Records a progression event with one to three ids (empty later ids are left out) and an optional
    /// score. False (one warning line) before Initialize or without a first id; false when the line could
    /// not be written.
    bool ProgressionEvent(ProgressionStatus status, const std::string& id1, const std::string& id2 = "",
                          const std::string& id3 = "", std::optional<int> score = std::nullopt);
    /// Records a design event (name segments joined with ":" by the caller) with an optional value.
    /// False (one warning line) before Initialize or with an empty name; false when not written.
    bool DesignEvent(const std::string& eventName, std::optional<float> value = std::nullopt);

    static const char* StatusName(ProgressionStatus status);

private:
    bool CheckReady(const char* call, bool hasName);

    OfflineEventLog& _log;
    bool _initialized = false;
};

} // namespace Orvel
