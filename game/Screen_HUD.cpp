/*
 * Keeps the display's texts and label current and switches the game between running and paused.
 * The label is moved every frame, while the score, count and opacity change only when their
 * setters are called. OnPausePressed serves the button, the back key and the paused layer alike,
 * and changes the time scale and the layer together. Texts and objects that are not set are
 * skipped.
 */
#include "game/Screen_HUD.h"

#include "game/GameManager.h"
#include "game/ProgressManager.h"
#include "game/ScreenLayer_Paused.h"

#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "startup/Facades.h"
#include "ui/screens/ScreenFacade.h"

#include <string>

ORVEL_REGISTER_TYPE(Screen_HUD, ScreenBase)
{
    type.Field("_ballCountText", &Screen_HUD::_ballCountText)
        .Field("_ballCountRect", &Screen_HUD::_ballCountRect)
        .Field("_scoreText", &Screen_HUD::_scoreText)
        .Field("_levelComplete", &Screen_HUD::_levelComplete)
        .Field("_zoneComplete", &Screen_HUD::_zoneComplete)
        .Field("_tutorialAnimation", &Screen_HUD::_tutorialAnimation)
        .Method("RemoveTutorial", &Screen_HUD::RemoveTutorial)
        .Method("PlayTutorial", &Screen_HUD::PlayTutorial)
        .Method("OnPausePressed", &Screen_HUD::OnPausePressed);
}

namespace
{
// Added to the ball's world position before projection, so this is a world distance and not
// pixels.
constexpr float kLabelRaise = 2.0f;
}

// Registered as soon as it exists: the screen's object stays inactive until it is first shown.
Screen_HUD::Screen_HUD()
{
    _instance = this;
}

void Screen_HUD::OnCreated()
{
    ScreenBase::OnCreated();
    _instance = this;
    // The plate's own opacity is stored once, as the base that SetBallCountTextAlpha multiplies.
    // Without an image the plate is left out of the fade.
    if (Orvel::UIRect* rect = _ballCountRect.Get())
        if ((_ballCountPlate = rect->gameObject().GetComponent<Orvel::Image>()))
            _ballCountPlateAlpha = _ballCountPlate->Color().a;
    if (Orvel::GameObject* feedback = _levelComplete.Get())
        feedback->SetActive(false);
    if (Orvel::GameObject* feedback = _zoneComplete.Get())
        feedback->SetActive(false);
}

ProgressManager* Screen_HUD::_pProgressManager() const
{
    // The lookup is repeated while the reference is empty; the field is mutable so that this const
    // getter can fill it.
    if (!_progressManager)
        _progressManager = GetComponent<ProgressManager>();
    return _progressManager.Get();
}

void Screen_HUD::OnShowScreen()
{
    ScreenBase::OnShowScreen();
    ShowBallCount(true);
}

void Screen_HUD::OnFrameStep()
{
    ScreenBase::OnFrameStep();
    GameManager* game = GameManager::_pInstance();
    Ball* ball = game ? game->_pPlayerBall() : nullptr;
    Orvel::UIRect* label = _ballCountRect.Get();
    Orvel::Camera* camera = Orvel::Camera::Main();
    ScreenFacade* facade = Facades<ScreenFacade>::Instance();
    if (!ball || !label || !camera || !facade)
        return;
    const glm::vec3 above = ball->transform().Position() + glm::vec3(0.0f, kLabelRaise, 0.0f);
    const glm::vec3 screen = camera->WorldToScreenPoint(above);
    glm::vec3 world;
    // A depth of zero or less is not in front of the camera, so the point is not used. `world` has
    // no value unless the conversion succeeds; otherwise the label stays where it was.
    if (screen.z > 0.0f && facade->ScreenToCanvasWorldPoint(glm::vec2(screen), world))
        label->transform().SetPosition(world);
}

void Screen_HUD::ShowBallCount(bool show)
{
    if (Orvel::UIRect* label = _ballCountRect.Get())
        label->gameObject().SetActive(show);
}

bool Screen_HUD::_pIsBallCountShown() const
{
    const Orvel::UIRect* label = _ballCountRect.Get();
    return label && label->gameObject().ActiveSelf();
}

void Screen_HUD::UpdateBallCountText(int count)
{
    if (Orvel::Text* text = _ballCountText.Get())
        text->SetText(std::to_string(count));
}

std::string Screen_HUD::BallCountText() const
{
    const Orvel::Text* text = _ballCountText.Get();
    return text ? std::string(text->GetText()) : std::string();
}

void Screen_HUD::SetBallCountTextAlpha(float alpha)
{
    _ballCountTextAlpha = alpha;
    if (Orvel::Text* text = _ballCountText.Get())
        text->SetAlpha(alpha);
    // Scaling the stored opacity, not the current one, keeps repeated calls from compounding: a
    // plate of 0.8 at alpha 0.5 gets 0.4 each time.
    if (Orvel::Image* plate = _ballCountPlate.Get())
        plate->SetAlpha(_ballCountPlateAlpha * alpha);
}

void Screen_HUD::UpdateScoreText(int score)
{
    if (Orvel::Text* text = _scoreText.Get())
        text->SetText(std::to_string(score));
}

std::string Screen_HUD::ScoreText() const
{
    const Orvel::Text* text = _scoreText.Get();
    return text ? std::string(text->GetText()) : std::string();
}

void Screen_HUD::PlayTutorial()
{
    if (Orvel::Animation* tutorial = _tutorialAnimation.Get())
    {
        tutorial->gameObject().SetActive(true);
        // Stopping first makes a call during a running tutorial start it over.
        tutorial->Stop();
        tutorial->Play();
    }
}

void Screen_HUD::RemoveTutorial()
{
    if (Orvel::Animation* tutorial = _tutorialAnimation.Get())
        tutorial->gameObject().SetActive(false);
}

void Screen_HUD::OnPausePressed()
{
    // The flag alone picks the branch. The `_pIsPaused` setter changes it without touching the
    // time scale or layer, so it also decides what the next press does.
    _isPaused = !_isPaused;
    ScreenLayer_Paused* paused = ScreenLayer_Paused::_pInstance();
    if (_isPaused)
    {
        Orvel::Time::SetTimeScale(0.0f);
        AddLayer(paused);
    }
    else
    {
        Orvel::Time::SetTimeScale(1.0f);
        RemoveLayer(paused);
    }
}

void Screen_HUD::OnDeviceBackButtonPressed(bool& isHandled)
{
    using eGameState = GameDefines::GlobalDefines::eGameState;
    GameManager* game = GameManager::_pInstance();
    // While paused, the key is left to the paused layer. Both handlers check and set `isHandled`,
    // so one press sharing that flag cannot pause and resume at once.
    if (isHandled || _isPaused || !game || game->_pGameState() != eGameState::PLAYING)
        return;
    OnPausePressed();
    isHandled = true;
}
