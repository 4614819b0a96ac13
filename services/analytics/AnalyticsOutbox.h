#pragma once
// Events not yet taken by a back-end, kept on disk so that a crash or a dead network loses none: the
// events queued before the analytics facade was ready, and events handed to back-ends whose delivery can
// fail, until they have taken them. One JSON file in the persistent data folder, rewritten atomically on
// every change; bounded (the oldest entry goes first, with one warning). A full disk or an unreadable
// file is reported once and the entries live on in memory. Main thread only.

#include "services/analytics/IAnalyticsSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaEngine::Analytics
{
class AnalyticsOutbox
{
public:
    static constexpr const char* LOG_TAG = "[AnalyticsOutbox] ";
    static constexpr const char* FILE_NAME = "analytics_outbox.json";
    static constexpr std::size_t MAX_ENTRIES = 256;

    struct Entry
    {
        std::uint64_t seq = 0;
        /// The back-end's class name; empty for an event waiting for every main event system.
        std::string target;
        std::string eventId;
        AnalyticsData eventData;
    };

    /// The outbox the analytics facade uses.
    static AnalyticsOutbox& Shared();

    /// Uses this file from now on (empty: the default file; "-" keeps entries in memory only), forgetting
    /// what was read.
    void SetFilePath(std::string path);
    std::string FilePath() const;

    /// The entries left by an earlier run, handed out once (later calls give none).
    std::vector<Entry> TakeEarlier();
    /// Keeps an event; returns its number.
    std::uint64_t Add(const std::string& target, const std::string& eventId, const AnalyticsData& eventData);
    /// Forgets a delivered event; an unknown number changes nothing.
    void Remove(std::uint64_t seq);
    const std::vector<Entry>& Entries();

private:
    void Load();
    void Save();

    std::string _path;
    bool _loaded = false;
    bool _earlierTaken = false;
    bool _reportedWrite = false;
    std::uint64_t _nextSeq = 1;
    std::vector<Entry> _entries;
    std::vector<Entry> _earlier;
};
} // namespace KorvaEngine::Analytics
