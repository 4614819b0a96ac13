#pragma once
// Records each frame's CPU time (this thread) for `kingfall --frame-times FILE`, with what happened in the
// frame (a zone spawned, the world shifted back, the game state changed), then writes one line per frame
// and prints the distribution:
//   kingfall: frame times: frames=<n> median_us=<n> p99_us=<n> p99.9_us=<n> max_us=<n>
//   worst=<frame>:<us>:<tags>,...
// The records are reserved up front, so recording allocates nothing in the frame loop.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class FrameTimes
{
public:
    /// Reserves room for about this many frames (more still fit).
    explicit FrameTimes(int expectedFrames);

    /// Call just before and just after a frame.
    void BeginFrame();
    void EndFrame();

    /// Marks the last frame with the states the run entered in it (states[from] onwards, as the run summary
    /// records them): a retry passes through RETRY and back within one frame.
    void NoteStates(const std::vector<std::string>& states, std::size_t from);

    /// Writes "frame cpu_us tags" lines; false with one error line when the file cannot be written.
    bool Write(const std::string& path) const;
    /// Prints the distribution line.
    void PrintSummary(std::FILE* out) const;

    /// What a frame did, as bit flags.
    enum Tag : std::uint8_t
    {
        ZONE_SPAWN = 1,
        WORLD_SHIFT = 2,
        STATE_CHANGE = 4,
        RETRY = 8,
        SCENE_LOAD = 16,
    };

private:
    struct Record
    {
        int frame = 0;
        float cpuMicroseconds = 0.0f;
        std::uint8_t tags = 0;
        int state = -1; // the game state after the frame, -1 without a game
    };
    struct Watch
    {
        bool hasGame = false;
        int state = -1;
        int zoneCounter = -1;
        const void* newestZone = nullptr;
        float firstZoneZ = 0.0f;
    };

    static Watch Look();
    static std::string TagText(const Record& record);

    std::vector<Record> _records;
    Watch _before;
    double _started = 0.0;
};
