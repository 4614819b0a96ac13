/*
 * Counts frames until a real-time deadline passes, then publishes the rate and starts a new
 * period.
 */
#include "devtools/profiler/FrameRateTracker.h"

#include "devtools/profiler/RealTimeClock.h"

namespace KorvaEngine
{

FrameRateTracker::FrameRateTracker(float measurePeriod)
    : _measurePeriod(measurePeriod > 0.0f ? measurePeriod : MEASURE_PERIOD_DEFAULT)
{
    Reset();
}

void FrameRateTracker::Reset()
{
    _frameCounter = 0;
    // The rate reads 0 until the first period has passed.
    _currentFps = 0.0f;
    _nextMeasureTime = RealTimeClock::Now() + _measurePeriod;
}

void FrameRateTracker::Update()
{
    ++_frameCounter;
    const double now = RealTimeClock::Now();
    if (now > _nextMeasureTime)
    {
        // With a period of 0.5 s, 30 counted frames give 60.
        _currentFps = static_cast<float>(_frameCounter) / _measurePeriod;
        _frameCounter = 0;
        // Counted from now, so a long stall is not followed by a burst of catch-up measurements.
        _nextMeasureTime = now + _measurePeriod;
    }
}

} // namespace KorvaEngine
