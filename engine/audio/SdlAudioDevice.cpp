/*
 * Opens an SDL output whose callback pulls blocks from the renderer. Open builds the object first,
 * because its address is the callback's user data, and unpauses the device last, once all fields
 * are filled. Each successful subsystem start is matched by one quit, either on Open's failure
 * path or in the destructor.
 */
#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/AudioRenderer.h"
#include "engine/audio/DriverOutputCapture.h"

#include <SDL.h>

namespace Orvel
{
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioRenderer& renderer, int preferredRate,
                                                     int bufferFrames, std::string& error)
{
    // Native drivers print their own errors while probing for a card; they end up in our one line.
    DriverOutputCapture driverOutput;
    // Finish restores stderr as well as returning the text, so the caller's own logging is visible
    // again.
    const auto withDriverOutput = [&driverOutput](std::string text)
    {
        const std::string said = DriverOutputCapture::Summary(driverOutput.Finish());
        if (!said.empty())
            text += "; the driver said: " + said;
        return text;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = withDriverOutput(SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    device->_renderer = &renderer;

    SDL_AudioSpec want{};
    want.freq = preferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // A size outside 1 to 8192 becomes 512, which also keeps the value within Uint16.
    want.samples = static_cast<Uint16>(bufferFrames > 0 && bufferFrames <= 8192 ? bufferFrames : 512);
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // Format and channel count stay ours (SDL converts); rate and block size follow the device.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (id == 0)
    {
        error = withDriverOutput(SDL_GetError());
        // _device is still 0 here, so the destructor will not quit the subsystem; it has to happen
        // now.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // On success the captured text is dropped and stderr is restored.
    driverOutput.Finish();
    device->_device = id;
    device->_sampleRate = have.freq;
    device->_bufferFrames = have.samples;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->_name = std::string("SDL ") + (driver != nullptr ? driver : "audio");
    // The device opens paused, so the renderer learns the real rate before the first callback can
    // run.
    renderer.SetOutputRate(have.freq);
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice()
{
    if (_device != 0)
    {
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Callback(void* user, std::uint8_t* stream, int bytes)
{
    auto* device = static_cast<SdlAudioDevice*>(user);
    // A stereo float frame takes 8 bytes, so a block of 4096 bytes is 512 frames.
    device->_renderer->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}
} // namespace Orvel
