#pragma once
// Records the profiler's section runs and writes them as a JSON trace-event file ("X" complete events
// in microseconds, one thread) that the common trace viewers open. Events go into a buffer reserved up
// front, so recording allocates nothing in the frame loop; when the buffer is full, later runs are
// dropped and counted (one warning line, and the count is stored in the file's metadata).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KorvaEngine
{

class ProfilerTraceWriter
{
public:
    static constexpr const char* LOG_TAG = "[ProfilerTraceWriter] ";
    static constexpr std::size_t LABEL_CAPACITY = 47;
    static constexpr std::size_t DEFAULT_MAX_EVENTS = 1u << 18;

    explicit ProfilerTraceWriter(std::size_t maxEvents = DEFAULT_MAX_EVENTS);

    /// One run of a section, times in seconds of real time; labels are cut to LABEL_CAPACITY bytes.
    void RecordSection(std::string_view label, double beginSeconds, double endSeconds);
    /// Marks the end of a frame (counted in the file's metadata).
    void EndFrame() { ++_frames; }

    std::size_t EventCount() const { return _events.size(); }
    std::uint64_t DroppedCount() const { return _dropped; }
    std::uint64_t FrameCount() const { return _frames; }

    /// The trace as JSON text.
    std::string ToJson() const;
    /// Writes the trace to path (atomically); false with one error line when it cannot be written.
    bool WriteFile(const std::string& path) const;

private:
    struct Event
    {
        char label[LABEL_CAPACITY + 1];
        double begin;
        double end;
    };

    std::vector<Event> _events;
    std::size_t _maxEvents;
    std::uint64_t _dropped = 0;
    std::uint64_t _frames = 0;
};

} // namespace KorvaEngine
