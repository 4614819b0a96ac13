#pragma once
// A hand-driven real-time clock for tests of timing code: set the time, run the code, read the result.

#include "devtools/profiler/RealTimeClock.h"

namespace KfTest
{
class FakeRealTime
{
public:
    FakeRealTime() { KorvaEngine::RealTimeClock::SetSource(&Read); }
    ~FakeRealTime() { KorvaEngine::RealTimeClock::SetSource(nullptr); }
    FakeRealTime(const FakeRealTime&) = delete;
    FakeRealTime& operator=(const FakeRealTime&) = delete;

    void Set(double seconds) { Value() = seconds; }
    void Advance(double seconds) { Value() += seconds; }

private:
    static double& Value()
    {
        static double now = 0.0;
        return now;
    }
    static double Read() { return Value(); }
};
} // namespace KfTest
