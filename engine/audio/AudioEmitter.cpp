/*
 * Keeps one sound's settings on the main thread and turns them into voice parameters for the
 * engine. A play takes a voice and remembers the parameters it sent; later setters recompute them
 * and send a command only when the result differs. Position and listener changes are gathered
 * instead and handled once per frame in RefreshVoice, which the engine calls for playing voices.
 * That call also repeats whatever a full queue turned away, so the stored settings, not the queue,
 * are the authority.
 */
#include "engine/audio/AudioEmitter.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Log.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Orvel
{
namespace
{
// Compared with the last sent values rather than the last computed ones, so slow drift still adds
// up until it crosses this step and gets sent.
constexpr float CHANGE_EPSILON = 1e-4f;

// Needed before std::clamp and std::max, since every comparison with NaN is false and NaN could
// pass straight through them.
float Clean(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

bool Differs(const AudioVoiceParams& a, const AudioVoiceParams& b)
{
    return std::abs(a.gain - b.gain) > CHANGE_EPSILON || std::abs(a.pan - b.pan) > CHANGE_EPSILON ||
           a.pitch != b.pitch || a.group != b.group || a.loop != b.loop;
}
} // namespace

// The engine's slot holds a raw pointer to this emitter and calls RefreshVoice through it;
// stopping clears that pointer before the memory goes.
AudioEmitter::~AudioEmitter()
{
    Stop();
}

void AudioEmitter::Bind(AudioEngine* engine)
{
    if (engine == _engine)
        return;
    // Must run while _engine still names the old engine, because the voice handle has meaning only
    // there.
    Stop();
    _engine = engine;
}

/* Playback */

bool AudioEmitter::Play()
{
    return Start(0.0);
}

bool AudioEmitter::PlayDelayed(float delay)
{
    return Start(std::max(Clean(delay, 0.0f), 0.0f));
}

// Stopping first makes a replay take a fresh voice and clears the paused flag. The early failures
// below keep _nextStart, so a time set beforehand still applies once a clip or engine is there.
bool AudioEmitter::Start(double delaySeconds)
{
    Stop();
    if (_engine == nullptr)
    {
        LogWarning(std::string(LOG_TAG) + "Play without an audio engine; nothing plays");
        return false;
    }
    if (!_clip)
    {
        LogWarning(std::string(LOG_TAG) + "Play without a clip; nothing plays");
        return false;
    }
    // Stored as the baseline that Changed compares against, so it has to be exactly what the voice
    // starts with.
    _sent = CurrentParams();
    _voice = _engine->StartVoice(*this, _clip, _sent, delaySeconds, _nextStart);
    // The stored start time serves a single play; the next one begins at 0 unless SetTime is
    // called again.
    _nextStart = 0.0f;
    _dirty = false;
    _moved = false;
    return _voice.index >= 0;
}

// Safe to call repeatedly: the engine ignores an empty or outdated handle. Resetting the handle
// makes Active false at once.
void AudioEmitter::Stop()
{
    if (_engine != nullptr)
        _engine->StopVoice(_voice);
    _voice = {};
    _paused = false;
}

void AudioEmitter::Pause()
{
    if (_paused || !Active())
        return;
    _paused = true;
    // The flag changes even when the queue refuses the command; _dirty makes RefreshVoice send the
    // pause state again.
    if (!_engine->PauseVoice(_voice, true))
        _dirty = true;
}

void AudioEmitter::UnPause()
{
    // _paused is set only on an active voice and Stop clears it before any rebind, so _engine
    // can't be null past this check.
    if (!_paused)
        return;
    _paused = false;
    if (!_engine->PauseVoice(_voice, false))
        _dirty = true;
}

bool AudioEmitter::Active() const
{
    // Asks the engine each time, because a clip can end on the mixing side without the emitter
    // being told.
    return _engine != nullptr && _engine->VoiceActive(_voice);
}

bool AudioEmitter::IsPlaying() const
{
    return !_paused && Active();
}

bool AudioEmitter::IsPaused() const
{
    return _paused && Active();
}

float AudioEmitter::Time() const
{
    if (Active())
        return static_cast<float>(_engine->VoiceTime(_voice));
    return _nextStart;
}

void AudioEmitter::SetTime(float seconds)
{
    // Without a clip the length is 0, so the stored time becomes 0.
    const float length = _clip ? static_cast<float>(_clip->Length()) : 0.0f;
    seconds = std::clamp(Clean(seconds, 0.0f), 0.0f, length);
    if (Active())
    {
        // Unlike settings and pauses, a refused seek is not repeated later.
        if (!_engine->SeekVoice(_voice, seconds))
            LogWarning(std::string(LOG_TAG) + "The mixer is busy; the seek is dropped");
        return;
    }
    _nextStart = seconds;
}

/* Settings */

void AudioEmitter::SetLoop(bool loop)
{
    _loop = loop;
    Changed();
}

void AudioEmitter::SetVolume(float volume)
{
    // A non-finite volume keeps the current one; 1.7 becomes 1. The other numeric setters follow
    // the same pattern.
    _volume = std::clamp(Clean(volume, _volume), 0.0f, 1.0f);
    Changed();
}

void AudioEmitter::SetPitch(float pitch)
{
    _pitch = std::clamp(Clean(pitch, _pitch), 0.0f, MAX_PITCH);
    Changed();
}

void AudioEmitter::SetPan(float pan)
{
    _pan = std::clamp(Clean(pan, _pan), -1.0f, 1.0f);
    Changed();
}

void AudioEmitter::SetSpatialBlend(float blend)
{
    _spatialBlend = std::clamp(Clean(blend, _spatialBlend), 0.0f, 1.0f);
    Changed();
}

void AudioEmitter::SetMute(bool mute)
{
    _mute = mute;
    Changed();
}

void AudioEmitter::SetOutputGroup(AudioMixerGroup* group)
{
    _group = group;
    Changed();
}

// A position with any non-finite part is ignored whole. Nothing is sent here: several moves in one
// frame cost at most one command, and a flat sound needs none.
void AudioEmitter::SetPosition(const glm::vec3& position)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return;
    _position = position;
    _moved = _spatialBlend > 0.0f;
}

void AudioEmitter::SetRolloffMode(AudioRolloffMode mode)
{
    _rolloffMode = mode;
    Changed();
}

void AudioEmitter::SetDistances(float minDistance, float maxDistance)
{
    // The minimum is settled first because it is the floor for the maximum: distances 10 and 3 are
    // stored as 10 and 10.
    _minDistance = std::max(Clean(minDistance, _minDistance), 0.0f);
    _maxDistance = std::max(Clean(maxDistance, _maxDistance), _minDistance);
    Changed();
}

AudioVoiceParams AudioEmitter::CurrentParams() const
{
    AudioVoiceParams p;
    // Muting sends gain 0 and leaves the voice running, so unmuting picks the sound up further
    // along.
    p.gain = _mute ? 0.0f : _volume;
    p.pan = _pan;
    p.pitch = _pitch;
    p.group = _group != nullptr ? _group->Slot() : -1;
    p.loop = _loop;
    if (_spatialBlend > 0.0f && _engine != nullptr)
    {
        const glm::vec3 offset = _position - _engine->ListenerPosition();
        const float distance = glm::length(offset);
        const float attenuation = DistanceAttenuation(_rolloffMode, distance, _minDistance, _maxDistance);
        // Blends between no attenuation and full attenuation. With attenuation 0.2 and blend 0.5
        // the factor is 1 + (0.2 - 1) * 0.5 = 0.6.
        p.gain *= 1.0f + (attenuation - 1.0f) * _spatialBlend;
        float side = 0.0f;
        // Avoids dividing by a near-zero distance; a source on top of the listener stays centred.
        // Otherwise side is the cosine between the direction to the source and the listener's
        // local +X axis: 1 along it, -1 opposite.
        if (distance > 1e-4f)
            side = glm::dot(offset / distance, _engine->ListenerRotation() * glm::vec3(1.0f, 0.0f, 0.0f));
        p.pan = std::clamp(_pan * (1.0f - _spatialBlend) + side * _spatialBlend, -1.0f, 1.0f);
    }
    return p;
}

// Without an active voice nothing is sent, since Start reads all settings afresh.
void AudioEmitter::Changed()
{
    if (!Active())
        return;
    const AudioVoiceParams params = CurrentParams();
    if (!Differs(params, _sent))
        return;
    // Recorded before sending; if the push fails, _dirty rather than a later comparison brings the
    // retry.
    _sent = params;
    if (!_engine->SendVoiceParams(_voice, params))
        _dirty = true;
}

// A retry takes the whole frame's turn. It reads the current position too, and a pending _moved
// stays set for the next call, where Differs drops it if nothing changed.
void AudioEmitter::RefreshVoice(bool listenerMoved)
{
    if (_dirty)
    {
        // A full queue refused the last change or pause: send the whole state again.
        _sent = CurrentParams();
        // The pause is tried only after the parameters got through; if either is refused, both are
        // sent again next frame.
        _dirty = !(_engine->SendVoiceParams(_voice, _sent) && _engine->PauseVoice(_voice, _paused));
        return;
    }
    if ((listenerMoved && _spatialBlend > 0.0f) || _moved)
    {
        _moved = false;
        Changed();
    }
}
} // namespace Orvel
