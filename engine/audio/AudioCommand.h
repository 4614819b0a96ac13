#pragma once
// One instruction from the main thread to the mixer: plain data, copied through the command queue.
// Voice commands name the voice by index and generation; the mixer ignores those for a generation
// that is no longer the voice's.

#include <cstdint>

namespace Orvel
{
class AudioClip;

/// What a voice mixes with, recomputed on the main thread whenever a setting or the listener changes.
struct AudioVoiceParams
{
    float gain = 1.0f;       // source volume x mute x distance attenuation
    float pan = 0.0f;        // -1 left .. 1 right, stereo pan and spatial direction combined
    float pitch = 1.0f;      // playback-rate factor
    std::int32_t group = -1; // mixer group slot, -1 for straight to the output
    bool loop = false;
};

struct AudioCommand
{
    enum class Type : std::uint8_t
    {
        StartVoice, // clip, frames = delay in output frames, value = start position in clip frames
        StopVoice,
        SetVoiceParams,
        PauseVoice,   // flag
        SeekVoice,    // value = position in clip frames
        SetGroupGain, // index = group slot, value = linear gain including the parent groups
        SetListenerGain,
        SetListenerPaused,
    };

    Type type = Type::StopVoice;
    bool flag = false;
    std::int32_t index = 0;
    std::uint32_t generation = 0;
    const AudioClip* clip = nullptr;
    std::int64_t frames = 0;
    double value = 0.0;
    AudioVoiceParams params;
};
} // namespace Orvel
