#pragma once
// The output behind the audio engine: either a real device whose own thread pulls mixed blocks, or the
// headless device, where the main thread's frame step advances the mixer without producing sound.

namespace Orvel
{
class AudioDevice
{
public:
    virtual ~AudioDevice() = default;

    /// True when a device thread runs the mixer; false when the engine's Update does.
    virtual bool IsRealtime() const = 0;
    /// Output frames per second.
    virtual int SampleRate() const = 0;
    virtual const char* Name() const = 0;
};
} // namespace Orvel
