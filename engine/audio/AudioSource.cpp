/*
 * Ties the lifetime and enabled state of a component to an AudioEmitter. The constructor binds the
 * emitter to the engine's audio and puts the component on the system's list, from which the system
 * calls SyncPosition before each audio update. Whichever side goes first cuts the link: the
 * destructor unregisters the source, while Detach clears _system so that the destructor has
 * nothing left to call.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Orvel
{
// Properties go through the setters, so a value written by reflection reaches the emitter just as
// one set from code does. playOnEnable is a plain field, read when OnEnabled runs.
ORVEL_REGISTER_TYPE(AudioSource, Component)
{
    using S = AudioSource;
    type.Field("playOnEnable", &S::playOnEnable)
        .Property<AudioClipPtr>(
            "clip", [](const S& s) { return s.Clip(); },
            [](S& s, AudioClipPtr v) { s.SetClip(std::move(v)); })
        .Property<AudioMixerGroup*>(
            "output", [](const S& s) { return s.OutputGroup(); },
            [](S& s, AudioMixerGroup* v) { s.SetOutputGroup(v); })
        .Property<bool>(
            "loop", [](const S& s) { return s.Loop(); }, [](S& s, bool v) { s.SetLoop(v); })
        .Property<bool>(
            "mute", [](const S& s) { return s.Mute(); }, [](S& s, bool v) { s.SetMute(v); })
        .Property<float>(
            "volume", [](const S& s) { return s.Volume(); }, [](S& s, float v) { s.SetVolume(v); })
        .Property<float>(
            "pitch", [](const S& s) { return s.Pitch(); }, [](S& s, float v) { s.SetPitch(v); })
        .Property<float>(
            "pan", [](const S& s) { return s.Pan(); }, [](S& s, float v) { s.SetPan(v); })
        .Property<float>(
            "spatialBlend", [](const S& s) { return s.SpatialBlend(); },
            [](S& s, float v) { s.SetSpatialBlend(v); })
        .Property<AudioRolloffMode>(
            "rolloff", [](const S& s) { return s.RolloffMode(); },
            [](S& s, AudioRolloffMode v) { s.SetRolloffMode(v); })
        .Property<float>(
            "minDistance", [](const S& s) { return s.MinDistance(); },
            [](S& s, float v) { s.SetMinDistance(v); })
        .Property<float>(
            "maxDistance", [](const S& s) { return s.MaxDistance(); },
            [](S& s, float v) { s.SetMaxDistance(v); })
        .Property<float>(
            "dopplerLevel", [](const S& s) { return s.DopplerLevel(); },
            [](S& s, float v) { s.SetDopplerLevel(v); })
        .Property<float>(
            "spread", [](const S& s) { return s.Spread(); }, [](S& s, float v) { s.SetSpread(v); })
        .Property<float>(
            "reverbZoneMix", [](const S& s) { return s.ReverbZoneMix(); },
            [](S& s, float v) { s.SetReverbZoneMix(v); })
        .Method("Stop", &S::Stop)
        .Method("Pause", &S::Pause)
        .Method("UnPause", &S::UnPause);
    // Play returns a bool, so it gets a hand-written entry that drops the result.
    type.Info().methods.push_back({"Play", [](void* instance) { static_cast<S*>(instance)->Play(); }});
}

// With no engine running, _system stays null and the emitter is left unbound, so the source just
// holds its settings.
AudioSource::AudioSource()
{
    _system = AudioSystem::Require();
    if (_system != nullptr)
    {
        _emitter.Bind(&_system->Audio());
        _system->Register(*this);
    }
}

AudioSource::~AudioSource()
{
    _emitter.Bind(nullptr);
    if (_system != nullptr)
        _system->Unregister(*this);
}

bool AudioSource::Play()
{
    if (!IsActiveAndEnabled())
    {
        LogWarning(std::string(LOG_TAG) + "Cannot play a disabled audio source on '" + Name() + "'");
        return false;
    }
    return _emitter.Play();
}

bool AudioSource::PlayDelayed(float delay)
{
    if (!IsActiveAndEnabled())
    {
        LogWarning(std::string(LOG_TAG) + "Cannot play a disabled audio source on '" + Name() + "'");
        return false;
    }
    return _emitter.PlayDelayed(delay);
}

void AudioSource::OnEnabled()
{
    // The position goes in before Play, so the sound starts where the object is now and not where
    // it last was.
    _emitter.SetPosition(transform().Position());
    if (playOnEnable && Clip())
        _emitter.Play();
}

void AudioSource::OnDisabled()
{
    _emitter.Stop();
}

void AudioSource::SyncPosition()
{
    // IsPlaying is false while paused, so paused sounds are asked for separately; otherwise they
    // would resume from an old position.
    if (_emitter.SpatialBlend() > 0.0f && IsActiveAndEnabled() &&
        (_emitter.IsPlaying() || _emitter.IsPaused()))
        _emitter.SetPosition(transform().Position());
}

// Runs while ~AudioSystem walks its source list, so it must not call Unregister, which would
// change that list during the loop.
void AudioSource::Detach()
{
    _emitter.Bind(nullptr);
    _system = nullptr;
}
} // namespace Orvel
