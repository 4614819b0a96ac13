/*
 * Turns a pointer click on a usable button into its event, followed by the calls bound in the
 * scene file.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"

namespace Orvel
{

ORVEL_REGISTER_TYPE(Button, Selectable)
{
    type.Field("_onClick", &Button::_onClickCalls).Method("InvokeClick", &Button::InvokeClick);
}

std::uint32_t Button::PointerEvents() const { return Selectable::PointerEvents() | kPointerClick; }

void Button::OnPointerClick(PointerEventData&)
{
    if (IsInteractable())
        InvokeClick();
}

void Button::InvokeClick()
{
    // A handler may destroy this button, so the members are used again only if the reference still
    // holds.
    const Ref<Button> self(this);
    _onClick.Raise();
    if (self)
        UICall::InvokeAll(_onClickCalls, "[Button] '" + gameObject().Name() + "'");
}

} // namespace Orvel
