/*
 * Connects a screen element to the Button on its own object. The button is cached at
 * initialisation and serves both as the element's input control and as the target of simulated
 * presses.
 */
#include "ui/elements/ScreenButton.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIEventSystem.h"

ORVEL_REGISTER_TYPE(ScreenButton, ScreenInputElementBase) {}

void ScreenButton::OnInitialiseInputElement()
{
    ScreenInputElementBase::OnInitialiseInputElement();
    _buttonImpl = gameObject().GetComponent<Orvel::Button>();
}

Orvel::Button* ScreenButton::_pButtonImpl() const
{
    // Before initialisation (an element on an inactive object) the button is looked up directly.
    if (Orvel::Button* button = _buttonImpl.Get())
        return button;
    return gameObject().GetComponent<Orvel::Button>();
}

Orvel::Selectable* ScreenButton::_pCoreInputImpl() const
{
    return _pButtonImpl();
}

std::string ScreenButton::_pLogTag() const
{
    return "[ScreenButton:" + gameObject().Name() + "] ";
}

void ScreenButton::SimulatePress()
{
    // A press may be requested before the engine has created the element, so it is initialised
    // here if needed.
    CheckInitialiseElement();
    Orvel::Button* button = _pButtonImpl();
    if (!button)
    {
        Orvel::LogWarning(_pLogTag() + "Can not simulate press because no button implementation");
        return;
    }
    if (Orvel::UIEventSystem* events = Orvel::UIEventSystem::Current())
    {
        events->SimulateClick(*button);
        return;
    }
    // This path bypasses the event system, so the button's own state is checked before clicking.
    if (button->IsInteractable())
        button->InvokeClick();
}
