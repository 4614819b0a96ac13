#pragma once
// The results screen shown when a level is finished: the level's fired, collected and remaining balls
// and the accuracy, revealed in steps (a growing fade panel, the main panel popping in, then the four
// result balls one after another, then the home and continue buttons sliding in).

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "ui/screens/ScreenBase.h"

#include <array>
#include <string>

namespace Orvel
{
class ParticleSystem;
class Text;
} // namespace Orvel
class AlphaAndScale;
class PanelMover;

class ScreenLayer_Results : public ScreenBase
{
    ORVEL_REFLECT(ScreenLayer_Results)

public:
    static constexpr int RESULT_BALLS = 4;

    ScreenLayer_Results();
    static ScreenLayer_Results* _pInstance() { return _instance.Get(); }

    /// Back to the title: counters cleared, the score saved, the world rebuilt, TITLE_SCREEN.
    void OnHomePressed();
    /// On to the next level: the frozen flight resumes and PLAYING is written.
    void OnContinuePressed();
    /// The accuracy text: hits ÷ launches × 100, at most 100, without decimals, followed by "%"
    /// ("0%" when nothing was launched).
    static std::string AccuracyText(int hits, int launches);

    /// The figures shown: fired, collected, remaining, accuracy (empty for a missing text).
    std::array<std::string, RESULT_BALLS> _pFigures() const;
    /// The reveal has finished: the buttons are in place.
    bool _pIsRevealDone() const;

    // Hooks, called by the engine only.
    /// Hides the reveal's parts.
    void OnCreated() override;
    /// Runs the reveal.
    void OnFrameStep() override;

protected:
    /// Writes the level's figures and starts the reveal.
    void OnShowScreen() override;

private:
    void HideParts();
    void CircleStep(float dt);
    void BallsStep();
    AlphaAndScale* Scaler(int index) const;
    Orvel::GameObject* ResultBall(int index) const;
    static void SetActive(const Orvel::Ref<Orvel::GameObject>& object, bool active);

    static inline Orvel::Ref<ScreenLayer_Results> _instance;

    // Scene editor.
    Orvel::Ref<Orvel::GameObject> _fadeCircle;
    Orvel::Ref<Orvel::GameObject> _mainPanel;
    Orvel::Ref<Orvel::GameObject> _ball01;
    Orvel::Ref<Orvel::GameObject> _ball02;
    Orvel::Ref<Orvel::GameObject> _ball03;
    Orvel::Ref<Orvel::GameObject> _ball04;
    Orvel::Ref<Orvel::GameObject> _buttonHolder;
    Orvel::Ref<AlphaAndScale> _ball1Scaler;
    Orvel::Ref<AlphaAndScale> _ball2Scaler;
    Orvel::Ref<AlphaAndScale> _ball3Scaler;
    Orvel::Ref<AlphaAndScale> _ball4Scaler;
    Orvel::Ref<PanelMover> _buttonPanel;
    Orvel::Ref<Orvel::Text> _ballsFiredText;
    Orvel::Ref<Orvel::Text> _ballsCollectedText;
    Orvel::Ref<Orvel::Text> _ballsRemainingText;
    Orvel::Ref<Orvel::Text> _accuracyText;
    Orvel::Ref<Orvel::ParticleSystem> _ps1;
    Orvel::Ref<Orvel::ParticleSystem> _ps2;

    bool _scaleCircle = false;
    bool _scaleDown1 = false;
    bool _scaleBalls = false;
    float _scaleVal = 0.1f;
    float _scaleVal1 = 0.01f;
    int _ballIdx = 0;
    bool _revealDone = false;
};
