/*
 * Hands this component's object to the sound facade once, in OnCreated. If no facade has begun
 * initialising by then, it logs a warning and does not retry.
 */
#include "sound/MakeAudioListenerFollowThisOnAwake.h"

#include "sound/SoundFacade.h"

#include "engine/core/Log.h"

namespace KorvaEngine
{
ORVEL_REGISTER_PLAIN_TYPE(MakeAudioListenerFollowThisOnAwake, Orvel::Behaviour);

void MakeAudioListenerFollowThisOnAwake::OnCreated()
{
    if (SoundFacade* facade = SoundFacade::_pInstance())
        facade->MakeAudioListenerTrackTransform(&gameObject());
    else
        Orvel::LogWarning(std::string(LOG_TAG) + "No sound facade; the listener does not follow '" + Name() +
                          "'");
}
} // namespace KorvaEngine
