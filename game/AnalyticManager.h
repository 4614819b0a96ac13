#pragma once
// Reports the game's progression through the analytics facade: "Game_Start" when the level is loaded
// and on a retry, "Level_Complete" for each finished zone and "Level_Failed" on game over, each with the
// parameter "Level" ("<virtual level>_<zone>"), and logs each report. Without a facade the reports are
// logged and dropped, with one warning.

#include "game/GlobalDefines.h"

#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"

#include <string>

class GameManager;
class LevelManager;

class AnalyticManager : public Orvel::Behaviour
{
    ORVEL_REFLECT(AnalyticManager)
public:
    static constexpr const char* DEBUG_LOG = "[AnalyticManager] ";
    static constexpr const char* GAME_START = "Game_Start";
    static constexpr const char* LEVEL_COMPLETE = "Level_Complete";
    static constexpr const char* LEVEL_FAILED = "Level_Failed";

    int _pCurrentZone() const { return _currentZone; }

    // Hooks, called by the engine only.
    /// Reads the zone and subscribes to the level manager and the game state (before the level loads).
    void OnCreated() override;
    void OnDestroyed() override;

private:
    using eGameState = GameDefines::GlobalDefines::eGameState;

    void OnLevelLoaded(int level);
    void OnZoneComplete();
    void OnGameStateChanged(eGameState current);
    /// Refreshes the zone from the level manager and returns the virtual level.
    int ReadProgress();
    void Report(const char* eventId, const std::string& level);

    std::int32_t _currentZone = 1;
    bool _warnedNoFacade = false;
    Orvel::Ref<GameManager> _gameManager;
    Orvel::Ref<LevelManager> _levelManager;
    Orvel::EventId _loadedHandler = 0;
    Orvel::EventId _levelCompleteHandler = 0;
    Orvel::EventId _zoneHandler = 0;
    Orvel::EventId _stateHandler = 0;
};
