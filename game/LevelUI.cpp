#include "game/LevelUI.h"

#include "engine/scene/GameObject.h"

ORVEL_REGISTER_TYPE(LevelUI, Orvel::Behaviour)
{
    type.Field("_background", &LevelUI::_background).Method("FlipBackground", &LevelUI::FlipBackground);
}

void LevelUI::UpdateLevelNumber(int number)
{
    _shownNumber = std::to_string(number);
}

void LevelUI::FlipBackground()
{
    if (Orvel::GameObject* background = _background.Get())
        background->transform().SetLocalScale(glm::vec3(-1.0f, 1.0f, 1.0f));
}
