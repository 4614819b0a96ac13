// Raising an event with N subscribers: the framework's AutoEvent against Boost.Signals2, each subscriber
// adding the argument to a sum.

#include "core/events/AutoEvent.h"

#include <benchmark/benchmark.h>
#include <boost/signals2.hpp>

#include <cstdint>

namespace
{
void BM_AutoEvent_Raise(benchmark::State& state)
{
    KorvaEngine::AutoEvent<int> event;
    std::int64_t sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        event._pOnEvent().Add([&sum](int v) { sum += v; });
    int value = 1;
    for (auto _ : state)
    {
        event.OnEvent(value);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AutoEvent_Raise)->Arg(1)->Arg(4)->Arg(16);

// A one-shot subscriber added and raised each time, beside three persistent ones.
void BM_AutoEvent_RaiseWithOneShot(benchmark::State& state)
{
    KorvaEngine::AutoEvent<int> event;
    std::int64_t sum = 0;
    for (int i = 0; i < 3; ++i)
        event._pOnEvent().Add([&sum](int v) { sum += v; });
    for (auto _ : state)
    {
        event._pOnNextEvent().Add([&sum](int v) { sum -= v; });
        event.OnEvent(1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AutoEvent_RaiseWithOneShot);

void BM_BoostSignals2_Raise(benchmark::State& state)
{
    boost::signals2::signal<void(int)> signal;
    std::int64_t sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        signal.connect([&sum](int v) { sum += v; });
    int value = 1;
    for (auto _ : state)
    {
        signal(value);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BoostSignals2_Raise)->Arg(1)->Arg(4)->Arg(16);
} // namespace

BENCHMARK_MAIN();
