#pragma once
// Turns the game's sound effects into one-shot plays of their sound groups ("Pickup", "Shoot", "Break",
// "Fail", "LevelComplete" half a second late, "ExplosiveBall").

#include "game/GlobalDefines.h"
#include "game/Singleton.h"

#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"

#include <string_view>

class SoundManager : public Singleton<SoundManager>
{
    ORVEL_REFLECT(SoundManager)
public:
    using eSoundEffect = GameDefines::GlobalDefines::eSoundEffect;

    /// One entry of the effect table: the sound group and the delay in seconds before it starts.
    struct EffectEntry
    {
        eSoundEffect effect;
        std::string_view group;
        float delay;
    };

    /// Raised with (sound group, delay) for every effect played.
    Orvel::Event<std::string_view, float> _onSoundEffectPlayed;

    /// Plays the effect's group as a one-shot after its delay; a value not in the table does nothing.
    void PlaySoundEffect(eSoundEffect effect);
    /// The table entry of the effect, or null for a value not in the table.
    static const EffectEntry* FindEffect(eSoundEffect effect);
};
