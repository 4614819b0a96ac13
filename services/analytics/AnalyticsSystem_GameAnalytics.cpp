/*
 * Forwards progression and design events to the analytics client that Initialise starts with the
 * two configured keys. The public overloads only fill in absent ids, segments or numbers and pass
 * on to one of two private methods, SendProgression or SendDesignEventCore. Design events first go
 * through GetDesignEventName, which builds one colon-separated name from up to five segments and
 * shortens long ones by whole code points.
 */
#include "services/analytics/AnalyticsSystem_GameAnalytics.h"

#include "services/analytics/AnalyticsKeys.h"

#include "engine/core/Log.h"
#include "engine/sdk/AnalyticsService.h"

namespace KorvaEngine::Analytics
{
namespace
{
/// The byte length of the first `count` code points of UTF-8 text (a stray continuation byte counts as a
/// character of its own, so cutting never splits a well-formed sequence).
std::size_t DesignSegmentPrefix(std::string_view text, std::size_t count, std::size_t& points)
{
    std::size_t i = 0;
    points = 0;
    while (i < text.size())
    {
        // Checked only while text remains, so a text of exactly count points runs to the end and
        // its full size is returned, which tells the caller that nothing was cut.
        if (points == count)
            return i;
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the sequence length: 0xC3 shifted right by 5 is 6,
        // so two bytes. A byte that fits no pattern counts as one.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 1;
        std::size_t j = 1;
        // Stops early at the end of the text or at a byte that is not a continuation, so 0xE2
        // followed by 'a' is a one-byte point and 'a' is counted on its own.
        while (j < length && i + j < text.size() && (static_cast<unsigned char>(text[i + j]) & 0xC0) == 0x80)
            ++j;
        i += j;
        ++points;
    }
    return i;
}
} // namespace

ORVEL_REGISTER_PLAIN_TYPE(AnalyticsSystem_GameAnalytics, Orvel::Behaviour);

bool AnalyticsSystem_GameAnalytics::Initialise(DOnComplete onComplete)
{
    Orvel::AnalyticsService::Instance().Initialize(AnalyticsKeys::Get(_pSystemName(), "_gameKey"),
                                                   AnalyticsKeys::Get(_pSystemName(), "_secretKey"));
    // Runs before Initialise returns, so the caller must be ready for completion during the call.
    if (onComplete)
        onComplete();
    return true;
}

bool AnalyticsSystem_GameAnalytics::CustomEvent(const std::string&, const AnalyticsData&)
{
    Orvel::LogWarning(std::string(LOG_TAG) + "CustomEvent is not supported");
    return false;
}

bool AnalyticsSystem_GameAnalytics::SendProgression(EProgressionEvent eventID, const std::string& id1,
                                                    const std::string& id2, const std::string& id3,
                                                    std::optional<int> score)
{
    // The status is converted by its number, so the values of EProgressionEvent must stay equal to
    // those of the client's ProgressionStatus.
    Orvel::AnalyticsService::Instance().ProgressionEvent(
        static_cast<Orvel::AnalyticsService::ProgressionStatus>(static_cast<int>(eventID)), id1, id2, id3,
        score);
    return true;
}

bool AnalyticsSystem_GameAnalytics::SendProgressionEvent(EProgressionEvent eventID,
                                                         const std::string& progressionID1,
                                                         const std::string& progressionID2,
                                                         const std::string& progressionID3)
{
    // No score is different from a score of 0, which the other overloads pass on as a real value.
    return SendProgression(eventID, progressionID1, progressionID2, progressionID3, std::nullopt);
}

bool AnalyticsSystem_GameAnalytics::SendProgressionEvent(EProgressionEvent eventID,
                                                         const std::string& progressionID1, int score)
{
    // The unused ids are passed as empty strings.
    return SendProgression(eventID, progressionID1, {}, {}, score);
}

bool AnalyticsSystem_GameAnalytics::SendProgressionEvent(EProgressionEvent eventID,
                                                         const std::string& progressionID1,
                                                         const std::string& progressionID2, int score)
{
    return SendProgression(eventID, progressionID1, progressionID2, {}, score);
}

bool AnalyticsSystem_GameAnalytics::SendProgressionEvent(EProgressionEvent eventID,
                                                         const std::string& progressionID1,
                                                         const std::string& progressionID2,
                                                         const std::string& progressionID3, int score)
{
    return SendProgression(eventID, progressionID1, progressionID2, progressionID3, score);
}

std::string AnalyticsSystem_GameAnalytics::GetDesignEventName(Seg s1, Seg s2, Seg s3, Seg s4, Seg s5)
{
    std::string name;
    for (const Seg& seg : {s1, s2, s3, s4, s5})
    {
        // Skipped segments leave no gap: "Level", an empty one and "Boss" give "Level:Boss".
        if (!seg || seg->empty())
            continue;
        std::size_t points = 0;
        std::size_t bytes = DesignSegmentPrefix(*seg, MAX_DESIGN_EVENT_NAME_SEG_LENGTH, points);
        // Compares bytes, not characters: 16 two-byte letters give 32 of 32 bytes and pass, while
        // 20 ASCII letters give 16 of 20, so the error is logged and the first 16 are kept.
        if (bytes < seg->size())
            Orvel::LogError(std::string(LOG_TAG) +
                            "GetDesignEventName: Event name segment too long:" + std::string(*seg));
        // Added only after an earlier segment was kept, so the name never starts with a separator
        // when the first segments are empty.
        if (!name.empty())
            name += ':';
        name.append(seg->substr(0, bytes));
    }
    return name;
}

bool AnalyticsSystem_GameAnalytics::SendDesignEventCore(Seg s1, Seg s2, Seg s3, Seg s4, Seg s5,
                                                        std::optional<float> eventValue)
{
    const std::string name = GetDesignEventName(s1, s2, s3, s4, s5);
    // Each segment that is not empty adds at least one byte, so an empty name means that there was
    // none.
    if (name.empty())
    {
        Orvel::LogWarning(std::string(LOG_TAG) +
                          "SendDesignEvent: every name segment is empty; nothing is sent");
        return false;
    }
    Orvel::AnalyticsService::Instance().DesignEvent(name, eventValue);
    return true;
}

bool AnalyticsSystem_GameAnalytics::SendDesignEvent(Seg s1, Seg s2, Seg s3, Seg s4, Seg s5)
{
    return SendDesignEventCore(s1, s2, s3, s4, s5, std::nullopt);
}

bool AnalyticsSystem_GameAnalytics::SendDesignEvent(Seg s1, float eventValue)
{
    // The empty braces become absent segments, which GetDesignEventName skips, so the name is the
    // first segment alone.
    return SendDesignEventCore(s1, {}, {}, {}, {}, eventValue);
}

bool AnalyticsSystem_GameAnalytics::SendDesignEvent(Seg s1, Seg s2, float eventValue)
{
    return SendDesignEventCore(s1, s2, {}, {}, {}, eventValue);
}

bool AnalyticsSystem_GameAnalytics::SendDesignEvent(Seg s1, Seg s2, Seg s3, float eventValue)
{
    return SendDesignEventCore(s1, s2, s3, {}, {}, eventValue);
}

bool AnalyticsSystem_GameAnalytics::SendDesignEvent(Seg s1, Seg s2, Seg s3, Seg s4, float eventValue)
{
    return SendDesignEventCore(s1, s2, s3, s4, {}, eventValue);
}

bool AnalyticsSystem_GameAnalytics::SendDesignEvent(Seg s1, Seg s2, Seg s3, Seg s4, Seg s5, float eventValue)
{
    return SendDesignEventCore(s1, s2, s3, s4, s5, eventValue);
}
} // namespace KorvaEngine::Analytics
