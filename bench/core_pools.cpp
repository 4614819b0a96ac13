// Acquiring and releasing one element from a warm pool against a plain new/delete of the same element.
// Heap allocations are counted (tests/support/HeapCounter.h), so each benchmark
// reports the heap allocations it made per iteration ("allocs_per_iter").

#include "core/pools/ObjectPool.h"
#include "core/pools/ObjectPoolFF.h"

#include "tests/support/HeapCounter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <new>

namespace
{
struct Element : KorvaEngine::IObjectPoolFFItem<Element*>
{
    std::array<float, 16> data{};
    int id = 0;
    KorvaEngine::PoolListNode<Element*> node{this};
    KorvaEngine::PoolListNode<Element*>& _pObjectPoolListNode() override { return node; }
};

// Counts heap allocations made inside the timed loop only.
class AllocationCounter
{
public:
    explicit AllocationCounter(benchmark::State& state) : _state(state) {}
    void Start() { _start = KfTest::HeapAllocations(); }
    void Report()
    {
        const double made = static_cast<double>(KfTest::HeapAllocations() - _start);
        _state.counters["allocs_per_iter"] =
            benchmark::Counter(made / static_cast<double>(_state.iterations() ? _state.iterations() : 1));
    }

private:
    benchmark::State& _state;
    std::size_t _start = 0;
};

void BM_NewDelete(benchmark::State& state)
{
    AllocationCounter counter(state);
    counter.Start();
    for (auto _ : state)
    {
        Element* e = new Element;
        e->id = 1;
        benchmark::DoNotOptimize(e);
        delete e;
        benchmark::ClobberMemory();
    }
    counter.Report();
}
BENCHMARK(BM_NewDelete);

void BM_ObjectPool_AcquireRelease(benchmark::State& state)
{
    KorvaEngine::ObjectPool<Element*> pool(
        64, [] { return new Element; }, [](Element* e) { delete e; });
    // Warm: every element has been handed out and freed once.
    pool.FreeAll();
    AllocationCounter counter(state);
    counter.Start();
    for (auto _ : state)
    {
        Element* e = pool.Allocate();
        e->id = 1;
        benchmark::DoNotOptimize(e);
        pool.Free(e);
        benchmark::ClobberMemory();
    }
    counter.Report();
    pool.Size(0);
}
BENCHMARK(BM_ObjectPool_AcquireRelease);

void BM_ObjectPoolFF_AcquireRelease(benchmark::State& state)
{
    KorvaEngine::ObjectPoolFF<Element*> pool(
        64, [] { return new Element; }, [](Element* e) { delete e; });
    // Sixteen elements stay active so that the plain pool would have to search; this one does not.
    for (int i = 0; i < 16; ++i)
        pool.Allocate();
    AllocationCounter counter(state);
    counter.Start();
    for (auto _ : state)
    {
        Element* e = pool.Allocate();
        e->id = 1;
        benchmark::DoNotOptimize(e);
        pool.Free(e);
        benchmark::ClobberMemory();
    }
    counter.Report();
    pool.FreeAll();
    pool.Size(0);
}
BENCHMARK(BM_ObjectPoolFF_AcquireRelease);
} // namespace

BENCHMARK_MAIN();
