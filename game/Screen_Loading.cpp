/*
 * Registers the screen type and makes the newest instance the reachable one.
 */
#include "game/Screen_Loading.h"

ORVEL_REGISTER_TYPE(Screen_Loading, ScreenBase) {}

Screen_Loading::Screen_Loading()
{
    _instance = this;
}
