#pragma once
// The built-in spawn behaviours beside the base one, and the registrar that the sound facade calls when
// it initialises. The volume and pitch increments are not clamped here (the audio source clamps them).

#include "sound/SoundSpawnBehaviourBase.h"

namespace KorvaEngine
{
/// Restarts the group's voice in use, with a new clip chosen at random; takes a voice when none is in use.
class SoundSpawnBehaviourRetrigger : public SoundSpawnBehaviourBase
{
public:
    static constexpr std::string_view NAME = "SoundSpawnBehaviourRetrigger";
    std::string_view _pBehaviourName() const override { return NAME; }
    CREATION_BEHAVIOUR _pCreationBehaviour() const override
    {
        return CREATION_BEHAVIOUR::MODIFY_THEN_CREATE_IF_NONE_EXIST;
    }
    bool _pRetrigger() const override { return true; }
    static void Register();
};

/// Raises the volume of the group's voice in use by 0.1 instead of playing again.
class SoundSpawnBehaviourIncreaseExistingVolume : public SoundSpawnBehaviourBase
{
public:
    static constexpr std::string_view NAME = "SoundSpawnBehaviourIncreaseExistingVolume";
    static constexpr float STEP = 0.1f;
    std::string_view _pBehaviourName() const override { return NAME; }
    CREATION_BEHAVIOUR _pCreationBehaviour() const override
    {
        return CREATION_BEHAVIOUR::MODIFY_THEN_CREATE_IF_NONE_EXIST;
    }
    bool _pRetrigger() const override { return false; }
    void OnSoundContinue(Orvel::AudioSource& source) override;
    static void Register();
};

/// Raises the pitch of the group's voice in use by 0.1 instead of playing again.
class SoundSpawnBehaviourIncreasePitch : public SoundSpawnBehaviourBase
{
public:
    static constexpr std::string_view NAME = "SoundSpawnBehaviourIncreasePitch";
    static constexpr float STEP = 0.1f;
    std::string_view _pBehaviourName() const override { return NAME; }
    CREATION_BEHAVIOUR _pCreationBehaviour() const override
    {
        return CREATION_BEHAVIOUR::MODIFY_THEN_CREATE_IF_NONE_EXIST;
    }
    bool _pRetrigger() const override { return false; }
    void OnSoundContinue(Orvel::AudioSource& source) override;
    static void Register();
};

class SoundSpawnBehaviourRegistrar
{
public:
    /// Registers the four built-in behaviours: base, retrigger, increase volume, increase pitch.
    static void Register();
};
} // namespace KorvaEngine
