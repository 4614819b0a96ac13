/*
 * Writes a finished level's figures into the texts, runs a timed reveal, and leaves for the title
 * or the next level. OnShowScreen resets the reveal's state and starts the circle phase.
 * OnFrameStep then drives one phase at a time: CircleStep while `_scaleCircle` is set, then
 * BallsStep while `_scaleBalls` is set, and neither once the buttons are shown. Both button
 * handlers do nothing without a game manager, and otherwise write the new game state last, after
 * counters and layers are dealt with.
 */
#include "game/ScreenLayer_Results.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/AlphaAndScale.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/PanelMover.h"
#include "game/ScoreManager.h"
#include "game/Screen_HUD.h"
#include "game/SoundManager.h"
#include "game/UIManager.h"

#include <algorithm>

ORVEL_REGISTER_TYPE(ScreenLayer_Results, ScreenBase)
{
    type.Field("_fadeCircle", &ScreenLayer_Results::_fadeCircle)
        .Field("_mainPanel", &ScreenLayer_Results::_mainPanel)
        .Field("_ball01", &ScreenLayer_Results::_ball01)
        .Field("_ball02", &ScreenLayer_Results::_ball02)
        .Field("_ball03", &ScreenLayer_Results::_ball03)
        .Field("_ball04", &ScreenLayer_Results::_ball04)
        .Field("_buttonHolder", &ScreenLayer_Results::_buttonHolder)
        .Field("_ball1Scaler", &ScreenLayer_Results::_ball1Scaler)
        .Field("_ball2Scaler", &ScreenLayer_Results::_ball2Scaler)
        .Field("_ball3Scaler", &ScreenLayer_Results::_ball3Scaler)
        .Field("_ball4Scaler", &ScreenLayer_Results::_ball4Scaler)
        .Field("_buttonPanel", &ScreenLayer_Results::_buttonPanel)
        .Field("_ballsFiredText", &ScreenLayer_Results::_ballsFiredText)
        .Field("_ballsCollectedText", &ScreenLayer_Results::_ballsCollectedText)
        .Field("_ballsRemainingText", &ScreenLayer_Results::_ballsRemainingText)
        .Field("_accuracyText", &ScreenLayer_Results::_accuracyText)
        .Field("_ps1", &ScreenLayer_Results::_ps1)
        .Field("_ps2", &ScreenLayer_Results::_ps2)
        .Method("OnHomePressed", &ScreenLayer_Results::OnHomePressed)
        .Method("OnContinuePressed", &ScreenLayer_Results::OnContinuePressed);
}

namespace
{
using GD = GameDefines::GlobalDefines;
// Rates are in scale units per second. From 0.1 the circle reaches 1 after 0.15 s, when the panel
// starts, and 6 after about 0.98 s. The panel needs about 0.43 s to pass 1.3 and 0.1 s to come
// back to 1, so it settles near 0.68 s. It moves only during the circle phase: too low a
// kCircleFull or kPanelRate would leave it at an unfinished scale.
constexpr float kCircleRate = 6.0f;
constexpr float kPanelRate = 3.0f;
constexpr float kPanelOvershoot = 1.3f;
constexpr float kCircleFull = 6.0f;

void SetText(const Orvel::Ref<Orvel::Text>& text, const std::string& value)
{
    if (Orvel::Text* t = text.Get())
        t->SetText(value);
}

// Clears zone and level counts alike, for the way back to the title. OnContinuePressed sets its
// own values because its collected count need not start at zero.
void ClearCounters(GameManager& game)
{
    game._hitsPerZone(0);
    game._launchesPerZone(0);
    game._collectedPerZone(0);
    game._hitsPerLevel(0);
    game._launchesPerLevel(0);
    game._collectedPerLevel(0);
}
} // namespace

ScreenLayer_Results::ScreenLayer_Results()
{
    _instance = this;
    _isReadyToExitTransition = true;
}

std::string ScreenLayer_Results::AccuracyText(int hits, int launches)
{
    // No launch in the level: nothing was missed either, and no division by zero.
    const int accuracy = launches > 0 ? std::min(100, static_cast<int>(hits * 100.0 / launches)) : 0;
    // The fraction is cut off, not rounded: 7 hits in 9 launches give 77.7 and so "77%". 5 hits in
    // 4 launches give 125, capped to "100%", and a negative hit count ends as "0%".
    return std::to_string(std::max(0, accuracy)) + "%";
}

