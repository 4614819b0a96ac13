#pragma once
// The sound card through SDL's audio subsystem: float stereo at the device's preferred rate. SDL's
// audio thread calls the renderer for every block; the renderer must outlive the device.

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Orvel
{
class AudioRenderer;

class SdlAudioDevice final : public AudioDevice
{
public:
    /// Opens the default output and starts mixing into it. None, with `error` filled, when SDL has no
    /// usable device (the caller decides what to report).
    static std::unique_ptr<SdlAudioDevice> Open(AudioRenderer& renderer, int preferredRate, int bufferFrames,
                                                std::string& error);
    /// Stops the device thread (waiting for a block in progress) and closes the device.
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool IsRealtime() const override { return true; }
    int SampleRate() const override { return _sampleRate; }
    const char* Name() const override { return _name.c_str(); }
    int BufferFrames() const { return _bufferFrames; }

private:
    SdlAudioDevice() = default;
    static void Callback(void* user, std::uint8_t* stream, int bytes);

    AudioRenderer* _renderer = nullptr;
    std::uint32_t _device = 0;
    int _sampleRate = 0;
    int _bufferFrames = 0;
    std::string _name;
};
} // namespace Orvel
