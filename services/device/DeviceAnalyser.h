#pragma once
// Rates the machine against a small table of reference devices: a score for the processor core count,
// the system memory and the graphics memory, each interpolated along its column of the table (in
// proportion below the first row and above the last), and their mean. A figure the platform does not
// know (0 or below) scores 0. All scores are 0 until CalculateScores runs.

#include <array>

class DeviceAnalyser
{
public:
    /// One reference device: the score it earns and its figures (cores, megabytes, megabytes).
    struct Benchmark
    {
        int _benchmarkScore = 0;
        int _numProcessors = 0;
        int _systemMemory = 0;
        int _graphicsMemory = 0;
    };

    /// The figures a score is calculated from; unknown ones are 0 or below.
    struct Figures
    {
        int processorCount = 0;
        int systemMemoryMB = 0;
        int graphicsMemoryMB = 0;
    };

    /// Reference rows for another platform; the scoring does not read them.
    static constexpr std::array<Benchmark, 2> IOS_BENCHMARKS = {{{250, 1, 500, 128}, {1000, 2, 1000, 250}}};
    /// The rows the scoring reads, ascending in every column.
    static constexpr std::array<Benchmark, 3> ANDROID_BENCHMARKS = {
        {{250, 2, 500, 128}, {500, 4, 2000, 512}, {1000, 8, 3000, 1024}}};

    /// Reads the figures from the engine's device information and sets all four scores (again on each call).
    void CalculateScores();
    /// Sets all four scores from these figures.
    void CalculateScores(const Figures& figures);
    /// The figures the engine's device information reports now.
    static Figures ReadFigures();

    float _pOverallScore() const { return _overallScore; }
    float _pProcessorScore() const { return _processorScore; }
    float _pRAMScore() const { return _ramScore; }
    float _pGraphicsRAMScore() const { return _graphicsRamScore; }

private:
    float _overallScore = 0.0f;
    float _processorScore = 0.0f;
    float _ramScore = 0.0f;
    float _graphicsRamScore = 0.0f;
};
