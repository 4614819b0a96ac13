#pragma once
// Counts frames over a fixed period of real time and gives the rate as frames per nominal period.

namespace KorvaEngine
{

class FrameRateTracker
{
public:
    static constexpr float MEASURE_PERIOD_DEFAULT = 0.5f;

    FrameRateTracker() : FrameRateTracker(MEASURE_PERIOD_DEFAULT) {}
    /// A period of 0 or less (or not a number) uses MEASURE_PERIOD_DEFAULT.
    explicit FrameRateTracker(float measurePeriod);

    void Reset();
    /// Once per frame.
    void Update();
    float _pCurrentFps() const { return _currentFps; }
    float _pMeasurePeriod() const { return _measurePeriod; }

private:
    float _measurePeriod;
    int _frameCounter = 0;
    double _nextMeasureTime = 0.0;
    float _currentFps = 0.0f;
};

} // namespace KorvaEngine
