#include "game/Screen_Title.h"

#include "game/GameManager.h"

#include "engine/input/Input.h"

ORVEL_REGISTER_PLAIN_TYPE(Screen_Title, Orvel::Behaviour);

void Screen_Title::OnFrameStep()
{
    using eGameState = GameDefines::GlobalDefines::eGameState;
    // The title is shown only in TITLE_SCREEN; until the screens hide it, the state stands for that.
    GameManager* game = GameManager::_pInstance();
    if (game && game->_pGameState() == eGameState::TITLE_SCREEN && Orvel::Input::PointerPressed())
        game->_pGameState(eGameState::GAME_START);
}
