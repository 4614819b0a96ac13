// Cost of one JobManager update with many running jobs, and of a full start-up of a dependency chain.

#include "net/jobs/JobManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class BenchJob : public JobManager::IJob
{
public:
    explicit BenchJob(int work) : _work(work) {}
    std::string _pName() const override { return "BenchJob"; }
    bool Start() override { return true; }
    void Update() override { ++_updates; }
    bool _pIsFinished() const override { return _work >= 0 && _updates >= _work; }

    int _work = -1;
    int _updates = 0;
};

// Jobs that never finish: the steady per-frame cost of updating running jobs.
void BM_UpdateRunningJobs(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<BenchJob>> jobs;
    JobManager manager;
    manager._pStallWarningUpdates(0);
    for (int i = 0; i < count; ++i)
    {
        jobs.push_back(std::make_unique<BenchJob>(-1));
        manager.RegisterJob(jobs.back().get(), true);
    }
    manager.UpdateJobs();
    for (auto _ : state)
        manager.UpdateJobs();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateRunningJobs)->Arg(16)->Arg(128)->Arg(1024);

// Register a chain in reverse order (the worst visiting order) and update until all have finished.
void BM_ChainStartUp(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<BenchJob>> jobs;
        JobManager manager;
        for (int i = 0; i < count; ++i)
            jobs.push_back(std::make_unique<BenchJob>(1));
        for (int i = count - 1; i >= 0; --i)
        {
            manager.RegisterJob(jobs[i].get(), true);
            if (i > 0)
                manager.AddDependency(jobs[i].get(), jobs[i - 1].get());
        }
        while (!manager._pHasAllJobsFinished())
            manager.UpdateJobs();
        benchmark::DoNotOptimize(manager._pHasAllJobsFinished());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ChainStartUp)->Arg(16)->Arg(64);
} // namespace

BENCHMARK_MAIN();
