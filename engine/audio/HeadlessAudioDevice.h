#pragma once
// The device of runs without sound hardware (tests, headless play): it plays nothing, and the engine
// advances every voice by the main thread's unscaled frame time, so voices still start and finish.

#include "engine/audio/AudioDevice.h"

namespace Orvel
{
class HeadlessAudioDevice final : public AudioDevice
{
public:
    explicit HeadlessAudioDevice(int sampleRate) : _sampleRate(sampleRate) {}

    bool IsRealtime() const override { return false; }
    int SampleRate() const override { return _sampleRate; }
    const char* Name() const override { return "headless"; }

private:
    int _sampleRate = 48000;
};
} // namespace Orvel
