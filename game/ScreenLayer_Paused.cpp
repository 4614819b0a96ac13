/*
 * Resumes the game from the button or the back key, both through the heads-up display's pause
 * toggle.
 */
#include "game/ScreenLayer_Paused.h"

#include "game/Screen_HUD.h"

ORVEL_REGISTER_TYPE(ScreenLayer_Paused, ScreenBase)
{
    type.Method("OnResumePressed", &ScreenLayer_Paused::OnResumePressed);
}

ScreenLayer_Paused::ScreenLayer_Paused()
{
    _instance = this;
    _isReadyToExitTransition = true;
}

void ScreenLayer_Paused::OnResumePressed()
{
    if (Screen_HUD* hud = Screen_HUD::_pInstance())
        hud->OnPausePressed();
}

void ScreenLayer_Paused::OnDeviceBackButtonPressed(bool& isHandled)
{
    Screen_HUD* hud = Screen_HUD::_pInstance();
    // OnPausePressed is a toggle: without the paused check, this key would pause a running game.
    if (isHandled || !hud || !hud->_pIsPaused())
        return;
    hud->OnPausePressed();
    isHandled = true;
}
