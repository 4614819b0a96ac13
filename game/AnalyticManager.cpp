/*
 * Turns level and game state events into analytics reports. OnCreated subscribes to both managers,
 * the handlers build a level and zone string, and Report logs it and passes it to the facade. The
 * zone is cached in _currentZone, which ReadProgress refreshes, so handlers that need the present
 * zone call it before they build the string.
 */
#include "game/AnalyticManager.h"

#include "game/GameManager.h"
#include "game/LevelManager.h"

#include "services/analytics/AnalyticsFacade.h"

#include "engine/core/Log.h"

ORVEL_REGISTER_PLAIN_TYPE(AnalyticManager, Orvel::Behaviour);

void AnalyticManager::OnCreated()
{
    LevelManager* levels = LevelManager::_pInstance();
    _levelManager = levels;
    if (levels)
    {
        _currentZone = levels->_pVirtualZone();
        _loadedHandler = levels->_onLevelLoaded.Add([this](int level) { OnLevelLoaded(level); });
        _levelCompleteHandler = levels->_onLevelComplete.Add([](int) {});
        _zoneHandler = levels->_onZoneComplete.Add([this] { OnZoneComplete(); });
    }
    GameManager* game = GameManager::_pInstance();
    _gameManager = game;
    if (game)
        _stateHandler = game->_gameStateChangedEvent.Add([this](eGameState, eGameState current)
                                                         { OnGameStateChanged(current); });
}

void AnalyticManager::OnDestroyed()
{
    // The handlers capture this, so they are removed before the component goes away; a manager
    // that is no longer there is skipped.
    if (LevelManager* levels = _levelManager.Get())
    {
        levels->_onLevelLoaded.Remove(_loadedHandler);
        levels->_onLevelComplete.Remove(_levelCompleteHandler);
        levels->_onZoneComplete.Remove(_zoneHandler);
    }
    if (GameManager* game = _gameManager.Get())
        game->_gameStateChangedEvent.Remove(_stateHandler);
}

int AnalyticManager::ReadProgress()
{
    // Without a level manager the level falls back to 1 and the cached zone stays unchanged.
    LevelManager* levels = _levelManager.Get();
    if (!levels)
        return 1;
    _currentZone = levels->_pVirtualZone();
    return levels->_pVirtualLevel();
}

void AnalyticManager::OnLevelLoaded(int level)
{
    // Uses the zone as last cached, with the level taken from the event: level 7 in zone 2 gives
    // "7_2".
    Report(GAME_START, std::to_string(level) + "_" + std::to_string(_currentZone));
}

void AnalyticManager::OnZoneComplete()
{
    const int level = ReadProgress();
    Report(LEVEL_COMPLETE, std::to_string(level) + "_" + std::to_string(_currentZone));
}

void AnalyticManager::OnGameStateChanged(eGameState current)
{
    if (current == eGameState::RETRY)
    {
        const int level = ReadProgress();
        // A retry is reported against zone 1 whatever _currentZone holds: level 7 gives "7_1".
        Report(GAME_START, std::to_string(level) + "_1");
    }
    else if (current == eGameState::GAMEOVER)
    {
        const int level = ReadProgress();
        Report(LEVEL_FAILED, std::to_string(level) + "_" + std::to_string(_currentZone));
    }
}

void AnalyticManager::Report(const char* eventId, const std::string& level)
{
    Orvel::Log(std::string(DEBUG_LOG) + "ANALYTICS DATA - " + eventId + ": " + level);
    auto* facade = KorvaEngine::Analytics::AnalyticsFacade::_pInstance();
    if (!facade)
    {
        if (!_warnedNoFacade)
            Orvel::LogWarning(std::string(DEBUG_LOG) + "There is no analytics facade; reports are not sent");
        // The flag stays set, so later reports without a facade return quietly after the log line.
        _warnedNoFacade = true;
        return;
    }
    facade->CustomEvent(eventId, {{"Level", level}});
}
