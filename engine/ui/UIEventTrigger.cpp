/*
 * Forwards pointer events in two steps, first to handlers added in code and then to the calls
 * bound in the scene. The event methods all go through Fire, while PointerEvents reports which
 * events have a listener, so the event system passes over this trigger for the others.
 */
#include "engine/ui/UIEventTrigger.h"

#include "engine/scene/GameObject.h"

namespace Orvel
{

ORVEL_REGISTER_TYPE(UIEventTrigger, Component)
{
    type.Field("_onPointerDown", &UIEventTrigger::_onPointerDown)
        .Field("_onPointerUp", &UIEventTrigger::_onPointerUp)
        .Field("_onPointerClick", &UIEventTrigger::_onPointerClick)
        .Field("_onPointerEnter", &UIEventTrigger::_onPointerEnter)
        .Field("_onPointerExit", &UIEventTrigger::_onPointerExit);
}

std::uint32_t UIEventTrigger::PointerEvents() const
{
    // Worked out on every call, so a handler added or removed at run time counts from the next
    // query.
    std::uint32_t bits = 0;
    if (!_onPointerDown.empty() || _down.Count() > 0)
        bits |= kPointerDown;
    if (!_onPointerUp.empty() || _up.Count() > 0)
        bits |= kPointerUp;
    if (!_onPointerClick.empty() || _click.Count() > 0)
        bits |= kPointerClick;
    if (!_onPointerEnter.empty() || _enter.Count() > 0)
        bits |= kPointerEnter;
    if (!_onPointerExit.empty() || _exit.Count() > 0)
        bits |= kPointerExit;
    return bits;
}

void UIEventTrigger::Fire(Event<PointerEventData&>& event, const std::vector<UICall>& calls, PointerEventData& data)
{
    // A code handler may destroy this trigger, and the list of bound calls with it, so the calls
    // are made only if it is still there.
    const Ref<UIEventTrigger> self(this);
    event.Raise(data);
    if (self)
        UICall::InvokeAll(calls, "[UIEventTrigger] '" + gameObject().Name() + "'");
}

void UIEventTrigger::OnPointerDown(PointerEventData& data) { Fire(_down, _onPointerDown, data); }
void UIEventTrigger::OnPointerUp(PointerEventData& data) { Fire(_up, _onPointerUp, data); }
void UIEventTrigger::OnPointerClick(PointerEventData& data) { Fire(_click, _onPointerClick, data); }
void UIEventTrigger::OnPointerEnter(PointerEventData& data) { Fire(_enter, _onPointerEnter, data); }
void UIEventTrigger::OnPointerExit(PointerEventData& data) { Fire(_exit, _onPointerExit, data); }

} // namespace Orvel
