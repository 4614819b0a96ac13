#pragma once
// The device's clocks as the framework reads them: the wall clock (which the user or the network may
// change at any time) and a monotonic clock for elapsed time. Tests may replace either. Main thread only.

#include <chrono>
#include <functional>

class DeviceClock
{
public:
    using WallTime = std::chrono::system_clock::time_point;
    using MonotonicTime = std::chrono::steady_clock::time_point;

    static WallTime WallNow() { return _wall ? _wall() : std::chrono::system_clock::now(); }
    static MonotonicTime MonotonicNow()
    {
        return _monotonic ? _monotonic() : std::chrono::steady_clock::now();
    }

    /// Replaces the clocks (none keeps the real one); Reset returns to the real clocks.
    static void Override(std::function<WallTime()> wall, std::function<MonotonicTime()> monotonic = {})
    {
        _wall = std::move(wall);
        _monotonic = std::move(monotonic);
    }
    static void Reset() { Override({}, {}); }

private:
    static inline std::function<WallTime()> _wall;
    static inline std::function<MonotonicTime()> _monotonic;
};
