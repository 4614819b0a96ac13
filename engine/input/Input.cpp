/*
 * Answers the game's input questions from the current frame's snapshot. State picks the live
 * system's InputState or the idle one, so callers need no null check, and nothing here changes it.
 * The named axes and buttons merge keyboard and gamepad through small helpers; an unknown name
 * falls out of the lookup to ReportUnknown and reads as idle.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace Orvel
{
namespace
{
const InputState kIdle{};

bool Held(const InputState& s, Key key)
{
    return s.keysHeld.test(static_cast<std::size_t>(key));
}
bool Pressed(const InputState& s, Key key)
{
    return s.keysPressed.test(static_cast<std::size_t>(key));
}
bool PadHeld(const InputState& s, GamepadButton b)
{
    return s.gamepadHeld.test(static_cast<std::size_t>(b));
}
bool PadPressed(const InputState& s, GamepadButton b)
{
    return s.gamepadPressed.test(static_cast<std::size_t>(b));
}

/// Logs an unknown axis or button name once, so a per-frame query does not flood the log.
void ReportUnknown(const char* what, std::string_view name)
{
    // Keyed by the name alone: an unknown "Jump" asked for as an axis and then as a button is
    // logged once. std::less<> lets find take the string_view without building a string.
    static std::set<std::string, std::less<>> reported;
    if (reported.find(name) != reported.end())
        return;
    reported.emplace(name);
    LogError("Input: no " + std::string(what) + " named '" + std::string(name) + "'");
}

// Opposite directions cancel: A and D together give 0. The two keys of one side count once, so
// Left and A give -1, not -2.
float KeyAxis(const InputState& s, Key negativeA, Key negativeB, Key positiveA, Key positiveB)
{
    float v = 0.0f;
    if (Held(s, negativeA) || Held(s, negativeB))
        v -= 1.0f;
    if (Held(s, positiveA) || Held(s, positiveB))
        v += 1.0f;
    return v;
}

// The D-pad overrides the stick: with the stick at 0.4, left gives -1, and left with right gives
// 0, not 0.4.
float PadAxis(const InputState& s, float stick, GamepadButton negative, GamepadButton positive)
{
    float v = stick;
    if (PadHeld(s, negative))
        v = -1.0f;
    if (PadHeld(s, positive))
        v = PadHeld(s, negative) ? 0.0f : 1.0f;
    return v;
}

/// The input with the larger magnitude wins, so a key press is not weakened by a resting stick.
float Strongest(float a, float b)
{
    // On a tie the first argument wins; GetAxis passes the keys first, so Left against a stick at
    // full right gives -1.
    return std::fabs(a) >= std::fabs(b) ? a : b;
}

enum class ButtonName
{
    Unknown,
    A,
    B
};

ButtonName ParseButton(std::string_view name)
{
    if (name == "A" || name == "Submit")
        return ButtonName::A;
    if (name == "B" || name == "Cancel")
        return ButtonName::B;
    return ButtonName::Unknown;
}
} // namespace

// The reference is to the live system's own state: the next poll changes it, and it must not be
// kept beyond that system's life.
const InputState& Input::State()
{
    const InputSystem* system = InputSystem::Current();
    return system ? system->State() : kIdle;
}

bool Input::PointerHeld()
{
    return State().pointerHeld;
}
bool Input::PointerPressed()
{
    return State().pointerPressed;
}
bool Input::PointerReleased()
{
    return State().pointerReleased;
}
glm::vec2 Input::PointerPosition()
{
    return State().pointerPosition;
}
int Input::TouchCount()
{
    return State().touchCount;
}

bool Input::KeyHeld(Key key)
{
    const auto i = static_cast<std::size_t>(key);
    // The range check comes first because bitset::test throws on an index past the end; a key out
    // of range reads as up.
    return i < kKeyCount && State().keysHeld.test(i);
}

bool Input::KeyPressed(Key key)
{
    const auto i = static_cast<std::size_t>(key);
    return i < kKeyCount && State().keysPressed.test(i);
}

bool Input::KeyReleased(Key key)
{
    const auto i = static_cast<std::size_t>(key);
    return i < kKeyCount && State().keysReleased.test(i);
}

bool Input::AnyKeyHeld()
{
    const InputState& s = State();
    return s.keysHeld.any() || s.gamepadHeld.any() || s.pointerHeld || s.touchCount > 0;
}

bool Input::AnyKeyOrButtonHeld()
{
    const InputState& s = State();
    return s.keysHeld.any() || s.gamepadHeld.any();
}

float Input::GetAxis(std::string_view name)
{
    const InputState& s = State();
    if (name == "Horizontal")
        return Strongest(KeyAxis(s, Key::LeftArrow, Key::A, Key::RightArrow, Key::D),
                         PadAxis(s, s.leftStick.x, GamepadButton::DpadLeft, GamepadButton::DpadRight));
    if (name == "Vertical")
        return Strongest(KeyAxis(s, Key::DownArrow, Key::S, Key::UpArrow, Key::W),
                         PadAxis(s, s.leftStick.y, GamepadButton::DpadDown, GamepadButton::DpadUp));
    ReportUnknown("axis", name);
    return 0.0f;
}

bool Input::ButtonHeld(std::string_view name)
{
    const InputState& s = State();
    switch (ParseButton(name))
    {
    case ButtonName::A:
        return Held(s, Key::Return) || Held(s, Key::Space) || Held(s, Key::KeypadEnter) ||
               PadHeld(s, GamepadButton::A);
    case ButtonName::B:
        return Held(s, Key::Escape) || PadHeld(s, GamepadButton::B);
    case ButtonName::Unknown:
        break;
    }
    ReportUnknown("button", name);
    return false;
}

// Tests each source's own press, so Return going down while Space is held counts as a new press.
bool Input::ButtonPressed(std::string_view name)
{
    const InputState& s = State();
    switch (ParseButton(name))
    {
    case ButtonName::A:
        return Pressed(s, Key::Return) || Pressed(s, Key::Space) || Pressed(s, Key::KeypadEnter) ||
               PadPressed(s, GamepadButton::A);
    case ButtonName::B:
        return Pressed(s, Key::Escape) || PadPressed(s, GamepadButton::B);
    case ButtonName::Unknown:
        break;
    }
    ReportUnknown("button", name);
    return false;
}

bool Input::BackPressed()
{
    const InputState& s = State();
    // Escape and gamepad B also make ButtonPressed("B") true in the same frame; only the Back
    // button is added here.
    return Pressed(s, Key::Escape) || PadPressed(s, GamepadButton::B) || PadPressed(s, GamepadButton::Back);
}

glm::vec3 Input::Gravity()
{
    return State().gravity;
}
bool Input::GravitySensorAvailable()
{
    return State().gravitySensor;
}

} // namespace Orvel
