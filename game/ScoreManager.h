#pragma once
// Counts the points of the current run and keeps the best score, saved under "BEST_SCORE" whenever a
// run ends above it.

#include "game/GlobalDefines.h"
#include "game/Singleton.h"

#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"

class GameManager;

class ScoreManager : public Singleton<ScoreManager>
{
    ORVEL_REFLECT(ScoreManager)
public:
    using eGameState = GameDefines::GlobalDefines::eGameState;

    /// Reads the best score (0 without a saved one) and shows it on the title screen when there is one.
    void LoadBestScore();
    /// Adds the amount to the current score and shows the total on the heads-up display.
    void AddScore(int amount);
    /// Saves the current score as the best when it beats it; otherwise writes nothing.
    void SaveScore();

    int _pBestScore() const { return _bestScore; }
    int _pCurrentScore() const { return _currentScore; }
    /// Sets the current score without refreshing any text.
    void _pCurrentScore(int score) { _currentScore = score; }

    // Engine hooks.
    /// Reads the best score and shows both scores; screens still being loaded show them once they are in.
    void OnCreated() override;
    void OnDestroyed() override;

private:
    /// Shows the best score on the title screen and the current one on the heads-up display.
    void ShowScores();

    int _bestScore = 0;
    int _currentScore = 0;
    Orvel::Ref<GameManager> _subscribedTo;
    Orvel::EventId _stateHandler = 0;
    Orvel::EventId _screensWait = 0;
};
