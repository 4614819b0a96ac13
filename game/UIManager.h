#pragma once
// The glue between the game state and the game's screens: it shows the title and the results, and adds and
// removes the heads-up display's layers (countdown, game over, zone complete) as the state changes. Until
// the framework's screen manager takes over, screens and layers are scene objects that it activates and
// deactivates; the heads-up display itself stays active (its progress bar follows the level throughout).

#include "engine/reflect/TypeRegistry.h"
#include "game/GlobalDefines.h"

class GameManager;

class UIManager : public Orvel::Behaviour
{
    ORVEL_REFLECT(UIManager)

public:
    using eGameState = GameDefines::GlobalDefines::eGameState;
    static constexpr float GAMEOVER_DELAY = 0.75f;

    /// The live UI manager, or null.
    static UIManager* _pInstance() { return _instance.Get(); }

    void ShowTitle();
    void ShowHud();
    void ShowResults();
    /// Removes the countdown, game-over and zone-complete layers.
    void RemoveAllLayers();
    /// Clears the game manager's six counters and adds the game-over layer.
    void ShowGameOverScreen();
    bool _pIsShowingCountdown() const { return _isShowingCountdown; }

    // Hooks, called by the engine only.
    /// Finds the game manager, shows the title and adds the state handler.
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnGameStateChanged(eGameState previous, eGameState current);
    static void Activate(const Orvel::Ref<Orvel::GameObject>& object, bool active);

    // Scene editor.
    Orvel::Ref<Orvel::GameObject> _titleScreen;
    Orvel::Ref<Orvel::GameObject> _resultsScreen;
    Orvel::Ref<Orvel::GameObject> _countdownLayer;
    Orvel::Ref<Orvel::GameObject> _gameOverLayer;
    Orvel::Ref<Orvel::GameObject> _zoneCompleteLayer;

    Orvel::Ref<GameManager> _gameManager;
    Orvel::EventId _stateHandler = 0;
    bool _isShowingCountdown = false;
    static inline Orvel::Ref<UIManager> _instance;
};
