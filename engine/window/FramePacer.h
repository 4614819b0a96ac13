#pragma once
// Holds the main loop to a frame rate by sleeping until the next frame is due, and measures the real
// length of each frame.

#include <chrono>

namespace Orvel
{

class FramePacer
{
public:
    /// framesPerSecond <= 0 never waits.
    explicit FramePacer(int framesPerSecond = 60);

    void SetRate(int framesPerSecond);
    int Rate() const { return _rate; }
    /// Sleeps until a frame period has passed since the previous call (when a rate is set), then returns
    /// the real seconds since the previous call (one period, or 1/60 s, on the first call).
    float Wait();

private:
    using Clock = std::chrono::steady_clock;
    int _rate = 60;
    Clock::time_point _last{};
    bool _started = false;
};

} // namespace Orvel
