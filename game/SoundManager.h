#pragma once
// Turns the game's sound effects into one-shot plays of their sound groups through the sound facade
// ("Pickup", "Shoot", "Break", "Fail", "LevelComplete" half a second late, "ExplosiveBall").

#include "game/GlobalDefines.h"
#include "game/Singleton.h"

#include "engine/reflect/TypeRegistry.h"

#include <string_view>

class SoundManager : public Singleton<SoundManager>
{
    ORVEL_REFLECT(SoundManager)
public:
    static constexpr const char* LOG_TAG = "[SoundManager] ";
    /// The spawn behaviour every effect is played with.
    static constexpr std::string_view SPAWN_BEHAVIOUR = "SoundSpawnBehaviourBase";
    using eSoundEffect = GameDefines::GlobalDefines::eSoundEffect;

    /// One entry of the effect table: the sound group and the delay in seconds before it starts.
    struct EffectEntry
    {
        eSoundEffect effect;
        std::string_view group;
        float delay;
    };

    /// Plays the effect's group as a one-shot after its delay, with no completion action and no tag; a
    /// value not in the table does nothing. Without a sound facade nothing is heard (one warning).
    void PlaySoundEffect(eSoundEffect effect);
    /// The table entry of the effect, or null for a value not in the table.
    static const EffectEntry* FindEffect(eSoundEffect effect);

private:
    bool _warnedNoFacade = false;
};
