/*
 * On first activation, asks the sound facade to fade in the configured music group.
 */
#include "game/GameMusic.h"

#include "sound/SoundFacade.h"

#include "engine/core/Log.h"

ORVEL_REGISTER_TYPE(GameMusic, Orvel::Behaviour)
{
    type.Field("_musicGroup", &GameMusic::_musicGroup).Field("_crossFadeTime", &GameMusic::_crossFadeTime);
}

void GameMusic::OnFirstActive()
{
    // The facade has to exist by now, since a failed start is not tried again here.
    KorvaEngine::SoundFacade* facade = KorvaEngine::SoundFacade::_pInstance();
    if (!facade)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "There is no sound facade; '" + _musicGroup +
                          "' is not played");
        return;
    }
    facade->PlayMusic(_musicGroup, _crossFadeTime);
}
