/*
 * Carries the pause and mute switches through to the engine's time scale, volume and preferences,
 * and compares floats and vectors within a tolerance.
 */
#include "game/GlobalDefines.h"

#include "sound/SoundFacade.h"

#include "engine/audio/AudioListener.h"
#include "engine/platform/Prefs.h"
#include "engine/time/Time.h"

#include <cmath>

namespace GameDefines
{

void GlobalDefines::_pIsPaused(bool paused)
{
    isPaused = paused;
    Orvel::Time::SetTimeScale(paused ? 0.0f : 1.0f);
}

void GlobalDefines::_pIsMute(bool mute)
{
    _isMute = mute;
    Orvel::AudioListener::SetVolume(mute ? 0.0f : 1.0f);
    Orvel::Prefs::SetInt(SOUND_PREF_KEY, mute ? 0 : 1);
    // The facade may be absent; flag, volume and preference are set either way.
    if (KorvaEngine::SoundFacade* facade = KorvaEngine::SoundFacade::_pInstance())
        facade->_pMusicMuted(mute);
}

bool GlobalDefines::IsApproximately(float a, float b, float tolerance)
{
    // Strict comparison: a tolerance of 0 rejects even equal values, and NaN gives false.
    return std::fabs(a - b) < tolerance;
}

bool GlobalDefines::IsApproximately(const glm::vec3& a, const glm::vec3& b, float tolerance)
{
    return IsApproximately(a.x, b.x, tolerance) && IsApproximately(a.y, b.y, tolerance) &&
           IsApproximately(a.z, b.z, tolerance);
}

} // namespace GameDefines
