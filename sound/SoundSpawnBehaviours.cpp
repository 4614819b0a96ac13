/*
 * Registers the built-in behaviours and raises the volume or pitch of a voice in use. Lookups by
 * name find a behaviour only after its Register has run.
 */
#include "sound/SoundSpawnBehaviours.h"

#include "engine/audio/AudioSource.h"

namespace KorvaEngine
{
void SoundSpawnBehaviourRetrigger::Register()
{
    // The base class is named because this class's own Register() hides the overload that takes a
    // behaviour.
    SoundSpawnBehaviourBase::Register(std::make_shared<SoundSpawnBehaviourRetrigger>());
}

void SoundSpawnBehaviourIncreaseExistingVolume::OnSoundContinue(Orvel::AudioSource& source)
{
    // Steps add up: from 0.5, two such requests give 0.6 and then 0.7.
    source.SetVolume(source.Volume() + STEP);
}

void SoundSpawnBehaviourIncreaseExistingVolume::Register()
{
    SoundSpawnBehaviourBase::Register(std::make_shared<SoundSpawnBehaviourIncreaseExistingVolume>());
}

void SoundSpawnBehaviourIncreasePitch::OnSoundContinue(Orvel::AudioSource& source)
{
    source.SetPitch(source.Pitch() + STEP);
}

void SoundSpawnBehaviourIncreasePitch::Register()
{
    SoundSpawnBehaviourBase::Register(std::make_shared<SoundSpawnBehaviourIncreasePitch>());
}

void SoundSpawnBehaviourRegistrar::Register()
{
    SoundSpawnBehaviourBase::Register();
    SoundSpawnBehaviourRetrigger::Register();
    SoundSpawnBehaviourIncreaseExistingVolume::Register();
    SoundSpawnBehaviourIncreasePitch::Register();
}
} // namespace KorvaEngine
