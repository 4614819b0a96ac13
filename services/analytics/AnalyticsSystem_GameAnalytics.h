#pragma once
// The GameAnalytics service: initialising starts its client; it takes progression and design events
// through calls of its own and refuses custom events. Its game and secret keys come from the service
// keys file and are never logged.

#include "services/analytics/IAnalyticsSystem.h"

#include "engine/reflect/TypeRegistry.h"

#include <optional>
#include <string>
#include <string_view>

namespace KorvaEngine::Analytics
{
class AnalyticsSystem_GameAnalytics : public Orvel::Behaviour, public IAnalyticsSystem
{
    ORVEL_REFLECT(AnalyticsSystem_GameAnalytics)

public:
    static constexpr const char* LOG_TAG = "[AnalyticsSystem_GameAnalytics] ";
    /// Longest design-event name segment, in characters (code points).
    static constexpr std::size_t MAX_DESIGN_EVENT_NAME_SEG_LENGTH = 16;

    enum class EProgressionEvent : int
    {
        UNDEFINED = 0,
        START = 1,
        COMPLETE = 2,
        FAILED = 3,
    };
    /// A design-event name segment; none and empty ones are skipped.
    using Seg = std::optional<std::string_view>;

    EGlobalDataHandling _pGlobalDataHandling() const override { return EGlobalDataHandling::NONE; }
    /// Starts the client and calls onComplete at once; true.
    bool Initialise(DOnComplete onComplete) override;
    void SetGlobalData(const std::string&, const AnalyticsData&) override {}
    void SetAllGlobalData(const AnalyticsData&) override {}
    /// Not supported: a warning, false.
    bool CustomEvent(const std::string& eventId, const AnalyticsData& eventData) override;
    std::string_view _pSystemName() const override { return "AnalyticsSystem_GameAnalytics"; }

    /* PROGRESSION (one to three ids, each form with or without a score); true */

    bool SendProgressionEvent(EProgressionEvent eventID, const std::string& progressionID1,
                              const std::string& progressionID2 = {}, const std::string& progressionID3 = {});
    bool SendProgressionEvent(EProgressionEvent eventID, const std::string& progressionID1, int score);
    bool SendProgressionEvent(EProgressionEvent eventID, const std::string& progressionID1,
                              const std::string& progressionID2, int score);
    bool SendProgressionEvent(EProgressionEvent eventID, const std::string& progressionID1,
                              const std::string& progressionID2, const std::string& progressionID3,
                              int score);

    /* DESIGN (one to five name segments, each form with or without a value) */

    /// True when an event was sent; false, with a warning, when every segment is empty.
    bool SendDesignEvent(Seg eventNameSeg1, Seg eventNameSeg2 = {}, Seg eventNameSeg3 = {},
                         Seg eventNameSeg4 = {}, Seg eventNameSeg5 = {});
    bool SendDesignEvent(Seg eventNameSeg1, float eventValue);
    bool SendDesignEvent(Seg eventNameSeg1, Seg eventNameSeg2, float eventValue);
    bool SendDesignEvent(Seg eventNameSeg1, Seg eventNameSeg2, Seg eventNameSeg3, float eventValue);
    bool SendDesignEvent(Seg eventNameSeg1, Seg eventNameSeg2, Seg eventNameSeg3, Seg eventNameSeg4,
                         float eventValue);
    bool SendDesignEvent(Seg eventNameSeg1, Seg eventNameSeg2, Seg eventNameSeg3, Seg eventNameSeg4,
                         Seg eventNameSeg5, float eventValue);

    /// The kept segments joined with ":"; a segment longer than 16 characters is cut to its first 16
    /// (whole code points) with an error line. Empty when every segment is empty.
    static std::string GetDesignEventName(Seg s1, Seg s2, Seg s3, Seg s4, Seg s5);

private:
    bool SendDesignEventCore(Seg s1, Seg s2, Seg s3, Seg s4, Seg s5, std::optional<float> eventValue);
    bool SendProgression(EProgressionEvent eventID, const std::string& id1, const std::string& id2,
                         const std::string& id3, std::optional<int> score);
};
} // namespace KorvaEngine::Analytics
