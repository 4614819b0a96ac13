#pragma once
// The game's view of input for the current frame: the primary pointer (left mouse button or first
// touch), keys, the axes "Horizontal" and "Vertical", the buttons "A" and "B", the back key and the
// gravity sensor. Reads the running input system; with none, everything reads as idle.

#include "engine/input/Key.h"

#include <glm/glm.hpp>
#include <string_view>

namespace Orvel
{
struct InputState;

class Input
{
public:
    // Primary pointer.
    static bool PointerHeld();
    /// Went down this frame.
    static bool PointerPressed();
    /// Went up this frame.
    static bool PointerReleased();
    /// Pixels from the bottom-left corner; the last known place while the pointer is up.
    static glm::vec2 PointerPosition();
    /// Fingers on the touch screen.
    static int TouchCount();

    // Keys.
    static bool KeyHeld(Key key);
    static bool KeyPressed(Key key);
    static bool KeyReleased(Key key);
    /// Any key, gamepad button or the pointer is held.
    static bool AnyKeyHeld();
    /// Any key or gamepad button is held (the pointer and touches aside).
    static bool AnyKeyOrButtonHeld();

    // Axes and buttons.
    /// "Horizontal" (left/right arrows, A/D, stick x) or "Vertical" (up/down arrows, W/S, stick y), in
    /// -1..1 with no smoothing; an unknown name reads 0 and logs one error line (once per name).
    static float GetAxis(std::string_view name);
    /// "A" (Return, Space, keypad Enter, gamepad A) or "B" (Escape, gamepad B); an unknown name
    /// reads false and logs one error line (once per name).
    static bool ButtonHeld(std::string_view name);
    static bool ButtonPressed(std::string_view name);
    /// The back key (Escape, or the gamepad's B or Back button) went down this frame.
    static bool BackPressed();

    // Sensors.
    /// Gravity in units of g in device axes; zero where there is no sensor.
    static glm::vec3 Gravity();
    static bool GravitySensorAvailable();

    /// The state being read (an idle one when no input system runs).
    static const InputState& State();
};

} // namespace Orvel
