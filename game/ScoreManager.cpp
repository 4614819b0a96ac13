/*
 * Keeps the running score and the best score and pushes both to the screens. Creation loads the
 * best score, paints what is already there and subscribes to game state changes; a run that ends
 * in GAMEOVER or LEVEL_COMPLETE then triggers SaveScore. Both callbacks capture this object, so
 * OnDestroyed has to withdraw them.
 */
#include "game/ScoreManager.h"

#include "game/GameManager.h"
#include "game/LoadSaveManager.h"
#include "game/Screen_HUD.h"
#include "game/Screen_Title.h"
#include "ui/screens/ScreenLoader.h"

ORVEL_REGISTER_PLAIN_TYPE(ScoreManager, Orvel::Behaviour);

namespace
{
using GD = GameDefines::GlobalDefines;
}

void ScoreManager::OnCreated()
{
    LoadBestScore();
    // Adding nothing leaves the score as it is but refreshes the heads-up display.
    AddScore(0);
    if (ScreenLoader::_pIsAnyLoaderPending())
        _screensWait = ScreenLoader::CallWhenScreensLoaded(
            [this]
            {
                // The wait is over once this runs, so the id is cleared and OnDestroyed won't
                // cancel a used one.
                _screensWait = 0;
                ShowScores();
            });
    GameManager* game = GameManager::_pInstance();
    _subscribedTo = game;
    if (game)
        _stateHandler = game->_gameStateChangedEvent.Add(
            [this](eGameState, eGameState current)
            {
                if (current == eGameState::GAMEOVER || current == eGameState::LEVEL_COMPLETE)
                    SaveScore();
            });
}

void ScoreManager::OnDestroyed()
{
    ScreenLoader::CancelWhenScreensLoaded(_screensWait);
    if (GameManager* game = _subscribedTo.Get())
        game->_gameStateChangedEvent.Remove(_stateHandler);
}

void ScoreManager::LoadBestScore()
{
    _bestScore = LoadSaveManager::Load(GD::SAVE_BEST_SCORE, 0, 0);
    if (Screen_Title* title = Screen_Title::_pInstance())
        title->UpdateBestScoreText(_bestScore);
}

void ScoreManager::AddScore(int amount)
{
    _currentScore += amount;
    if (Screen_HUD* hud = Screen_HUD::_pInstance())
        hud->UpdateScoreText(_currentScore);
}

void ScoreManager::ShowScores()
{
    if (Screen_Title* title = Screen_Title::_pInstance())
        title->UpdateBestScoreText(_bestScore);
    if (Screen_HUD* hud = Screen_HUD::_pInstance())
        hud->UpdateScoreText(_currentScore);
}

void ScoreManager::SaveScore()
{
    // An equal score writes nothing: with a best of 120, a run of 120 is skipped and 121 is saved.
    if (_currentScore <= _bestScore)
        return;
    _bestScore = _currentScore;
    LoadSaveManager::Save(GD::SAVE_BEST_SCORE, _bestScore);
}
