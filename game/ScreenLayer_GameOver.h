#pragma once
// The game-over layer: shows the run's score and the best score, and rebuilds the level on retry.

#include "engine/reflect/TypeRegistry.h"

namespace Orvel
{
class Text;
}

class ScreenLayer_GameOver : public Orvel::Behaviour
{
    ORVEL_REFLECT(ScreenLayer_GameOver)

public:
    /// The retry button: the level manager rebuilds the level's zones with a new player ball.
    void OnRetry();

    // Hooks, called by the engine only.
    /// The layer is shown: "SCORE: " and "BEST: " texts from the score manager.
    void OnEnabled() override;

private:
    // Scene editor.
    Orvel::Ref<Orvel::Text> _scoreText;
    Orvel::Ref<Orvel::Text> _bestText;
};
