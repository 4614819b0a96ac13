// One begin/end pair of a profiler section in a warm frame (the section already exists, so the pair is
// a child lookup and two clock reads), and the same with a counter. Heap allocations inside the timed
// loop are reported per iteration ("allocs_per_iter"; 0 expected). Then the engine's frame-phase hook:
// one phase scope with no hook installed, and an empty engine's whole step with the hook unset (0) and
// feeding a profiler (1), so the difference is what timing the phases costs a frame.

#include "devtools/profiler/DebugProfiler.h"
#include "devtools/profiler/EngineProfileHook.h"

#include "engine/core/FrameProfile.h"
#include "engine/runtime/Engine.h"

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

void BM_FrameProfileScopeUnset(benchmark::State& state)
{
    Orvel::FrameProfile::Install({});
    Orvel::FrameProfile::ApplyInstalled();
    for (auto _ : state)
    {
        Orvel::FrameProfileScope phase("Update");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameProfileScopeUnset);

void BM_EngineStepPhases(benchmark::State& state)
{
    Orvel::Engine engine;
    KorvaEngine::DebugProfiler profiler(128);
    std::unique_ptr<KorvaEngine::EngineProfileHook> hook;
    if (state.range(0) == 1)
        hook = std::make_unique<KorvaEngine::EngineProfileHook>(profiler);
    const auto frame = [&]
    {
        profiler.Reset();
        engine.Step(1.0f / 60.0f);
        profiler.FinalizeFrame();
    };
    // Warm frames: every phase's section exists once a frame with a physics step has run.
    for (int i = 0; i < 4; ++i)
        frame();
    const std::size_t start = KfTest::HeapAllocations();
    for (auto _ : state)
        frame();
    ReportProfilerAllocs(state, start);
}
BENCHMARK(BM_EngineStepPhases)->Arg(0)->Arg(1);
} // namespace

BENCHMARK_MAIN();
