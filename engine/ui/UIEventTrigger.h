#pragma once
// Passes the pointer events of its object on to code and to calls bound in the scene file (for example
// an on-screen analog button bound to pointer down and up). It takes only the events that have a
// handler or a bound call, so it does not hide other events from the objects above it.

#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/UICall.h"
#include "engine/ui/UIPointerHandler.h"

#include <vector>

namespace Orvel
{

class UIEventTrigger : public Component, public UIPointerHandler
{
    ORVEL_REFLECT(UIEventTrigger)
public:
    Event<PointerEventData&>& OnDown() { return _down; }
    Event<PointerEventData&>& OnUp() { return _up; }
    Event<PointerEventData&>& OnClickEvent() { return _click; }
    Event<PointerEventData&>& OnEnter() { return _enter; }
    Event<PointerEventData&>& OnExit() { return _exit; }

    std::uint32_t PointerEvents() const override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

private:
    void Fire(Event<PointerEventData&>& event, const std::vector<UICall>& calls, PointerEventData& data);

    std::vector<UICall> _onPointerDown;
    std::vector<UICall> _onPointerUp;
    std::vector<UICall> _onPointerClick;
    std::vector<UICall> _onPointerEnter;
    std::vector<UICall> _onPointerExit;
    Event<PointerEventData&> _down, _up, _click, _enter, _exit;
};

} // namespace Orvel
