#pragma once
// A sound on a game object: an AudioEmitter that plays through the running engine's audio system and,
// when spatial, sounds from its object's world position. Disabling the component (or deactivating its
// object) stops the sound; enabling it plays the clip when playOnEnable is set.

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioFieldCodecs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace Orvel
{
class AudioSystem;

class AudioSource : public Component
{
    ORVEL_REFLECT(AudioSource)

public:
    static constexpr std::string_view LOG_TAG = "[AudioSource] ";

    AudioSource();
    ~AudioSource() override;

    /* Playback */

    /// Plays the clip from the start, restarting it when it plays. False, with a warning, when the
    /// component is not active and enabled, has no clip, or no voice is free.
    bool Play();
    /// As Play, starting `delay` seconds of real time later.
    bool PlayDelayed(float delay);
    void Stop() { _emitter.Stop(); }
    void Pause() { _emitter.Pause(); }
    void UnPause() { _emitter.UnPause(); }
    /// True from Play until the clip ends or Stop; false while paused.
    bool IsPlaying() const { return _emitter.IsPlaying(); }
    bool IsPaused() const { return _emitter.IsPaused(); }
    /// Seconds into the clip.
    float Time() const { return _emitter.Time(); }
    void SetTime(float seconds) { _emitter.SetTime(seconds); }

    /* Settings (see AudioEmitter for ranges) */

    void SetClip(AudioClipPtr clip) { _emitter.SetClip(std::move(clip)); }
    const AudioClipPtr& Clip() const { return _emitter.Clip(); }
    void SetLoop(bool loop) { _emitter.SetLoop(loop); }
    bool Loop() const { return _emitter.Loop(); }
    void SetVolume(float volume) { _emitter.SetVolume(volume); }
    float Volume() const { return _emitter.Volume(); }
    void SetPitch(float pitch) { _emitter.SetPitch(pitch); }
    float Pitch() const { return _emitter.Pitch(); }
    void SetPan(float pan) { _emitter.SetPan(pan); }
    float Pan() const { return _emitter.Pan(); }
    void SetSpatialBlend(float blend) { _emitter.SetSpatialBlend(blend); }
    float SpatialBlend() const { return _emitter.SpatialBlend(); }
    void SetMute(bool mute) { _emitter.SetMute(mute); }
    bool Mute() const { return _emitter.Mute(); }
    void SetOutputGroup(AudioMixerGroup* group) { _emitter.SetOutputGroup(group); }
    AudioMixerGroup* OutputGroup() const { return _emitter.OutputGroup(); }
    void SetRolloffMode(AudioRolloffMode mode) { _emitter.SetRolloffMode(mode); }
    AudioRolloffMode RolloffMode() const { return _emitter.RolloffMode(); }
    void SetMinDistance(float distance) { _emitter.SetDistances(distance, _emitter.MaxDistance()); }
    float MinDistance() const { return _emitter.MinDistance(); }
    void SetMaxDistance(float distance) { _emitter.SetDistances(_emitter.MinDistance(), distance); }
    float MaxDistance() const { return _emitter.MaxDistance(); }
    void SetDopplerLevel(float level) { _emitter.dopplerLevel = level; }
    float DopplerLevel() const { return _emitter.dopplerLevel; }
    void SetSpread(float spread) { _emitter.spread = spread; }
    float Spread() const { return _emitter.spread; }
    void SetReverbZoneMix(float mix) { _emitter.reverbZoneMix = mix; }
    float ReverbZoneMix() const { return _emitter.reverbZoneMix; }

    bool playOnEnable = true;

    AudioEmitter& Emitter() { return _emitter; }

    /* Hooks */

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class AudioSystem;
    /// Called by the system before each mix: a positioned sound follows its object.
    void SyncPosition();
    /// Called when the system goes away before the component.
    void Detach();

    AudioEmitter _emitter;
    AudioSystem* _system = nullptr;
};
} // namespace Orvel
