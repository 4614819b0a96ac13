#pragma once
// The heads-up display shown while playing, and the host of the play layers (countdown, game over, zone
// complete, paused): the score, the ball-count label that follows the player ball on screen, the
// zone-complete and level-complete feedback objects (hidden at creation; the progress bar on this
// object shows them), the tutorial and the pause button.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "ui/screens/ScreenBase.h"

#include <string>

namespace Orvel
{
class Animation;
class Image;
class Text;
class UIRect;
} // namespace Orvel
class ProgressManager;

class Screen_HUD : public ScreenBase
{
    ORVEL_REFLECT(Screen_HUD)

public:
    Screen_HUD();

    /// The heads-up display created last, or null.
    static Screen_HUD* _pInstance() { return _instance.Get(); }

    /* BALL COUNT */
    /// Activates or deactivates the ball-count label.
    void ShowBallCount(bool show);
    /// Shows the roster size in decimal.
    void UpdateBallCountText(int count);
    /// Sets the opacity (0..1) of the ball-count text.
    void SetBallCountTextAlpha(float alpha);
    float BallCountTextAlpha() const { return _ballCountTextAlpha; }
    /// The ball-count text shown, or empty without one.
    std::string BallCountText() const;
    bool _pIsBallCountShown() const;

    /* SCORE AND TUTORIAL */
    /// Shows the score in decimal.
    void UpdateScoreText(int score);
    /// The score text shown, or empty without a score text.
    std::string ScoreText() const;
    /// Shows the tutorial and plays its animation from the start.
    void PlayTutorial();
    /// Deactivates the tutorial animation's object.
    void RemoveTutorial();

    /* PAUSE */
    /// The pause button: pausing stops game time (time scale 0) and adds the paused layer; pressed again
    /// (or resume on that layer) it sets time scale 1 and removes the layer.
    void OnPausePressed();
    /// The back key pauses while playing (the pause layer takes it while paused).
    void OnDeviceBackButtonPressed(bool& isHandled) override;
    bool _pIsPaused() const { return _isPaused; }
    void _pIsPaused(bool paused) { _isPaused = paused; }

    ProgressManager* _pProgressManager() const;
    Orvel::GameObject* _pLevelComplete() const { return _levelComplete.Get(); }
    Orvel::GameObject* _pZoneComplete() const { return _zoneComplete.Get(); }
    void _pFirstUpdate(bool firstUpdate) { _firstUpdate = firstUpdate; }
    bool _pFirstUpdate() const { return _firstUpdate; }

    // Hooks, called by the engine only.
    /// Hides the zone-complete and level-complete feedback.
    void OnCreated() override;
    /// Puts the ball-count label above the player ball.
    void OnFrameStep() override;

protected:
    /// Shows the ball-count label.
    void OnShowScreen() override;

private:
    static inline Orvel::Ref<Screen_HUD> _instance;

    // Scene editor.
    Orvel::Ref<Orvel::Text> _ballCountText;
    Orvel::Ref<Orvel::UIRect> _ballCountRect;
    // The count's plate fades with its text (an empty plate would hang over the ball while aiming).
    Orvel::Ref<Orvel::Image> _ballCountPlate;
    float _ballCountPlateAlpha = 0.0f;
    Orvel::Ref<Orvel::Text> _scoreText;
    Orvel::Ref<Orvel::GameObject> _levelComplete;
    Orvel::Ref<Orvel::GameObject> _zoneComplete;
    Orvel::Ref<Orvel::Animation> _tutorialAnimation;

    mutable Orvel::Ref<ProgressManager> _progressManager;
    float _ballCountTextAlpha = 1.0f;
    bool _firstUpdate = true;
    bool _isPaused = false;
};
