// One begin/end pair of a profiler section in a warm frame (the section already exists, so the pair is
// a child lookup and two clock reads), and the same with a counter. Heap allocations inside the timed
// loop are reported per iteration ("allocs_per_iter"; 0 expected).

#include "devtools/profiler/DebugProfiler.h"

#include "tests/support/HeapCounter.h"

#include <benchmark/benchmark.h>

namespace
{
void ReportProfilerAllocs(benchmark::State& state, std::size_t start)
{
    const double made = static_cast<double>(KfTest::HeapAllocations() - start);
    state.counters["allocs_per_iter"] =
        benchmark::Counter(made / static_cast<double>(state.iterations() ? state.iterations() : 1));
}

void BM_ProfilerSection(benchmark::State& state)
{
    KorvaEngine::DebugProfiler profiler(128);
    profiler.Reset();
    profiler.BeginSection("Physics");
    profiler.EndSection();
    const std::size_t start = KfTest::HeapAllocations();
    for (auto _ : state)
    {
        profiler.BeginSection("Update");
        profiler.EndSection();
        benchmark::ClobberMemory();
    }
    ReportProfilerAllocs(state, start);
}
BENCHMARK(BM_ProfilerSection);

void BM_ProfilerSectionWithCounter(benchmark::State& state)
{
    KorvaEngine::DebugProfiler profiler(128);
    profiler.Reset();
    const std::size_t start = KfTest::HeapAllocations();
    for (auto _ : state)
    {
        profiler.BeginSection("Update");
        profiler.Increment("objects");
        profiler.EndSection();
        benchmark::ClobberMemory();
    }
    ReportProfilerAllocs(state, start);
}
BENCHMARK(BM_ProfilerSectionWithCounter);
} // namespace

BENCHMARK_MAIN();
