/*
 * Moves one progress value linearly with time and shapes it by a curve when it is read.
 */
#include "ui/navigation/AnalogButtonCore.h"

#include <algorithm>

namespace KorvaEngine
{
float AnalogButtonCore::_pValue() const
{
    // Progress carries over when the direction changes, so the value can jump there if the two
    // curves differ.
    return AnalogButtonParams::Evaluate(_buttonDown ? _params._pDownCurve() : _params._pUpCurve(), _currTime);
}

void AnalogButtonCore::SetFullyUp()
{
    _buttonDown = false;
    _currTime = 0.0f;
}

void AnalogButtonCore::Update(bool buttonDown, float dt)
{
    _buttonDown = buttonDown;
    if (buttonDown)
    {
        const float time = _params._pDownTime();
        // With a down time of 0.5, a step of 0.1 adds 0.2; a time of zero jumps to 1 instead of
        // dividing by it.
        _currTime = time > 0.0f ? std::min(_currTime + dt / time, 1.0f) : 1.0f;
    }
    else
    {
        const float time = _params._pUpTime();
        _currTime = time > 0.0f ? std::max(_currTime - dt / time, 0.0f) : 0.0f;
    }
}
} // namespace KorvaEngine
