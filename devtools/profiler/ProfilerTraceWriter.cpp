/*
 * Collects finished sections in a bounded buffer and turns them into Chrome trace event JSON, as
 * text or as a file. Recording copies the label and times, so the profiler may reuse its sections
 * afterwards; the JSON is built only on request.
 */
#include "devtools/profiler/ProfilerTraceWriter.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace KorvaEngine
{

ProfilerTraceWriter::ProfilerTraceWriter(std::size_t maxEvents) : _maxEvents(maxEvents)
{
    _events.reserve(_maxEvents);
}

void ProfilerTraceWriter::RecordSection(std::string_view label, double beginSeconds, double endSeconds)
{
    if (_events.size() >= _maxEvents)
    {
        // Warns for the first lost event only, but counts each one for the file's droppedEvents.
        if (_dropped++ == 0)
            Orvel::LogWarning(std::string(LOG_TAG) + "Trace buffer full after " + std::to_string(_maxEvents) +
                              " events; later sections are not recorded");
        return;
    }
    Event& event = _events.emplace_back();
    // Longer labels are cut to LABEL_CAPACITY bytes, with the terminator placed after them.
    const std::size_t length = std::min(label.size(), LABEL_CAPACITY);
    std::memcpy(event.label, label.data(), length);
    event.label[length] = '\0';
    event.begin = beginSeconds;
    event.end = endSeconds;
}

std::string ProfilerTraceWriter::ToJson() const
{
    Orvel::Json::Value events = Orvel::Json::Value::array();
    for (const Event& event : _events)
    {
        // Microseconds, rounded to a tenth so the file stays small yet sub-microsecond runs are visible.
        const double ts = std::round(event.begin * 1e7) / 10.0;
        // For example, 0.00123456 s becomes 12346 tenths, written as 1234.6.
        const double dur = std::round((event.end - event.begin) * 1e7) / 10.0;
        // An "X" event holds both start and duration. All share one pid and tid, so a viewer nests
        // them by their times, although inner sections are recorded before outer ones.
        events.push_back(
            {{"name", event.label}, {"ph", "X"}, {"ts", ts}, {"dur", dur}, {"pid", 1}, {"tid", 1}});
    }
    Orvel::Json::Value root = {
        {"traceEvents", std::move(events)},
        {"displayTimeUnit", "ms"},
        {"otherData", {{"frames", _frames}, {"droppedEvents", _dropped}}},
    };
    return Orvel::Json::Write(root);
}

bool ProfilerTraceWriter::WriteFile(const std::string& path) const
{
    std::string error;
    if (!Orvel::Files::WriteText(path, ToJson(), Orvel::Files::WriteMode::ATOMIC, &error))
    {
        // The events are kept on failure, so the caller can try another path.
        Orvel::LogError(std::string(LOG_TAG) + "Cannot write the trace file " + path + ": " + error);
        return false;
    }
    Orvel::Log(std::string(LOG_TAG) + "Trace of " + std::to_string(_events.size()) + " sections written to " +
               path);
    return true;
}

} // namespace KorvaEngine
