#pragma once
// The audio engine: owns the output device, the mixer thread's renderer, a fixed set of voices, the
// mixers and the listener. Everything here is called on the main thread; it talks to the mixing thread
// only through the lock-free command queue and the renderer's published voice states. Emitters and
// mixers made from an engine must not outlive it.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioCommand.h"
#include "engine/audio/AudioRenderer.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvel
{
class AudioDevice;
class AudioEmitter;
class AudioMixer;
class AudioMixerGroup;

class AudioEngine
{
public:
    static constexpr std::string_view LOG_TAG = "[AudioEngine] ";

    struct Settings
    {
        bool openDevice = true;     // false: the headless device, without trying SDL
        int sampleRate = 48000;     // the headless rate, and the rate asked of a device
        int bufferFrames = 512;     // block size asked of a device, and the headless step's block
        int voiceCount = 128;       // sounds that can play at once
        int groupCount = 256;       // mixer groups across all mixers
        int commandCapacity = 4096; // main-to-mixer commands in flight
    };

    explicit AudioEngine(const Settings& settings);
    AudioEngine() : AudioEngine(Settings{}) {}
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    /* Device and clock */

    /// True when no device thread mixes: Update advances the voices instead.
    bool IsHeadless() const;
    int SampleRate() const;
    const char* DeviceName() const;
    /// Once per frame with the unscaled frame time: advances a headless mixer, retires finished voices,
    /// refreshes positioned voices against the listener and resends anything a full queue refused.
    void Update(float unscaledDeltaTime);
    /// Headless only: mixes `frames` stereo frames into `stereo` instead of advancing silently. False,
    /// with an error line, when a device thread owns the mixer.
    bool RenderOffline(float* stereo, int frames);

    /* Clips */

    /// Loads a WAV or Ogg file resampled to the output rate. None, with an error line, on failure.
    AudioClipPtr LoadClip(const std::string& path) const;

    /* Mixers */

    /// A new mixer with its master group. None, with an error line, when the name is taken or no group
    /// slot is left.
    AudioMixer* CreateMixer(std::string name);
    AudioMixer* FindMixer(std::string_view name) const;
    /// A group by "Mixer/Group", or by bare group name in the first mixer that has it. None when absent.
    AudioMixerGroup* FindGroup(std::string_view path) const;
    /// Groups that can still be made, across all mixers.
    int GroupSlotsLeft() const { return _settings.groupCount - _groupSlotsUsed; }

    /* Listener */

    /// Global volume over everything, 0..1 (clamped).
    void SetListenerVolume(float volume);
    float ListenerVolume() const { return _listenerVolume; }
    /// Pausing holds every voice where it is (playing flags unchanged) until unpaused.
    void SetListenerPaused(bool paused);
    bool ListenerPaused() const { return _listenerPaused; }
    void SetListenerTransform(const glm::vec3& position, const glm::quat& rotation);
    const glm::vec3& ListenerPosition() const { return _listenerPosition; }
    const glm::quat& ListenerRotation() const { return _listenerRotation; }

    /* Statistics */

    int VoiceCount() const { return static_cast<int>(_slots.size()); }
    /// Voices taken by a play that has not been retired yet.
    int VoicesInUse() const { return VoiceCount() - static_cast<int>(_freeSlots.size()); }
    /// Commands refused by a full queue (realtime only; each is retried or its play fails).
    std::uint64_t RefusedCommands() const { return _refusedCommands; }

private:
    friend class AudioEmitter;
    friend class AudioMixer;

    struct VoiceHandle
    {
        int index = -1;
        std::uint32_t generation = 0;
    };
    struct VoiceSlot
    {
        enum class State
        {
            Free,
            Playing,
            Stopping,
        };
        State state = State::Free;
        std::uint32_t generation = 0;
        AudioClipPtr clip;
        AudioEmitter* owner = nullptr;
        bool stopQueued = false;
        std::uint64_t stopSequence = 0;
        // Position the main thread last set, valid until the mixer has applied that command.
        double knownPosition = 0.0;
        std::uint64_t knownSequence = 0;
    };

    /* Used by AudioEmitter */
    VoiceHandle StartVoice(AudioEmitter& owner, const AudioClipPtr& clip, const AudioVoiceParams& params,
                           double delaySeconds, double startSeconds);
    void StopVoice(VoiceHandle handle);
    bool SendVoiceParams(VoiceHandle handle, const AudioVoiceParams& params);
    bool PauseVoice(VoiceHandle handle, bool paused);
    bool SeekVoice(VoiceHandle handle, double seconds);
    bool VoiceActive(VoiceHandle handle) const;
    /// Seconds into the voice's clip; 0 for a voice that is not active.
    double VoiceTime(VoiceHandle handle) const;

    /* Used by AudioMixer */
    int AllocateGroupSlot();
    void SendGroupGain(int slot, float gain);

    VoiceSlot* Slot(VoiceHandle handle);
    const VoiceSlot* Slot(VoiceHandle handle) const;
    /// Queues a command; in headless mode a full queue is drained first so nothing is refused.
    bool Push(const AudioCommand& command);
    bool PushStop(VoiceSlot& slot, int index);
    void ResendRefused();
    void RetireVoices();
    void Release(VoiceSlot& slot, int index);

    Settings _settings;
    std::unique_ptr<AudioRenderer> _renderer;
    std::unique_ptr<AudioDevice> _device;
    std::vector<VoiceSlot> _slots;
    std::vector<int> _freeSlots;
    std::vector<std::unique_ptr<AudioMixer>> _mixers;
    std::vector<float> _groupGains;
    int _groupSlotsUsed = 0;

    float _listenerVolume = 1.0f;
    bool _listenerPaused = false;
    glm::vec3 _listenerPosition{0.0f};
    glm::quat _listenerRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _listenerMoved = false;

    std::uint64_t _pushedCommands = 0;
    std::uint64_t _refusedCommands = 0;
    bool _refusing = false;
    bool _groupsDirty = false;
    bool _listenerDirty = false;
    double _frameCarry = 0.0;
};
} // namespace Orvel
