#include "devtools/profiler/RealTimeClock.h"

#include <chrono>

namespace KorvaEngine
{
namespace
{
double SteadySecondsSinceStart()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
RealTimeClock::DSource gRealTimeSource = nullptr;
} // namespace

double RealTimeClock::Now() { return gRealTimeSource ? gRealTimeSource() : SteadySecondsSinceStart(); }

void RealTimeClock::SetSource(DSource source) { gRealTimeSource = source; }

} // namespace KorvaEngine
