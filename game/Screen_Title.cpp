#include "game/Screen_Title.h"

#include "game/GameManager.h"

#include "engine/input/Input.h"
#include "engine/ui/Text.h"

ORVEL_REGISTER_TYPE(Screen_Title, ScreenBase)
{
    type.Field("_bestScoreText", &Screen_Title::_bestScoreText);
}

// Registered as soon as it exists: the screen's object may stay inactive until it is first shown.
Screen_Title::Screen_Title()
{
    _instance = this;
}

void Screen_Title::OnCreated()
{
    ScreenBase::OnCreated();
    _instance = this;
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
    ScreenBase::OnFrameStep();
    // The title runs this only while it is up (also while it tweens out after the start): the state
    // check keeps a second press from starting the game again.
    GameManager* game = GameManager::_pInstance();
    if (game && game->_pGameState() == eGameState::TITLE_SCREEN &&
        (Orvel::Input::PointerPressed() || Orvel::Input::ButtonPressed("A")))
        game->_pGameState(eGameState::GAME_START);
}