std::array<std::string, ScreenLayer_Results::RESULT_BALLS> ScreenLayer_Results::_pFigures() const
{
    auto read = [](const Orvel::Ref<Orvel::Text>& text)
    {
        const Orvel::Text* t = text.Get();
        return t ? t->GetText() : std::string();
    };
    return {read(_ballsFiredText), read(_ballsCollectedText), read(_ballsRemainingText), read(_accuracyText)};
}

bool ScreenLayer_Results::_pIsRevealDone() const
{
    // The flag is set when the buttons appear, while their panel may still be moving. Without a
    // panel mover there is nothing to wait for.
    const PanelMover* panel = _buttonPanel.Get();
    return _revealDone && (!panel || panel->_pIsInPlace());
}

void ScreenLayer_Results::SetActive(const Orvel::Ref<Orvel::GameObject>& object, bool active)
{
    if (Orvel::GameObject* o = object.Get())
        o->SetActive(active);
}

AlphaAndScale* ScreenLayer_Results::Scaler(int index) const
{
    // The entries must match RESULT_BALLS: raising it without adding references here and in
    // ResultBall would leave null entries to be dereferenced.
    const Orvel::Ref<AlphaAndScale>* scalers[RESULT_BALLS] = {&_ball1Scaler, &_ball2Scaler, &_ball3Scaler,
                                                              &_ball4Scaler};
    return index >= 0 && index < RESULT_BALLS ? scalers[index]->Get() : nullptr;
}

Orvel::GameObject* ScreenLayer_Results::ResultBall(int index) const
{
    const Orvel::Ref<Orvel::GameObject>* balls[RESULT_BALLS] = {&_ball01, &_ball02, &_ball03, &_ball04};
    return index >= 0 && index < RESULT_BALLS ? balls[index]->Get() : nullptr;
}

// Runs at creation and again at each showing, so a reveal that was cut short leaves none of these
// parts visible for the next one. The scalers stay disabled until their ball's turn comes.
void ScreenLayer_Results::HideParts()
{
    SetActive(_fadeCircle, false);
    SetActive(_mainPanel, false);
    SetActive(_buttonHolder, false);
    for (int i = 0; i < RESULT_BALLS; ++i)
    {
        if (Orvel::GameObject* ball = ResultBall(i))
            ball->SetActive(false);
        if (AlphaAndScale* scaler = Scaler(i))
        {
            scaler->Reset();
            scaler->SetEnabled(false);
        }
    }
}

void ScreenLayer_Results::OnCreated()
{
    ScreenBase::OnCreated();
    _instance = this;
    HideParts();
}

void ScreenLayer_Results::OnShowScreen()
{
    ScreenBase::OnShowScreen();
    if (GameManager* game = GameManager::_pInstance())
    {
        SetText(_ballsFiredText, std::to_string(game->_launchesPerLevel()));
        SetText(_ballsCollectedText, std::to_string(game->_collectedPerLevel()));
        SetText(_ballsRemainingText, std::to_string(game->_pBalls().size()));
        SetText(_accuracyText, AccuracyText(game->_hitsPerLevel(), game->_launchesPerLevel()));
    }
    // Must come before the circle is switched on, since HideParts deactivates the circle too.
    HideParts();
    _scaleCircle = true;
    SetActive(_fadeCircle, true);
    _scaleVal = 0.1f;
    _scaleVal1 = 0.01f;
    _scaleDown1 = false;
    _scaleBalls = false;
    _ballIdx = 0;
    _revealDone = false;
    if (Orvel::GameObject* circle = _fadeCircle.Get())
        circle->transform().SetLocalScale(glm::vec3(_scaleVal, _scaleVal, 1.0f));
    if (Orvel::ParticleSystem* ps = _ps1.Get())
        ps->Play();
    if (Orvel::ParticleSystem* ps = _ps2.Get())
        ps->Play();
}

void ScreenLayer_Results::OnFrameStep()
{
    ScreenBase::OnFrameStep();
    const float dt = Orvel::Time::deltaTime();
    if (_scaleCircle)
        CircleStep(dt);
    else if (_scaleBalls)
        BallsStep();
}

