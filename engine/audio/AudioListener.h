#pragma once
// The ears of the scene: the mixer hears positioned sounds from the world position and rotation of the
// most recently enabled listener. The global volume and pause belong to the running engine's audio
// system, whichever listener is enabled; set while no engine runs, they are handed to the next system.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

namespace Orvel
{
class AudioEngine;
class AudioSystem;

class AudioListener : public Component
{
    ORVEL_REFLECT(AudioListener)

public:
    AudioListener() = default;
    ~AudioListener() override;

    /// The global volume over every sound, 0..1 (clamped).
    static void SetVolume(float volume);
    static float Volume();
    /// Pausing holds every sound where it is until unpaused; playing flags do not change.
    static void SetPause(bool paused);
    static bool Pause();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class AudioSystem;
    /// Gives a new audio system the volume and pause set while none existed.
    static void ApplyPending(AudioEngine& engine);
    void Detach() { _system = nullptr; }

    AudioSystem* _system = nullptr;
};
} // namespace Orvel
