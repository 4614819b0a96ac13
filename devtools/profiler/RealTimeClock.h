#pragma once
// Real time since start-up in seconds, monotonic (never goes back, unlike the wall clock),
// as a double so sub-millisecond sections stay exact after hours of play. Tests may replace the source.

namespace KorvaEngine
{

class RealTimeClock
{
public:
    using DSource = double (*)();

    /// Seconds since the first call in this process (or the replaced source's value).
    static double Now();
    /// Replaces the time source (null restores the monotonic clock).
    static void SetSource(DSource source);
};

} // namespace KorvaEngine