void ScreenLayer_Results::CircleStep(float dt)
{
    if (Orvel::GameObject* circle = _fadeCircle.Get())
        circle->transform().SetLocalScale(glm::vec3(_scaleVal, _scaleVal, 1.0f));
    _scaleVal += kCircleRate * dt;
    if (_scaleVal >= 1.0f)
    {
        if (!_scaleDown1)
        {
            _scaleVal1 += kPanelRate * dt;
            if (_scaleVal1 > kPanelOvershoot)
            {
                _scaleVal1 = kPanelOvershoot;
                _scaleDown1 = true;
            }
        }
        else
        {
            // The floor stops the panel at exactly 1: from 1.04, a frame of 0.02 s would otherwise
            // take it to 0.98.
            _scaleVal1 = std::max(1.0f, _scaleVal1 - kPanelRate * dt);
        }
        if (Orvel::GameObject* panel = _mainPanel.Get())
        {
            panel->SetActive(true);
            panel->transform().SetLocalScale(glm::vec3(_scaleVal1, _scaleVal1, 1.0f));
        }
    }
    // Starts ball 0 and hands over to BallsStep, which starts the later balls itself.
    if (_scaleVal >= kCircleFull)
    {
        _scaleBalls = true;
        _scaleCircle = false;
        if (Orvel::GameObject* ball = ResultBall(0))
            ball->SetActive(true);
        if (AlphaAndScale* scaler = Scaler(0))
            scaler->SetEnabled(true);
    }
}

void ScreenLayer_Results::BallsStep()
{
    AlphaAndScale* scaler = Scaler(_ballIdx);
    // A result ball without its scaler counts as revealed.
    if (scaler && (!scaler->Enabled() || !scaler->_isDone()))
        return;
    // Reached once for each ball, when its turn ends, so a full reveal asks for the sound four
    // times.
    if (SoundManager* sound = SoundManager::_pInstance())
        sound->PlaySoundEffect(GD::eSoundEffect::PICKUP);
    if (scaler)
        scaler->SetEnabled(false);
    // Indexes 0 to 2 start the next ball and return, so at most one ball is finished per frame;
    // index 3 goes on to the buttons.
    if (_ballIdx < RESULT_BALLS - 1)
    {
        ++_ballIdx;
        if (Orvel::GameObject* ball = ResultBall(_ballIdx))
            ball->SetActive(true);
        if (AlphaAndScale* next = Scaler(_ballIdx))
            next->SetEnabled(true);
        return;
    }
    _scaleBalls = false;
    _revealDone = true;
    SetActive(_buttonHolder, true);
    if (PanelMover* panel = _buttonPanel.Get())
        panel->Reset();
}

void ScreenLayer_Results::OnHomePressed()
{
    using eGameState = GD::eGameState;
    Orvel::LogError("home pressed");
    GameManager* game = GameManager::_pInstance();
    if (!game)
        return;
    ClearCounters(*game);
    if (ScoreManager* score = ScoreManager::_pInstance())
    {
        // The save comes first, as a best score loaded before it could not include this run.
        score->SaveScore();
        score->LoadBestScore();
    }
    if (Screen_HUD* hud = Screen_HUD::_pInstance())
        hud->RemoveAllLayers();
    Orvel::Physics::SetAutoSimulation(true);
    if (LevelManager* levels = LevelManager::_pInstance())
        levels->Reset(true);
    game->_pGameState(eGameState::TITLE_SCREEN);
}

void ScreenLayer_Results::OnContinuePressed()
{
    using eGameState = GD::eGameState;
    GameManager* game = GameManager::_pInstance();
    if (!game)
        return;
    game->_hitsPerLevel(0);
    game->_launchesPerLevel(0);
    // One less than the balls held, but not below zero: 5 balls give 4, and an empty roster gives
    // 0. The cast comes before the subtraction because 0 - 1 in an unsigned size would wrap round
    // to a huge number.
    game->_collectedPerLevel(std::max(0, static_cast<int>(game->_pBalls().size()) - 1));
    game->_hitsPerZone(0);
    game->_launchesPerZone(0);
    game->_collectedPerZone(0);
    if (Screen_HUD* hud = Screen_HUD::_pInstance())
        hud->RemoveAllLayers();
    if (UIManager* ui = UIManager::_pInstance())
        ui->ShowHud();
    Orvel::Physics::SetAutoSimulation(true);
    game->_pGameState(eGameState::PLAYING);
}
