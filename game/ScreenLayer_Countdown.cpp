/*
 * Counts down while the layer is showing and ends the game at zero. OnShowScreen rearms the timer,
 * OnFrameStep lowers it, and Show touches the label only when the text changes.
 */
#include "game/ScreenLayer_Countdown.h"

#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"

#include <cmath>

ORVEL_REGISTER_TYPE(ScreenLayer_Countdown, ScreenBase)
{
    type.Field("_maxTime", &ScreenLayer_Countdown::_maxTime)
        .Field("_countdownText", &ScreenLayer_Countdown::_countdownText);
}

ScreenLayer_Countdown::ScreenLayer_Countdown()
{
    _instance = this;
    _isReadyToExitTransition = true;
}

void ScreenLayer_Countdown::Show(const std::string& text)
{
    if (text == _shownText)
        return;
    _shownText = text;
    if (Orvel::Text* label = _countdownText.Get())
        label->SetText(text);
}

void ScreenLayer_Countdown::OnShowScreen()
{
    ScreenBase::OnShowScreen();
    _timer = _maxTime;
    _ended = false;
    // Rounding up makes 4.2 seconds read "5", so "0" is never shown while time remains.
    Show(std::to_string(static_cast<int>(std::ceil(_timer))));
}

void ScreenLayer_Countdown::OnFrameStep()
{
    using eGameState = GameDefines::GlobalDefines::eGameState;
    ScreenBase::OnFrameStep();
    if (_ended || !_pIsShowing() || _pCurrentTweenType() == ScreenTweenType::TweenOut)
        return;
    _timer -= Orvel::Time::deltaTime();
    if (_timer > 0.0f)
    {
        Show(std::to_string(static_cast<int>(std::ceil(_timer))));
        return;
    }
    GameManager* game = GameManager::_pInstance();
    // Returning without setting _ended keeps the check alive on later frames, with the last text
    // still shown.
    if (!game || game->_pGameState() == eGameState::ZONE_COMPLETE)
        return;
    // Set before the state change so that GAMEOVER is requested once per showing.
    _ended = true;
    Show("");
    game->_pGameState(eGameState::GAMEOVER);
}
