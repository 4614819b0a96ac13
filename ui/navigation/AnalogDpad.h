/*
 * Keeps the current and the previous pressed flag of each direction. The just-pressed and
 * just-released queries compare that pair, while the events report the same changes as OnUpdate
 * finds them, so callers can either poll or subscribe.
 */
#pragma once
// Turns two analog input axes into four digital directions with pressed, just-pressed and just-released
// states and events. The owner calls OnUpdate once per frame.

#include "engine/core/Event.h"

#include <string>

namespace KorvaEngine
{
class AnalogDpad
{
public:
    static constexpr const char* HORZ_AXIS_DEFAULT = "Horizontal";
    static constexpr const char* VERT_AXIS_DEFAULT = "Vertical";
    static constexpr float PRESS_VALUE_THRESHOLD_DEFAULT = 0.9f;

    // Both names are taken by value and moved into the members, so the pad keeps its own copies.
    explicit AnalogDpad(std::string horzAxis = HORZ_AXIS_DEFAULT, std::string vertAxis = VERT_AXIS_DEFAULT,
                        float pressValueThreshold = PRESS_VALUE_THRESHOLD_DEFAULT);

    /// Reads the named axes of the input.
    void OnUpdate();
    /// The same with given axis values (for tests and callers with their own input).
    void OnUpdate(float horizontal, float vertical);

    bool _pIsPressedUp() const { return _isPressedUp; }
    bool _pIsPressedDown() const { return _isPressedDown; }
    bool _pIsPressedLeft() const { return _isPressedLeft; }
    bool _pIsPressedRight() const { return _isPressedRight; }
    // Nothing is consumed by asking: the answer stays the same until the next OnUpdate. A second
    // update in the same frame with unchanged axes would already clear it.
    bool _pIsJustPressedUp() const { return _isPressedUp && !_wasPressedUp; }
    bool _pIsJustPressedDown() const { return _isPressedDown && !_wasPressedDown; }
    bool _pIsJustPressedLeft() const { return _isPressedLeft && !_wasPressedLeft; }
    bool _pIsJustPressedRight() const { return _isPressedRight && !_wasPressedRight; }
    bool _pIsJustReleasedUp() const { return !_isPressedUp && _wasPressedUp; }
    bool _pIsJustReleasedDown() const { return !_isPressedDown && _wasPressedDown; }
    bool _pIsJustReleasedLeft() const { return !_isPressedLeft && _wasPressedLeft; }
    bool _pIsJustReleasedRight() const { return !_isPressedRight && _wasPressedRight; }

    // The reference is not const so that callers can add and remove their handlers.
    Orvel::Event<>& _pOnJustPressedUp() { return _onJustPressedUp; }
    Orvel::Event<>& _pOnJustReleasedUp() { return _onJustReleasedUp; }
    Orvel::Event<>& _pOnJustPressedDown() { return _onJustPressedDown; }
    Orvel::Event<>& _pOnJustReleasedDown() { return _onJustReleasedDown; }
    Orvel::Event<>& _pOnJustPressedLeft() { return _onJustPressedLeft; }
    Orvel::Event<>& _pOnJustReleasedLeft() { return _onJustReleasedLeft; }
    Orvel::Event<>& _pOnJustPressedRight() { return _onJustPressedRight; }
    Orvel::Event<>& _pOnJustReleasedRight() { return _onJustReleasedRight; }

private:
    std::string _horzAxis;
    std::string _vertAxis;
    // Must be above zero for opposite directions to exclude each other; at zero, a centred axis
    // would press both.
    float _pressValueThreshold;
    // All start released, so a direction already held at the first update counts as just pressed.
    bool _isPressedUp = false, _isPressedDown = false, _isPressedLeft = false, _isPressedRight = false;
    bool _wasPressedUp = false, _wasPressedDown = false, _wasPressedLeft = false, _wasPressedRight = false;
    // Within one update the events go out in the order up, down, left, right.
    Orvel::Event<> _onJustPressedUp, _onJustReleasedUp, _onJustPressedDown, _onJustReleasedDown;
    Orvel::Event<> _onJustPressedLeft, _onJustReleasedLeft, _onJustPressedRight, _onJustReleasedRight;
};
} // namespace KorvaEngine
