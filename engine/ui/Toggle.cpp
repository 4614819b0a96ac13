/*
 * Keeps an on/off value, its check graphic and its listeners in step. Clicks go through SetIsOn,
 * which updates value and graphic before it notifies, so listeners see the new state.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Orvel
{

ORVEL_REGISTER_TYPE(Toggle, Selectable)
{
    type.Field("_isOn", &Toggle::_isOn)
        .Field("_graphic", &Toggle::_graphic)
        .Field("_onValueChanged", &Toggle::_onValueChangedCalls);
}

void Toggle::OnCreated()
{
    Selectable::OnCreated();
    ShowCheck();
}

void Toggle::ShowCheck()
{
    if (Graphic* g = _graphic.Get())
        g->SetEnabled(_isOn);
}

Graphic* Toggle::CheckGraphic() const { return _graphic.Get(); }

void Toggle::SetCheckGraphic(Graphic* graphic)
{
    _graphic = graphic;
    ShowCheck();
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    _isOn = on;
    ShowCheck();
}

void Toggle::SetIsOn(bool on)
{
    // Setting the current value again notifies nobody, which also ends loops between listeners
    // that set each other.
    if (on == _isOn)
        return;
    SetIsOnWithoutNotify(on);
    // A listener may destroy this toggle, so the reference is tested before members are used
    // again.
    const Ref<Toggle> self(this);
    _onValueChanged.Raise(on);
    if (self)
        UICall::InvokeAll(_onValueChangedCalls, "[Toggle] '" + gameObject().Name() + "'");
}

std::uint32_t Toggle::PointerEvents() const { return Selectable::PointerEvents() | kPointerClick; }

void Toggle::OnPointerClick(PointerEventData&)
{
    if (IsInteractable())
        SetIsOn(!_isOn);
}

} // namespace Orvel
