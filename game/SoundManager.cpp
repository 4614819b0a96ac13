/*
 * Looks an effect up in a fixed table and plays its sound group through the sound facade. The
 * facade is fetched on each call, so effects are heard as soon as one exists.
 */
#include "game/SoundManager.h"

#include "sound/SoundFacade.h"

#include "engine/core/Log.h"

#include <array>

namespace
{
using eSoundEffect = GameDefines::GlobalDefines::eSoundEffect;

// Keep the size equal to the number of rows: a larger one would add zero-filled rows with an empty
// group name.
constexpr std::array<SoundManager::EffectEntry, 6> kEffects{{
    {eSoundEffect::PICKUP, "Pickup", 0.0f},
    {eSoundEffect::SHOOT, "Shoot", 0.0f},
    {eSoundEffect::BREAK, "Break", 0.0f},
    {eSoundEffect::FAIL, "Fail", 0.0f},
    {eSoundEffect::LEVEL_COMPLETE, "LevelComplete", 0.5f},
    {eSoundEffect::EXPLOSIVE_BALL, "ExplosiveBall", 0.0f},
}};
} // namespace

ORVEL_REGISTER_PLAIN_TYPE(SoundManager, Orvel::Behaviour);

const SoundManager::EffectEntry* SoundManager::FindEffect(eSoundEffect effect)
{
    for (const auto& entry : kEffects)
        if (entry.effect == effect)
            return &entry;
    return nullptr;
}

void SoundManager::PlaySoundEffect(eSoundEffect effect)
{
    const EffectEntry* entry = FindEffect(effect);
    if (!entry)
        return;
    KorvaEngine::SoundFacade* facade = KorvaEngine::SoundFacade::_pInstance();
    if (!facade)
    {
        if (!_warnedNoFacade)
            Orvel::LogWarning(std::string(LOG_TAG) +
                              "There is no sound facade; the game's effects are silent");
        // Not cleared again in this class, so each manager warns once at most.
        _warnedNoFacade = true;
        return;
    }
    facade->PlayOneShotSFX(entry->group, entry->delay, nullptr, std::nullopt, SPAWN_BEHAVIOUR);
}
