#pragma once
// A sound source without a scene: a clip with its playback settings, played on one of the engine's
// voices. Settings apply at once to a sound that is playing. Main thread only; the engine must outlive it
// (or the emitter must be unbound first).

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioRolloff.h"

#include <glm/vec3.hpp>

#include <string_view>

namespace Orvel
{
class AudioMixerGroup;

class AudioEmitter
{
public:
    static constexpr std::string_view LOG_TAG = "[AudioEmitter] ";
    static constexpr float MAX_PITCH = 3.0f;

    /// An emitter bound to no engine: it keeps its settings, and Play fails until it is bound.
    AudioEmitter() = default;
    explicit AudioEmitter(AudioEngine& engine) : _engine(&engine) {}
    /// Stops the sound.
    ~AudioEmitter();
    AudioEmitter(const AudioEmitter&) = delete;
    AudioEmitter& operator=(const AudioEmitter&) = delete;

    /// Moves the emitter to another engine (or to none), stopping its sound first.
    void Bind(AudioEngine* engine);
    AudioEngine* Engine() const { return _engine; }

    /* Playback */

    /// Plays the clip from the start (or from a time set while stopped), restarting a sound that plays.
    /// False, with a warning, when there is no clip, no engine or no free voice.
    bool Play();
    /// As Play, with the sound starting `delay` seconds of audio time later; it counts as playing
    /// meanwhile.
    bool PlayDelayed(float delay);
    void Stop();
    /// Holds the sound where it is; IsPlaying is false until UnPause.
    void Pause();
    void UnPause();
    /// True from Play until the clip ends (never, while looping) or Stop; false while paused.
    bool IsPlaying() const;
    bool IsPaused() const;
    /// Seconds into the playing clip; while stopped, where the next Play starts.
    float Time() const;
    /// Moves the playing sound (or the next Play) to `seconds`, clamped to the clip.
    void SetTime(float seconds);

    /* Settings */

    /// The clip for the next Play; a sound already playing keeps its clip until it is played again.
    void SetClip(AudioClipPtr clip) { _clip = std::move(clip); }
    const AudioClipPtr& Clip() const { return _clip; }
    void SetLoop(bool loop);
    bool Loop() const { return _loop; }
    /// 0..1 (clamped).
    void SetVolume(float volume);
    float Volume() const { return _volume; }
    /// Playback-rate factor, 0..MAX_PITCH (clamped); 2 plays an octave up in half the time.
    void SetPitch(float pitch);
    float Pitch() const { return _pitch; }
    /// Stereo pan, -1 left .. 1 right (clamped).
    void SetPan(float pan);
    float Pan() const { return _pan; }
    /// 0 plays flat, 1 fully positioned against the listener (clamped).
    void SetSpatialBlend(float blend);
    float SpatialBlend() const { return _spatialBlend; }
    void SetMute(bool mute);
    bool Mute() const { return _mute; }
    /// The mixer group the sound goes through; none for straight to the output.
    void SetOutputGroup(AudioMixerGroup* group);
    AudioMixerGroup* OutputGroup() const { return _group; }
    void SetPosition(const glm::vec3& position);
    const glm::vec3& Position() const { return _position; }
    void SetRolloffMode(AudioRolloffMode mode);
    AudioRolloffMode RolloffMode() const { return _rolloffMode; }
    /// Distances of the roll-off: full level up to `min`, attenuation stops at `max` (max >= min >= 0).
    void SetDistances(float minDistance, float maxDistance);
    float MinDistance() const { return _minDistance; }
    float MaxDistance() const { return _maxDistance; }

    // Kept for the settings records that carry them; the mixer has no doppler, spread or reverb.
    float dopplerLevel = 0.0f;
    float spread = 0.0f;
    float reverbZoneMix = 1.0f;

    /// What the voice is mixed with now, from the settings and the listener.
    AudioVoiceParams CurrentParams() const;

private:
    friend class AudioEngine;
    bool Start(double delaySeconds);
    bool Active() const;
    void Changed();
    /// Called by the engine each frame while this emitter's sound plays.
    void RefreshVoice(bool listenerMoved);

    AudioEngine* _engine = nullptr;
    AudioEngine::VoiceHandle _voice;
    AudioClipPtr _clip;
    AudioMixerGroup* _group = nullptr;
    glm::vec3 _position{0.0f};
    float _volume = 1.0f;
    float _pitch = 1.0f;
    float _pan = 0.0f;
    float _spatialBlend = 0.0f;
    float _minDistance = 1.0f;
    float _maxDistance = 500.0f;
    float _nextStart = 0.0f;
    AudioRolloffMode _rolloffMode = AudioRolloffMode::Logarithmic;
    bool _loop = false;
    bool _mute = false;
    bool _paused = false;
    bool _dirty = false;
    bool _moved = false;
    AudioVoiceParams _sent;
};
} // namespace Orvel
