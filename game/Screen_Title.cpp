#include "game/Screen_Title.h"

#include "game/GameManager.h"

#include "engine/input/Input.h"
#include "engine/ui/Text.h"

ORVEL_REGISTER_TYPE(Screen_Title, Orvel::Behaviour)
{
    type.Field("_bestScoreText", &Screen_Title::_bestScoreText);
}

void Screen_Title::UpdateBestScoreText(int score)
{
    if (Orvel::Text* text = _bestScoreText.Get())
        text->SetText(std::to_string(score));
}

std::string Screen_Title::BestScoreText() const
{
    const Orvel::Text* text = _bestScoreText.Get();
    return text ? std::string(text->GetText()) : std::string();
}

void Screen_Title::OnFrameStep()
{
    using eGameState = GameDefines::GlobalDefines::eGameState;
    // The title is shown only in TITLE_SCREEN; until the screens hide it, the state stands for that.
    GameManager* game = GameManager::_pInstance();
    if (game && game->_pGameState() == eGameState::TITLE_SCREEN && Orvel::Input::PointerPressed())
        game->_pGameState(eGameState::GAME_START);
}
