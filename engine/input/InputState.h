#pragma once
// One frame's input as the back-ends report it: the primary pointer, keys, the first gamepad and the
// gravity sensor. The input system keeps one and clears its this-frame flags before each poll.

#include "engine/input/Key.h"

#include <bitset>
#include <glm/glm.hpp>

namespace Orvel
{

enum class GamepadButton
{
    A = 0,
    B,
    X,
    Y,
    Back,
    Start,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
constexpr std::size_t kGamepadButtonCount = static_cast<std::size_t>(GamepadButton::Count);

struct InputState
{
    // Primary pointer: the left mouse button or the first touch.
    bool pointerHeld = false;
    bool pointerPressed = false;
    bool pointerReleased = false;
    /// Pixels from the bottom-left corner of the screen.
    glm::vec2 pointerPosition{0.0f};
    /// Fingers on the touch screen (a mouse is not a touch).
    int touchCount = 0;

    std::bitset<kKeyCount> keysHeld;
    std::bitset<kKeyCount> keysPressed;
    std::bitset<kKeyCount> keysReleased;

    bool gamepadConnected = false;
    std::bitset<kGamepadButtonCount> gamepadHeld;
    std::bitset<kGamepadButtonCount> gamepadPressed;
    /// Left stick, each axis in -1..1 with up positive (dead zone already applied).
    glm::vec2 leftStick{0.0f};

    /// Gravity in units of g in device axes, zero when the device has no sensor.
    glm::vec3 gravity{0.0f};
    bool gravitySensor = false;

    /// Clears what holds for one frame only (presses and releases).
    void BeginFrame()
    {
        pointerPressed = false;
        pointerReleased = false;
        keysPressed.reset();
        keysReleased.reset();
        gamepadPressed.reset();
    }

    void SetKey(Key key, bool down)
    {
        const auto i = static_cast<std::size_t>(key);
        if (key == Key::None || i >= kKeyCount || keysHeld.test(i) == down)
            return;
        keysHeld.set(i, down);
        (down ? keysPressed : keysReleased).set(i);
    }

    void SetPointer(bool down)
    {
        if (pointerHeld == down)
            return;
        pointerHeld = down;
        (down ? pointerPressed : pointerReleased) = true;
    }

    void SetGamepadButton(GamepadButton button, bool down)
    {
        const auto i = static_cast<std::size_t>(button);
        if (i >= kGamepadButtonCount || gamepadHeld.test(i) == down)
            return;
        gamepadHeld.set(i, down);
        if (down)
            gamepadPressed.set(i);
    }
};

} // namespace Orvel
