#pragma once
// The glue between the game state and the game's screens: it shows the title, the heads-up display and
// the results through the screen facade, adds and removes the heads-up display's layers (countdown,
// game over, zone complete) as the state changes, and keeps the ball-count label in step with the roster.

#include "engine/reflect/TypeRegistry.h"
#include "game/GlobalDefines.h"

class Ball;
class GameManager;
class ScreenBase;
class Screen_HUD;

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
    /// Removes every layer of the heads-up display.
    void RemoveAllLayers();
    /// Clears the game manager's six counters and adds the game-over layer.
    void ShowGameOverScreen();
    bool _pIsShowingCountdown() const { return _isShowingCountdown; }
    /// The first roster ball not yet launched (as of the last frame), or null.
    Ball* _pBallToFollow() const;

    // Hooks, called by the engine only.
    /// Finds the game manager, shows the title and adds the state handler. The heads-up display is taken
    /// once the screens are in: at once, or when the scene's screen loader has made them (which then
    /// shows the title itself).
    void OnCreated() override;
    /// Keeps the ball-count label in step with the roster.
    void OnFrameStep() override;
    void OnDestroyed() override;

private:
    void OnGameStateChanged(eGameState previous, eGameState current);
    /// Shows a screen in the facade's main flow (clearing its history); nothing when it is already the
    /// settled current screen, so the heads-up display does not tween out and in at every landing.
    static void Show(ScreenBase* screen);

    Orvel::Ref<GameManager> _gameManager;
    Orvel::Ref<Screen_HUD> _screenHud;
    Orvel::Ref<Ball> _ballToFollow;
    Orvel::EventId _stateHandler = 0;
    Orvel::EventId _screensWait = 0;
    bool _isShowingCountdown = false;
    static inline Orvel::Ref<UIManager> _instance;
};
