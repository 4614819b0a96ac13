#include "game/Screen_HUD.h"

#include "game/ProgressManager.h"

#include "engine/render/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

ORVEL_REGISTER_TYPE(Screen_HUD, Orvel::Behaviour)
{
    type.Field("_scoreText", &Screen_HUD::_scoreText)
        .Field("_levelComplete", &Screen_HUD::_levelComplete)
        .Field("_zoneComplete", &Screen_HUD::_zoneComplete)
        .Field("_tutorialAnimation", &Screen_HUD::_tutorialAnimation)
        .Method("RemoveTutorial", &Screen_HUD::RemoveTutorial);
}

void Screen_HUD::OnCreated()
{
    _instance = this;
    _progressManager = GetComponent<ProgressManager>();
    if (Orvel::GameObject* feedback = _levelComplete.Get())
        feedback->SetActive(false);
    if (Orvel::GameObject* feedback = _zoneComplete.Get())
        feedback->SetActive(false);
}

ProgressManager* Screen_HUD::_pProgressManager() const
{
    return _progressManager.Get();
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

void Screen_HUD::RemoveTutorial()
{
    if (Orvel::Animation* tutorial = _tutorialAnimation.Get())
        tutorial->gameObject().SetActive(false);
}
