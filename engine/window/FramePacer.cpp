/*
 * Paces a loop through one call to Wait per frame, which sleeps until the period has passed and
 * returns the measured time.
 */
#include "engine/window/FramePacer.h"

#include <algorithm>
#include <thread>

namespace Orvel
{

FramePacer::FramePacer(int framesPerSecond)
{
    SetRate(framesPerSecond);
}

void FramePacer::SetRate(int framesPerSecond)
{
    _rate = std::max(0, framesPerSecond);
}

float FramePacer::Wait()
{
    const auto period =
        _rate > 0 ? std::chrono::duration<double>(1.0 / _rate) : std::chrono::duration<double>(0);
    if (!_started)
    {
        _started = true;
        _last = Clock::now();
        return _rate > 0 ? static_cast<float>(period.count()) : 1.0f / 60.0f;
    }
    if (_rate > 0)
    {
        const auto due = _last + std::chrono::duration_cast<Clock::duration>(period);
        std::this_thread::sleep_until(due);
    }
    const auto now = Clock::now();
    const float seconds = std::chrono::duration<float>(now - _last).count();
    // Counting restarts from the real wake-up, so lost time is not caught up: at 50 per second, a
    // 30 ms frame returns 0.03 and the next is due 20 ms later.
    _last = now;
    return std::max(0.0f, seconds);
}

} // namespace Orvel
