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
    // The resting place is the rectangle's anchored position (its local position may not be laid out
    // yet when the panel first becomes active).
    _rt = Orvel::UIRect::Ensure(gameObject());
    _pos = glm::vec3(_rt->AnchoredPosition(), 0.0f);
    _rt->SetAnchoredPosition(glm::vec2(_pos) - glm::vec2(0.0f, DROP));
    SetButtonsAlpha(0.0f);
}

void PanelMover::OnFrameStep()
{
    _alpha = std::min(1.0f, _alpha + kRiseRate * Orvel::Time::deltaTime());
    if (Orvel::UIRect* rect = _rt.Get())
        rect->SetAnchoredPosition(glm::vec2(_pos.x, _pos.y - (DROP - _alpha * DROP)));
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
