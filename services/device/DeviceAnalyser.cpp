/*
 * Scores each hardware figure by straight-line interpolation in the Android table and averages the
 * three results. One helper serves all columns because the column is passed as a pointer to
 * member.
 */
#include "services/device/DeviceAnalyser.h"

#include "engine/platform/DeviceInfo.h"

namespace
{
using Column = int DeviceAnalyser::Benchmark::*;

// The score of x along one column of the table, in double precision.
double Score(int x, Column column)
{
    const auto& rows = DeviceAnalyser::ANDROID_BENCHMARKS;
    if (x <= 0)
        return 0.0;
    const double value = x;
    const DeviceAnalyser::Benchmark& first = rows.front();
    // One core against a first row of 2 cores and 250 points scores 1 / 2 * 250 = 125.
    if (value <= first.*column)
        return value / first.*column * first._benchmarkScore;
    for (std::size_t i = 1; i < rows.size(); ++i)
    {
        const DeviceAnalyser::Benchmark& low = rows[i - 1];
        const DeviceAnalyser::Benchmark& high = rows[i];
        if (value <= high.*column)
        {
            // Six cores lie between the rows for 4 and 8, so t is 0.5 and the score 750. The value
            // is already known to exceed the low row, which keeps the divisor above zero.
            const double t = (value - low.*column) / (high.*column - low.*column);
            return low._benchmarkScore + t * (high._benchmarkScore - low._benchmarkScore);
        }
    }
    const DeviceAnalyser::Benchmark& last = rows.back();
    // Scores have no upper limit: 16 cores give 16 / 8 * 1000 = 2000.
    return value / last.*column * last._benchmarkScore;
}
} // namespace

void DeviceAnalyser::CalculateScores()
{
    CalculateScores(ReadFigures());
}

void DeviceAnalyser::CalculateScores(const Figures& figures)
{
    const double processor = Score(figures.processorCount, &Benchmark::_numProcessors);
    const double ram = Score(figures.systemMemoryMB, &Benchmark::_systemMemory);
    const double graphics = Score(figures.graphicsMemoryMB, &Benchmark::_graphicsMemory);
    _processorScore = static_cast<float>(processor);
    _ramScore = static_cast<float>(ram);
    _graphicsRamScore = static_cast<float>(graphics);
    // An unknown figure still counts as a third of the mean: 500, 500 and 0 give about 333.
    _overallScore = static_cast<float>((processor + ram + graphics) / 3.0);
}

DeviceAnalyser::Figures DeviceAnalyser::ReadFigures()
{
    const Orvel::DeviceInfo::System system = Orvel::DeviceInfo::GetSystem();
    const Orvel::DeviceInfo::Graphics graphics = Orvel::DeviceInfo::GetGraphics();
    return {system.processorCount, system.systemMemoryMB, graphics.known ? graphics.memoryMB : 0};
}
