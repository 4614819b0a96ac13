/*
 * Listens for game state changes and answers them by switching the main screen or the layers on
 * the heads-up display. OnCreated caches the game manager and the display and subscribes,
 * OnGameStateChanged does the switching, and OnFrameStep refreshes the ball count and the ball to
 * follow from the roster. The hit, launch and collected counters live in the game manager: a
 * finished zone is added to the level totals here, and the game-over screen zeroes both sets.
 * OnDestroyed withdraws the callbacks.
 */
#include "game/UIManager.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/Ball.h"
#include "game/GameManager.h"
#include "game/ProgressManager.h"
#include "game/ScreenLayer_Countdown.h"
#include "game/ScreenLayer_GameOver.h"
#include "game/ScreenLayer_LevelComplete.h"
#include "game/ScreenLayer_Results.h"
#include "game/Screen_HUD.h"
#include "game/Screen_Title.h"
#include "startup/Facades.h"
#include "ui/screens/ScreenFacade.h"
#include "ui/screens/ScreenFlow.h"
#include "ui/screens/ScreenLoader.h"

ORVEL_REGISTER_TYPE(UIManager, Orvel::Behaviour)
{
    // Invoke in the GAMEOVER case names this method by text, so the registered name and the text
    // there must match.
    type.Method("ShowGameOverScreen", &UIManager::ShowGameOverScreen);
}

namespace
{
constexpr const char* LOG_TAG = "[UIManager] ";
}

void UIManager::Show(ScreenBase* screen)
{
    ScreenFacade* facade = Facades<ScreenFacade>::Instance();
    if (!facade || !screen)
    {
        Orvel::LogWarning(std::string(LOG_TAG) +
                          (facade ? "no such screen in the scene" : "no screen facade"));
        return;
    }
    const ScreenFlow* main = facade->_pMainScreenFlow();
    // While the flow is in transition its current screen does not count as settled, so the request
    // still goes to the facade.
    if (main && !main->_pIsTransitioning() && main->_pCurrentScreen() == screen)
        return;
    facade->ShowScreen(screen, true, true);
}

void UIManager::ShowTitle()
{
    Show(Screen_Title::_pInstance());
}

void UIManager::ShowHud()
{
    Show(Screen_HUD::_pInstance());
}

void UIManager::ShowResults()
{
    Show(ScreenLayer_Results::_pInstance());
}

void UIManager::RemoveAllLayers()
{
    if (Screen_HUD* hud = _screenHud.Get())
        hud->RemoveAllLayers();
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
    if (Screen_HUD* hud = _screenHud.Get())
        hud->AddLayer(ScreenLayer_GameOver::_pInstance());
}

Ball* UIManager::_pBallToFollow() const
{
    return _ballToFollow.Get();
}

void UIManager::OnCreated()
{
    _instance = this;
    _gameManager = GameManager::_pInstance();
    GameManager* game = _gameManager.Get();
    if (!game)
    {
        _screenHud = Screen_HUD::_pInstance();
        Orvel::LogWarning(std::string(LOG_TAG) +
                          "no game manager in the scene; the screens will not follow the game");
        return;
    }
    // With a loader pending the display may not exist yet, so it is looked up in the callback.
    // Until then _screenHud is empty and OnFrameStep returns early.
    if (ScreenLoader::_pIsAnyLoaderPending())
        _screensWait = ScreenLoader::CallWhenScreensLoaded(
            [this]
            {
                // Zero marks the wait as over, so OnDestroyed does not pass on the id of a
                // callback that has already run.
                _screensWait = 0;
                _screenHud = Screen_HUD::_pInstance();
            });
    else
    {
        _screenHud = Screen_HUD::_pInstance();
        ShowTitle();
    }
    _stateHandler = game->_gameStateChangedEvent.Add([this](eGameState previous, eGameState current)
                                                     { OnGameStateChanged(previous, current); });
}

void UIManager::OnDestroyed()
{
    // Both callbacks capture this, so they must be withdrawn before the object is gone.
    ScreenLoader::CancelWhenScreensLoaded(_screensWait);
    if (GameManager* game = _gameManager.Get())
        game->_gameStateChangedEvent.Remove(_stateHandler);
}

void UIManager::OnFrameStep()
{
    Screen_HUD* hud = _screenHud.Get();
    GameManager* game = _gameManager.Get();
    if (!hud || !game)
        return;
    const GameManager::Roster& balls = game->_pBalls();
    if (balls.empty())
        hud->ShowBallCount(false);
    // Chosen afresh each frame, so the result is null once every ball is launched. With three
    // balls of which only the first is LAUNCHED, the second is followed, and the count passed to
    // the label is still 3.
    _ballToFollow.Reset();
    for (const auto& ref : balls)
    {
        Ball* ball = ref.Get();
        if (ball && ball->_pBallState() != GameDefines::GlobalDefines::eBallState::LAUNCHED)
        {
            _ballToFollow = ball;
            break;
        }
    }
    hud->UpdateBallCountText(static_cast<int>(balls.size()));
}

void UIManager::OnGameStateChanged(eGameState, eGameState current)
{
    GameManager* game = _gameManager.Get();
    Screen_HUD* hud = _screenHud.Get();
    switch (current)
    {
    case eGameState::TITLE_SCREEN:
        ShowTitle();
        break;
    case eGameState::GAME_START:
        if (hud)
        {
            hud->PlayTutorial();
            if (ProgressManager* progress = hud->_pProgressManager())
                progress->UpdateLevelUI(0, 0);
        }
        break;
    case eGameState::PLAYING:
        _isShowingCountdown = false;
        RemoveAllLayers();
        ShowHud();
        break;
    case eGameState::GAMEOVER:
        RemoveAllLayers();
        // A game over that comes out of the countdown shows its layer at once; any other waits
        // GAMEOVER_DELAY. COUNTDOWN sets the flag and PLAYING clears it, so removing the layers
        // above does not change it.
        if (_isShowingCountdown)
            ShowGameOverScreen();
        else
            Invoke("ShowGameOverScreen", GAMEOVER_DELAY);
        break;
    case eGameState::ZONE_COMPLETE:
        RemoveAllLayers();
        if (hud)
            hud->AddLayer(ScreenLayer_LevelComplete::_pInstance());
        if (game)
        {
            // Added before zeroing: level hits of 5 and zone hits of 3 become 8 and 0. Zeroing the
            // zone's counters keeps the next zone from adding the same hits again.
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
        if (hud)
            hud->AddLayer(ScreenLayer_Countdown::_pInstance());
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
