/*
 * Reports listeners to the audio system as they come and go, and forwards the global volume and
 * pause to its engine. While no system exists, both settings wait in file-level variables, which
 * the getters read back until ApplyPending hands them over.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace Orvel
{
namespace
{
float s_pendingVolume = 1.0f;
bool s_pendingPause = false;
} // namespace

ORVEL_REGISTER_PLAIN_TYPE(AudioListener, Component);

AudioListener::~AudioListener()
{
    // _system is null once OnDisabled has run or Detach was called, so a listener is not reported
    // as disabled twice.
    if (_system != nullptr)
        _system->ListenerDisabled(*this);
}

void AudioListener::SetVolume(float volume)
{
    if (AudioSystem* system = AudioSystem::Require())
        system->Audio().SetListenerVolume(volume);
    else if (std::isfinite(volume))
        s_pendingVolume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioListener::Volume()
{
    AudioSystem* system = AudioSystem::Current();
    return system != nullptr ? system->Audio().ListenerVolume() : s_pendingVolume;
}

void AudioListener::SetPause(bool paused)
{
    if (AudioSystem* system = AudioSystem::Require())
        system->Audio().SetListenerPaused(paused);
    else
        s_pendingPause = paused;
}

bool AudioListener::Pause()
{
    AudioSystem* system = AudioSystem::Current();
    return system != nullptr ? system->Audio().ListenerPaused() : s_pendingPause;
}

void AudioListener::ApplyPending(AudioEngine& engine)
{
    engine.SetListenerVolume(s_pendingVolume);
    engine.SetListenerPaused(s_pendingPause);
    // Back to the defaults, so these values reach one system only and do not leak into a later
    // one.
    s_pendingVolume = 1.0f;
    s_pendingPause = false;
}

void AudioListener::OnEnabled()
{
    _system = AudioSystem::Require();
    if (_system != nullptr)
        _system->ListenerEnabled(*this);
}

void AudioListener::OnDisabled()
{
    if (_system != nullptr)
        _system->ListenerDisabled(*this);
    _system = nullptr;
}
} // namespace Orvel
