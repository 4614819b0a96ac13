#include "game/ScreenLayer_Countdown.h"

#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"

#include <cmath>

ORVEL_REGISTER_TYPE(ScreenLayer_Countdown, Orvel::Behaviour)
{
    type.Field("_maxTime", &ScreenLayer_Countdown::_maxTime).Field("_text", &ScreenLayer_Countdown::_text);
}

void ScreenLayer_Countdown::Show(const std::string& text)
{
    _shownText = text;
    if (Orvel::Text* label = _text.Get())
        label->SetText(text);
}

void ScreenLayer_Countdown::OnEnabled()
{
    _timer = _maxTime;
    _ended = false;
    Show(std::to_string(static_cast<int>(std::ceil(_timer))));
}

void ScreenLayer_Countdown::OnFrameStep()
{
    using eGameState = GameDefines::GlobalDefines::eGameState;
    if (_ended)
        return;
    _timer -= Orvel::Time::deltaTime();
    if (_timer > 0.0f)
    {
        Show(std::to_string(static_cast<int>(std::ceil(_timer))));
        return;
    }
    GameManager* game = GameManager::_pInstance();
    if (!game || game->_pGameState() == eGameState::ZONE_COMPLETE)
        return;
    _ended = true;
    Show("");
    game->_pGameState(eGameState::GAMEOVER);
}
