/*
 * Compares two axis values with a threshold to get four direction flags, then raises events where
 * a flag changed since the previous update. All flags are stored before the first event goes out,
 * so a handler that queries the pad sees the complete new state.
 */
#include "ui/navigation/AnalogDpad.h"

#include "engine/input/Input.h"

namespace KorvaEngine
{
namespace
{
// Equal flags raise nothing, so a held direction raises its pressed event once.
void RaiseEdge(bool isPressed, bool wasPressed, Orvel::Event<>& onPressed, Orvel::Event<>& onReleased)
{
    if (isPressed && !wasPressed)
        onPressed.Raise();
    else if (!isPressed && wasPressed)
        onReleased.Raise();
}
} // namespace

AnalogDpad::AnalogDpad(std::string horzAxis, std::string vertAxis, float pressValueThreshold)
    : _horzAxis(std::move(horzAxis)), _vertAxis(std::move(vertAxis)),
      _pressValueThreshold(pressValueThreshold)
{
}

void AnalogDpad::OnUpdate()
{
    OnUpdate(Orvel::Input::GetAxis(_horzAxis), Orvel::Input::GetAxis(_vertAxis));
}

void AnalogDpad::OnUpdate(float horizontal, float vertical)
{
    // The old flags must be saved before the new ones overwrite them, or no edge would be found.
    _wasPressedUp = _isPressedUp;
    _wasPressedDown = _isPressedDown;
    _wasPressedLeft = _isPressedLeft;
    _wasPressedRight = _isPressedRight;
    // The threshold itself counts: at 0.9, an axis value of 0.9 presses up and 0.89 does not.
    _isPressedUp = vertical >= _pressValueThreshold;
    _isPressedDown = vertical <= -_pressValueThreshold;
    _isPressedRight = horizontal >= _pressValueThreshold;
    _isPressedLeft = horizontal <= -_pressValueThreshold;
    RaiseEdge(_isPressedUp, _wasPressedUp, _onJustPressedUp, _onJustReleasedUp);
    RaiseEdge(_isPressedDown, _wasPressedDown, _onJustPressedDown, _onJustReleasedDown);
    RaiseEdge(_isPressedLeft, _wasPressedLeft, _onJustPressedLeft, _onJustReleasedLeft);
    RaiseEdge(_isPressedRight, _wasPressedRight, _onJustPressedRight, _onJustReleasedRight);
}
} // namespace KorvaEngine
