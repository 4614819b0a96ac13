/*
 * Puts a level number into a text and mirrors a background; either reference may be unset, and the
 * call then does nothing.
 */
#include "game/LevelUI.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

ORVEL_REGISTER_TYPE(LevelUI, Orvel::Behaviour)
{
    type.Field("_numberText", &LevelUI::_numberText)
        .Field("_background", &LevelUI::_background)
        .Method("FlipBackground", &LevelUI::FlipBackground);
}

void LevelUI::UpdateLevelNumber(int number)
{
    if (Orvel::Text* text = _numberText.Get())
        text->SetText(std::to_string(number));
}

void LevelUI::FlipBackground()
{
    // This sets a fixed scale instead of negating the current one, so a second call leaves the
    // background mirrored.
    if (Orvel::GameObject* background = _background.Get())
        background->transform().SetLocalScale(glm::vec3(-1.0f, 1.0f, 1.0f));
}

std::string LevelUI::NumberText() const
{
    const Orvel::Text* text = _numberText.Get();
    return text ? std::string(text->GetText()) : std::string();
}
