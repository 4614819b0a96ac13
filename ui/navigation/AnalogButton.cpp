/*
 * Feeds button presses and frame time into an analog button core. The press and release handlers
 * set the held flag, and Advance moves the core toward it each frame.
 */
#include "ui/navigation/AnalogButton.h"

#include "engine/time/Time.h"

namespace KorvaEngine
{
ORVEL_REGISTER_TYPE(AnalogButton, Orvel::Behaviour)
{
    type.Field("_downTime", &AnalogButton::_downTime)
        .Field("_upTime", &AnalogButton::_upTime)
        .Field("_downCurve", &AnalogButton::_downCurve)
        .Field("_upCurve", &AnalogButton::_upCurve)
        .Field("_oppositeButton", &AnalogButton::_oppositeButton)
        .Field("_isToggle", &AnalogButton::_isToggle);
}

// The fields are written along with the core because OnFirstActive rebuilds the core's parameters
// from them; values given before that would otherwise be lost.
void AnalogButton::SetParams(const AnalogButtonParams& params)
{
    _downTime = params._pDownTime();
    _upTime = params._pUpTime();
    _downCurve = params._pDownCurve();
    _upCurve = params._pUpCurve();
    _core.SetParams(params);
}

void AnalogButton::SetOppositeButton(AnalogButton* opposite)
{
    _oppositeButton = opposite;
}

void AnalogButton::OnFirstActive()
{
    AnalogButtonParams params;
    params._pDownTime(_downTime);
    params._pUpTime(_upTime);
    // Going through the setter sorts the keys, an order Evaluate relies on.
    params.SetDownCurve(_downCurve);
    params.SetUpCurve(_upCurve);
    _core.SetParams(params);
}

void AnalogButton::OnFrameStep()
{
    Advance(Orvel::Time::deltaTime());
}

void AnalogButton::Advance(float dt)
{
    const AnalogButton* opposite = _oppositeButton.Get();
    // A held opposite cuts short this button's fall; when both are held, neither is reset.
    if (opposite && opposite->_buttonDown && !_buttonDown)
        _core.SetFullyUp();
    _core.Update(_buttonDown, dt);
}

void AnalogButton::OnPressed()
{
    _buttonDown = _isToggle ? !_buttonDown : true;
    // A zero step switches direction and curve at once, leaving progress alone unless the matching
    // time is zero.
    _core.Update(_buttonDown, 0.0f);
}

void AnalogButton::OnReleased()
{
    if (_isToggle)
        return;
    _buttonDown = false;
    _core.Update(_buttonDown, 0.0f);
}
} // namespace KorvaEngine
