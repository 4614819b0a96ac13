#include "game/Screen_HUD.h"

#include "game/ProgressManager.h"

#include "engine/render/Animation.h"
#include "engine/scene/GameObject.h"

ORVEL_REGISTER_TYPE(Screen_HUD, Orvel::Behaviour)
{
    type.Field("_levelComplete", &Screen_HUD::_levelComplete)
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
    _scoreTextValue = std::to_string(score);
}

void Screen_HUD::RemoveTutorial()
{
    if (Orvel::Animation* tutorial = _tutorialAnimation.Get())
        tutorial->gameObject().SetActive(false);
}
