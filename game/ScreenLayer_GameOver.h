#pragma once
// The game-over layer: shows the run's score and the best score, and rebuilds the level on retry.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "ui/screens/ScreenBase.h"

namespace Orvel
{
class Text;
}

class ScreenLayer_GameOver : public ScreenBase
{
    ORVEL_REFLECT(ScreenLayer_GameOver)

public:
    ScreenLayer_GameOver();
    static ScreenLayer_GameOver* _pInstance() { return _instance.Get(); }

    /// The retry button: the level manager rebuilds the level's zones with a new player ball.
    void OnRetry();

protected:
    /// "SCORE: " and "BEST: " texts from the score manager.
    void OnShowScreen() override;

private:
    static inline Orvel::Ref<ScreenLayer_GameOver> _instance;

    // Scene editor.
    Orvel::Ref<Orvel::Text> _scoreText;
    Orvel::Ref<Orvel::Text> _bestText;
};
