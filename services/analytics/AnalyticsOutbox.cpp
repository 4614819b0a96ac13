/*
 * Keeps a list of undelivered events in memory and mirrors it to a JSON file. The methods that use
 * the list call Load first, which reads the file once; Add and Remove then change the list and
 * write the whole of it back through Save. Entries found in the file also go into a second list,
 * which TakeEarlier hands out for sending again, while the main list holds them until Remove is
 * called with their number.
 */
#include "services/analytics/AnalyticsOutbox.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

#include <algorithm>

namespace KorvaEngine::Analytics
{
AnalyticsOutbox& AnalyticsOutbox::Shared()
{
    static AnalyticsOutbox outbox;
    return outbox;
}

void AnalyticsOutbox::SetFilePath(std::string path)
{
    _path = std::move(path);
    // The next access reads the new file. _nextSeq carries on, so a number issued before the
    // switch cannot match an entry added or loaded after it.
    _loaded = false;
    _earlierTaken = false;
    _reportedWrite = false;
    _entries.clear();
    _earlier.clear();
}

std::string AnalyticsOutbox::FilePath() const
{
    return _path.empty() ? Orvel::Paths::Join(Orvel::Paths::PersistentData(), FILE_NAME) : _path;
}

void AnalyticsOutbox::Load()
{
    if (_loaded)
        return;
    // Set before reading, so a missing or unreadable file is tried only once and the warning is
    // not repeated.
    _loaded = true;
    const std::string path = FilePath();
    if (_path == "-" || !Orvel::Files::Exists(path))
        return;
    const auto text = Orvel::Files::ReadText(path);
    const nlohmann::json stored = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!stored.is_array())
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "'" + path + "' cannot be read; its events are lost");
        return;
    }
    for (const auto& item : stored)
    {
        // Only eventId is required; a missing target becomes an empty string and missing eventData
        // an empty object.
        if (!item.is_object() || !item.contains("eventId") || !item["eventId"].is_string())
            continue;
        Entry entry;
        // Numbers are not stored in the file, so loaded entries get new ones. The copies in both
        // lists share a number, which lets the receiver of an earlier entry pass its seq to
        // Remove.
        entry.seq = _nextSeq++;
        entry.target = item.value("target", std::string());
        entry.eventId = item["eventId"].get<std::string>();
        entry.eventData = item.value("eventData", nlohmann::json::object());
        _entries.push_back(entry);
        _earlier.push_back(std::move(entry));
    }
    if (!_earlier.empty())
        Orvel::Log(std::string(LOG_TAG) + std::to_string(_earlier.size()) +
                   " undelivered events from an earlier run are sent again");
}

void AnalyticsOutbox::Save()
{
    if (_path == "-")
        return;
    nlohmann::json stored = nlohmann::json::array();
    for (const Entry& entry : _entries)
        stored.push_back(
            {{"target", entry.target}, {"eventId", entry.eventId}, {"eventData", entry.eventData}});
    std::string error;
    if (!Orvel::Files::WriteText(FilePath(), stored.dump(), Orvel::Files::WriteMode::ATOMIC, &error))
    {
        // One warning covers a run of failed writes; the next successful write re-arms it.
        if (!_reportedWrite)
            Orvel::LogWarning(std::string(LOG_TAG) + "Cannot keep undelivered events in '" + FilePath() +
                              "': " + error);
        _reportedWrite = true;
        return;
    }
    _reportedWrite = false;
}

std::vector<AnalyticsOutbox::Entry> AnalyticsOutbox::TakeEarlier()
{
    Load();
    if (_earlierTaken)
        return {};
    _earlierTaken = true;
    return std::move(_earlier);
}

std::uint64_t AnalyticsOutbox::Add(const std::string& target, const std::string& eventId,
                                   const AnalyticsData& eventData)
{
    Load();
    // With 256 entries held, the front one goes and the new one makes 256 again; the list is in
    // order of arrival, so the front is the oldest.
    if (_entries.size() >= MAX_ENTRIES)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "Full; the oldest undelivered event '" +
                          _entries.front().eventId + "' is dropped");
        _entries.erase(_entries.begin());
    }
    const std::uint64_t seq = _nextSeq++;
    _entries.push_back({seq, target, eventId, eventData});
    Save();
    return seq;
}

void AnalyticsOutbox::Remove(std::uint64_t seq)
{
    Load();
    const auto it =
        std::find_if(_entries.begin(), _entries.end(), [seq](const Entry& e) { return e.seq == seq; });
    // Returning here also spares a rewrite of the file when nothing changed.
    if (it == _entries.end())
        return;
    _entries.erase(it);
    Save();
}

const std::vector<AnalyticsOutbox::Entry>& AnalyticsOutbox::Entries()
{
    Load();
    return _entries;
}
} // namespace KorvaEngine::Analytics
