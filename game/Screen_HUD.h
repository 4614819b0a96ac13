#pragma once
// The heads-up display shown while playing. Here: the ball-count label's opacity, which the game
// manager fades out during the aiming pause and back in after it; the score text; the zone-complete and
// level-complete feedback objects (hidden at creation); the tutorial; and the progress bar on it.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string>

namespace Orvel
{
class Animation;
class Text;
} // namespace Orvel
class ProgressManager;

class Screen_HUD : public Orvel::Behaviour
{
    ORVEL_REFLECT(Screen_HUD)
public:
    /// The heads-up display registered when it was created, or null.
    static Screen_HUD* _pInstance() { return _instance.Get(); }

    /// Sets the opacity (0..1) of the ball-count text.
    void SetBallCountTextAlpha(float alpha) { _ballCountTextAlpha = alpha; }
    float BallCountTextAlpha() const { return _ballCountTextAlpha; }

    /// Shows the score in decimal.
    void UpdateScoreText(int score);
    /// The score text shown, or empty without a score text.
    std::string ScoreText() const;
    /// Deactivates the tutorial animation's object.
    void RemoveTutorial();

    ProgressManager* _pProgressManager() const;
    Orvel::GameObject* _pLevelComplete() const { return _levelComplete.Get(); }
    Orvel::GameObject* _pZoneComplete() const { return _zoneComplete.Get(); }
    void _pFirstUpdate(bool firstUpdate) { _firstUpdate = firstUpdate; }

    void OnCreated() override;

private:
    static inline Orvel::Ref<Screen_HUD> _instance;
    float _ballCountTextAlpha = 1.0f;
    Orvel::Ref<Orvel::Text> _scoreText;
    Orvel::Ref<Orvel::GameObject> _levelComplete;
    Orvel::Ref<Orvel::GameObject> _zoneComplete;
    Orvel::Ref<Orvel::Animation> _tutorialAnimation;
    Orvel::Ref<ProgressManager> _progressManager;
    bool _firstUpdate = true;
};
