#pragma once
// The mixing side of the audio engine: a fixed set of voices summed in float into a stereo buffer. It
// runs on the device's audio thread (or on the main thread when there is no device), takes its orders
// only from the command queue and publishes each voice's position and end through atomics. Rendering
// takes no lock and allocates nothing; everything is sized at construction.

#include "engine/audio/AudioCommand.h"
#include "engine/audio/SpscQueue.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Orvel
{
class AudioRenderer
{
public:
    AudioRenderer(int voiceCount, int groupCount, std::size_t commandCapacity);
    AudioRenderer(const AudioRenderer&) = delete;
    AudioRenderer& operator=(const AudioRenderer&) = delete;

    /* Main thread */

    /// The producer end of the command queue; the main thread is its only writer.
    SpscQueue<AudioCommand>& Commands() { return _commands; }
    /// Must be set before the mixing thread starts.
    void SetOutputRate(int rate) { _outputRate = rate > 0 ? rate : 1; }

    /* Mixing thread */

    /// Applies queued commands, then mixes `frames` stereo frames into `stereo` (overwritten), or only
    /// advances every voice by that many frames when `stereo` is null.
    void Render(float* stereo, int frames);
    /// Applies queued commands without mixing.
    void ProcessCommands();

    /* Any thread */

    int OutputRate() const { return _outputRate; }
    int VoiceCount() const { return _voiceCount; }
    int GroupCount() const { return _groupCount; }
    /// Number of commands applied so far.
    std::uint64_t ProcessedCommands() const { return _processed.load(std::memory_order_acquire); }
    /// Generation of the last play of this voice that reached its clip's end (0 when none did).
    std::uint32_t EndedGeneration(int voice) const;
    /// Position of the voice in its clip, in clip frames, as of the last mixed block.
    double VoicePosition(int voice) const;

private:
    struct Voice
    {
        const AudioClip* clip = nullptr;
        std::uint32_t generation = 0;
        bool active = false;
        bool paused = false;
        bool fresh = true;
        double position = 0.0;
        std::int64_t delay = 0;
        AudioVoiceParams params;
        float gainLeft = 0.0f;
        float gainRight = 0.0f;
    };
    struct VoiceStatus
    {
        std::atomic<std::uint32_t> ended{0};
        std::atomic<double> position{0.0};
    };

    void Apply(const AudioCommand& command);
    Voice* Target(const AudioCommand& command);
    void MixVoice(int index, float* stereo, int frames);
    void End(int index);

    SpscQueue<AudioCommand> _commands;
    int _voiceCount = 0;
    int _groupCount = 0;
    int _outputRate = 48000;
    std::unique_ptr<Voice[]> _voices;
    std::unique_ptr<VoiceStatus[]> _status;
    std::unique_ptr<float[]> _groupGains;
    float _listenerGain = 1.0f;
    bool _listenerPaused = false;
    std::uint64_t _appliedCount = 0;
    std::atomic<std::uint64_t> _processed{0};
};
} // namespace Orvel
