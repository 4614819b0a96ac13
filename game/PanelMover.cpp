#include "game/PanelMover.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

#include <algorithm>

namespace
{
/// Progress per second of the rise.
constexpr float kRiseRate = 6.0f;
} // namespace

ORVEL_REGISTER_TYPE(PanelMover, Orvel::Behaviour)
{
    type.Field("_homeButton", &PanelMover::_homeButton)
        .Field("_continueButton", &PanelMover::_continueButton)
        .Method("Reset", &PanelMover::Reset);
}

void PanelMover::OnCreated()
{
    _rt = Orvel::UIRect::Ensure(gameObject());
    _pos = transform().LocalPosition();
    transform().SetLocalPosition(_pos - glm::vec3(0.0f, DROP, 0.0f));
    SetButtonsAlpha(0.0f);
}

void PanelMover::OnFrameStep()
{
    _alpha = std::min(1.0f, _alpha + kRiseRate * Orvel::Time::deltaTime());
    glm::vec3 position = transform().LocalPosition();
    position.y = _pos.y - (DROP - _alpha * DROP);
    transform().SetLocalPosition(position);
    SetButtonsAlpha(_alpha);
}

void PanelMover::Reset()
{
    _alpha = 0.0f;
    SetButtonsAlpha(0.0f);
}

void PanelMover::SetButtonsAlpha(float alpha)
{
    if (Orvel::Image* button = _homeButton.Get())
        button->SetAlpha(alpha);
    if (Orvel::Image* button = _continueButton.Get())
        button->SetAlpha(alpha);
}
