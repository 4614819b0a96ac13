#include "devtools/profiler/RealTimeClock.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define KF_REAL_TIME_HAS_TSC 1
#endif

namespace KorvaEngine
{
namespace
{
using SteadyClock = std::chrono::steady_clock;

// The processor's time-stamp counter costs about a third of a monotonic clock call, which matters when a
// profiler section reads the time twice. It is used only when the processor says it ticks at a constant
// rate through power states; its rate is measured once against the monotonic clock.
struct RealTimeBase
{
    SteadyClock::time_point start;
    bool useTsc = false;
    std::uint64_t startTicks = 0;
    double secondsPerTick = 0.0;
};

#ifdef KF_REAL_TIME_HAS_TSC
bool TscIsInvariant()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line))
    {
        if (line.rfind("flags", 0) == 0)
            return line.find(" constant_tsc") != std::string::npos &&
                   line.find(" nonstop_tsc") != std::string::npos;
    }
    return false;
}
#endif

RealTimeBase MakeRealTimeBase()
{
    RealTimeBase base;
    base.start = SteadyClock::now();
#ifdef KF_REAL_TIME_HAS_TSC
    if (TscIsInvariant())
    {
        const std::uint64_t ticks0 = __rdtsc();
        SteadyClock::time_point now = base.start;
        while (now - base.start < std::chrono::milliseconds(5))
            now = SteadyClock::now();
        const std::uint64_t ticks1 = __rdtsc();
        if (ticks1 > ticks0)
        {
            base.useTsc = true;
            base.startTicks = ticks0;
            base.secondsPerTick = std::chrono::duration<double>(now - base.start).count() /
                                  static_cast<double>(ticks1 - ticks0);
        }
    }
#endif
    return base;
}

double RealSecondsSinceStart()
{
    static const RealTimeBase base = MakeRealTimeBase();
#ifdef KF_REAL_TIME_HAS_TSC
    if (base.useTsc)
        return static_cast<double>(__rdtsc() - base.startTicks) * base.secondsPerTick;
#endif
    return std::chrono::duration<double>(SteadyClock::now() - base.start).count();
}

RealTimeClock::DSource gRealTimeSource = nullptr;
} // namespace

double RealTimeClock::Now()
{
    return gRealTimeSource ? gRealTimeSource() : RealSecondsSinceStart();
}

void RealTimeClock::SetSource(DSource source)
{
    gRealTimeSource = source;
}

} // namespace KorvaEngine
