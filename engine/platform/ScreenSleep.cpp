/*
 * Remembers the requested time-out and maps it onto SDL's on/off screen saver switch.
 */
#include "engine/platform/ScreenSleep.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <atomic>
#include <string>

namespace Orvel
{
namespace
{
std::atomic<int> s_timeout{ScreenSleep::SYSTEM_SETTING};
}

bool ScreenSleep::SetTimeout(int timeout)
{
    s_timeout = timeout;
    // The value is stored first because Apply reads it, and it stays recorded when this returns
    // false.
    if (Apply())
        return true;
    Log("[ScreenSleep] No window system: screen sleep time-out " + std::to_string(timeout) + " recorded");
    return false;
}

int ScreenSleep::Timeout()
{
    return s_timeout;
}

bool ScreenSleep::Apply()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    // There are only two outcomes: 30, for example, takes the else branch just as SYSTEM_SETTING
    // does.
    if (s_timeout == NEVER_SLEEP)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    return true;
}

bool ScreenSleep::IsScreenSaverDisabled()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_IsScreenSaverEnabled() == SDL_FALSE;
}

} // namespace Orvel
