/*
 * Fills the layer's two texts from the score manager at each showing and passes a retry press on
 * to the level manager. The constructor makes the newest layer the one `_pInstance` returns.
 */
#include "game/ScreenLayer_GameOver.h"

#include "engine/ui/Text.h"
#include "game/LevelManager.h"
#include "game/ScoreManager.h"

ORVEL_REGISTER_TYPE(ScreenLayer_GameOver, ScreenBase)
{
    type.Field("_scoreText", &ScreenLayer_GameOver::_scoreText)
        .Field("_bestText", &ScreenLayer_GameOver::_bestText)
        .Method("OnRetry", &ScreenLayer_GameOver::OnRetry);
}

ScreenLayer_GameOver::ScreenLayer_GameOver()
{
    _instance = this;
    _isReadyToExitTransition = true;
}

void ScreenLayer_GameOver::OnShowScreen()
{
    ScreenBase::OnShowScreen();
    ScoreManager* score = ScoreManager::_pInstance();
    // Without a score manager both texts keep whatever they showed before.
    if (!score)
        return;
    if (Orvel::Text* text = _scoreText.Get())
        text->SetText("SCORE: " + std::to_string(score->_pCurrentScore()));
    if (Orvel::Text* text = _bestText.Get())
        text->SetText("BEST: " + std::to_string(score->_pBestScore()));
}

void ScreenLayer_GameOver::OnRetry()
{
    if (LevelManager* levels = LevelManager::_pInstance())
        levels->Retry(true);
}
