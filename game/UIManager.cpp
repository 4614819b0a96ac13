#include "game/UIManager.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/GameManager.h"

ORVEL_REGISTER_TYPE(UIManager, Orvel::Behaviour)
{
    type.Field("_titleScreen", &UIManager::_titleScreen)
        .Field("_resultsScreen", &UIManager::_resultsScreen)
        .Field("_countdownLayer", &UIManager::_countdownLayer)
        .Field("_gameOverLayer", &UIManager::_gameOverLayer)
        .Field("_zoneCompleteLayer", &UIManager::_zoneCompleteLayer)
        .Method("ShowGameOverScreen", &UIManager::ShowGameOverScreen);
}

void UIManager::Activate(const Orvel::Ref<Orvel::GameObject>& object, bool active)
{
    if (Orvel::GameObject* o = object.Get())
        o->SetActive(active);
}

void UIManager::ShowTitle()
{
    Activate(_resultsScreen, false);
    Activate(_titleScreen, true);
}

void UIManager::ShowHud()
{
    Activate(_titleScreen, false);
    Activate(_resultsScreen, false);
}

void UIManager::ShowResults()
{
    Activate(_titleScreen, false);
    Activate(_resultsScreen, true);
}

void UIManager::RemoveAllLayers()
{
    Activate(_countdownLayer, false);
    Activate(_gameOverLayer, false);
    Activate(_zoneCompleteLayer, false);
}

void UIManager::ShowGameOverScreen()
{
    if (GameManager* game = _gameManager.Get())
    {
        game->_hitsPerZone(0);
        game->_launchesPerZone(0);
        game->_collectedPerZone(0);
        game->_hitsPerLevel(0);
        game->_launchesPerLevel(0);
        game->_collectedPerLevel(0);
    }
    Activate(_gameOverLayer, true);
}

void UIManager::OnCreated()
{
    _instance = this;
    _gameManager = GameManager::_pInstance();
    GameManager* game = _gameManager.Get();
    if (!game)
    {
        Orvel::LogWarning("[UIManager] no game manager in the scene; the screens will not follow the game");
        return;
    }
    RemoveAllLayers();
    ShowTitle();
    _stateHandler = game->_gameStateChangedEvent.Add(
        [this](eGameState previous, eGameState current) { OnGameStateChanged(previous, current); });
}

void UIManager::OnDestroyed()
{
    if (GameManager* game = _gameManager.Get())
        game->_gameStateChangedEvent.Remove(_stateHandler);
}

void UIManager::OnGameStateChanged(eGameState, eGameState current)
{
    GameManager* game = _gameManager.Get();
    switch (current)
    {
    case eGameState::TITLE_SCREEN:
        ShowTitle();
        break;
    case eGameState::PLAYING:
        _isShowingCountdown = false;
        RemoveAllLayers();
        ShowHud();
        break;
    case eGameState::GAMEOVER:
        RemoveAllLayers();
        if (_isShowingCountdown)
            ShowGameOverScreen();
        else
            Invoke("ShowGameOverScreen", GAMEOVER_DELAY);
        break;
    case eGameState::ZONE_COMPLETE:
        RemoveAllLayers();
        Activate(_zoneCompleteLayer, true);
        if (game)
        {
            game->_hitsPerLevel(game->_hitsPerLevel() + game->_hitsPerZone());
            game->_launchesPerLevel(game->_launchesPerLevel() + game->_launchesPerZone());
            game->_collectedPerLevel(game->_collectedPerLevel() + game->_collectedPerZone());
            game->_hitsPerZone(0);
            game->_launchesPerZone(0);
            game->_collectedPerZone(0);
        }
        break;
    case eGameState::COUNTDOWN:
        _isShowingCountdown = true;
        Activate(_countdownLayer, true);
        break;
    case eGameState::RETRY:
        RemoveAllLayers();
        break;
    case eGameState::LEVEL_COMPLETE:
        RemoveAllLayers();
        ShowResults();
        Orvel::Physics::SetAutoSimulation(false);
        break;
    default:
        break;
    }
}
