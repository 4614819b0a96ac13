#pragma once
// A control that raises its click event, and makes the calls bound to it in the scene file, when it is
// clicked while it can be used (pressed and released over it, without a drag taken elsewhere).

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UICall.h"

#include <vector>

namespace Orvel
{

class Button : public Selectable
{
    ORVEL_REFLECT(Button)
public:
    Event<>& OnClick() { return _onClick; }
    /// The calls bound in the scene file (made after the event's handlers).
    std::vector<UICall>& OnClickCalls() { return _onClickCalls; }
    /// Raises the click at once, without the pointer and without the interactable checks.
    void InvokeClick();

    std::uint32_t PointerEvents() const override;
    void OnPointerClick(PointerEventData& data) override;

private:
    std::vector<UICall> _onClickCalls;
    Event<> _onClick;
};

} // namespace Orvel
