/*
 * Turns SDL input into the frame's InputState. Poll has the window gather its events, passes each
 * one to Handle, which records keys, pointer, fingers and gamepad buttons, and then samples the
 * stick and accelerometer directly. Mouse and touch share one pointer: _primaryFinger says which
 * finger drives it, and mouse events are ignored until that finger lifts. One controller is open
 * at a time, opened by the constructor or a device-added event and matched to later events by its
 * instance id. If the controller and sensor subsystems fail to start, keyboard, mouse and touch
 * still work from the window's events.
 */
#include "engine/input/SdlInput.h"

#include "engine/core/Log.h"
#include "engine/window/Window.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>

namespace Orvel
{
namespace
{
Key FromScancode(SDL_Scancode code)
{
    // SDL numbers the letters consecutively, so an offset from A is enough: SDL_SCANCODE_C is A +
    // 2 and becomes Key::A + 2. This and the two ranges below rely on Key listing its values in
    // the same unbroken order.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    // SDL places 0 after 9, so the range covers 1 to 9 and the switch handles 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code)
    {
    case SDL_SCANCODE_0:
        return Key::Alpha0;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Return;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    // Android's back button arrives as this scancode, so it acts as Escape.
    case SDL_SCANCODE_AC_BACK:
        return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_INSERT:
        return Key::Insert;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    case SDL_SCANCODE_PAGEUP:
        return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return Key::PageDown;
    case SDL_SCANCODE_LEFT:
        return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
        return Key::RightArrow;
    case SDL_SCANCODE_UP:
        return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
        return Key::DownArrow;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightControl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    case SDL_SCANCODE_MINUS:
        return Key::Minus;
    case SDL_SCANCODE_EQUALS:
        return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET:
        return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
        return Key::RightBracket;
    case SDL_SCANCODE_SEMICOLON:
        return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
        return Key::Quote;
    case SDL_SCANCODE_COMMA:
        return Key::Comma;
    case SDL_SCANCODE_PERIOD:
        return Key::Period;
    case SDL_SCANCODE_SLASH:
        return Key::Slash;
    case SDL_SCANCODE_BACKSLASH:
        return Key::Backslash;
    case SDL_SCANCODE_GRAVE:
        return Key::BackQuote;
    case SDL_SCANCODE_KP_ENTER:
        return Key::KeypadEnter;
    // Handle passes this result to SetKey too, so an unmapped key reaches it as Key::None.
    default:
        return Key::None;
    }
}

// Writes out only when it returns true; the caller must not read it otherwise.
bool FromControllerButton(Uint8 button, GamepadButton& out)
{
    switch (button)
    {
    case SDL_CONTROLLER_BUTTON_A:
        out = GamepadButton::A;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = GamepadButton::B;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = GamepadButton::X;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = GamepadButton::Y;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        out = GamepadButton::Back;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = GamepadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = GamepadButton::DpadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = GamepadButton::DpadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = GamepadButton::DpadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = GamepadButton::DpadRight;
        return true;
    default:
        return false;
    }
}

/// A radial dead zone, rescaled so the stick still reaches 1 at the rim.
glm::vec2 ApplyDeadZone(glm::vec2 v, float deadZone)
{
    const float length = glm::length(v);
    // Returning here also keeps the division by length below away from zero, as long as deadZone
    // is positive.
    if (length < deadZone)
        return glm::vec2(0.0f);
    // With a dead zone of 0.2, a length of 0.6 gives 0.4 / 0.8 = 0.5, and 0.2 gives 0, so there is
    // no jump at the edge. The cap handles diagonals whose length exceeds 1.
    const float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    return v / length * scaled;
}
} // namespace

SdlInput::SdlInput(std::shared_ptr<Window> window) : _window(std::move(window))
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0)
        _subsystems = true;
    else
        LogWarning(std::string("SdlInput: no game controller or sensor support (") + SDL_GetError() + ")");
    if (!_subsystems)
        return;
    // Stops at the first controller that opens; one that fails to open leaves _controller null and
    // the next is tried.
    for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i)
        if (SDL_IsGameController(i))
            OpenController(i);
    for (int i = 0; i < SDL_NumSensors() && !_sensor; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            _sensor = SDL_SensorOpen(i);
}

SdlInput::~SdlInput()
{
    // Devices are closed before the subsystem that owns them is shut down.
    CloseController();
    if (_sensor)
        SDL_SensorClose(_sensor);
    if (_subsystems)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

void SdlInput::OpenController(int deviceIndex)
{
    _controller = SDL_GameControllerOpen(deviceIndex);
    if (!_controller)
        return;
    // The device index is only a position in the current list and can shift as devices come and
    // go. Button and removal events carry the instance id, so that is what is kept.
    _controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_controller));
    // Set only when the sensor exists and was switched on (0 means success); ReadSensor relies on
    // this before asking for data.
    _controllerAccel = SDL_GameControllerHasSensor(_controller, SDL_SENSOR_ACCEL) &&
                       SDL_GameControllerSetSensorEnabled(_controller, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
    Log(std::string("SdlInput: game controller '") +
        (SDL_GameControllerName(_controller) ? SDL_GameControllerName(_controller) : "?") + "' connected");
}

void SdlInput::CloseController()
{
    if (_controller)
        SDL_GameControllerClose(_controller);
    // The id goes back to -1 so that late events from the closed controller no longer match.
    _controller = nullptr;
    _controllerId = -1;
    _controllerAccel = false;
}

glm::vec2 SdlInput::MousePixels(int x, int y) const
{
    // At least 1, so the scale below never divides by zero.
    const int w = std::max(1, _window->Width());
    const int h = std::max(1, _window->Height());
    const float sx = static_cast<float>(_window->PixelWidth()) / static_cast<float>(w);
    const float sy = static_cast<float>(_window->PixelHeight()) / static_cast<float>(h);
    // Scales window units to pixels and flips y to grow upwards. In a 400x300 window with 800x600
    // pixels, (10, 0) becomes (20, 598), and the bottom row, y = 299, becomes 0.
    return {static_cast<float>(x) * sx, static_cast<float>(h - 1 - y) * sy};
}

glm::vec2 SdlInput::FingerPixels(float x, float y) const
{
    // SDL gives finger positions as fractions of the window from the top left, so y = 0.25 at a
    // pixel height of 600 becomes 450.
    return {x * static_cast<float>(_window->PixelWidth()),
            (1.0f - y) * static_cast<float>(_window->PixelHeight())};
}

int SdlInput::FingerSlot(std::int64_t fingerId) const
{
    // Only the first _fingerCount entries are live; later ones may hold ids of lifted fingers.
    for (int i = 0; i < _fingerCount; ++i)
        if (_fingers[i] == fingerId)
            return i;
    return -1;
}

void SdlInput::Handle(const SDL_Event& e, InputState& state)
{
    switch (e.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat events of a held key are dropped, so holding it counts as one press.
        if (!e.key.repeat)
            state.SetKey(FromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && _primaryFinger < 0)
            state.pointerPosition = MousePixels(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events too; the mouse copies SDL makes of them are skipped.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && _primaryFinger < 0)
        {
            state.pointerPosition = MousePixels(e.button.x, e.button.y);
            state.SetPointer(e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    case SDL_FINGERDOWN:
        // A finger already listed is not added twice, and a full table ignores further ones.
        if (FingerSlot(e.tfinger.fingerId) < 0 && _fingerCount < kMaxFingers)
            _fingers[_fingerCount++] = e.tfinger.fingerId;
        // A finger takes the pointer only when neither another finger nor the mouse button holds
        // it.
        if (_primaryFinger < 0 && !state.pointerHeld)
        {
            _primaryFinger = e.tfinger.fingerId;
            state.pointerPosition = FingerPixels(e.tfinger.x, e.tfinger.y);
            state.SetPointer(true);
        }
        break;
    case SDL_FINGERMOTION:
        if (e.tfinger.fingerId == _primaryFinger)
            state.pointerPosition = FingerPixels(e.tfinger.x, e.tfinger.y);
        break;
    case SDL_FINGERUP:
        // The last entry fills the gap, so order is not kept: with {7, 8, 9}, lifting 7 leaves {9,
        // 8}.
        if (const int slot = FingerSlot(e.tfinger.fingerId); slot >= 0)
            _fingers[slot] = _fingers[--_fingerCount];
        if (e.tfinger.fingerId == _primaryFinger)
        {
            // Fingers still down are not promoted; the next finger to touch becomes the primary
            // one.
            _primaryFinger = -1;
            state.pointerPosition = FingerPixels(e.tfinger.x, e.tfinger.y);
            state.SetPointer(false);
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For this event, which is a device index, as OpenController expects; in the removal event
        // below it is an instance id.
        if (!_controller)
            OpenController(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (e.cdevice.which == _controllerId)
        {
            CloseController();
            // No release events will come from a controller that is gone, so its buttons and stick
            // are cleared here.
            state.gamepadHeld.reset();
            state.leftStick = glm::vec2(0.0f);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.which == _controllerId)
        {
            GamepadButton button;
            if (FromControllerButton(e.cbutton.button, button))
                state.SetGamepadButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
    case SDL_WINDOWEVENT:
        // A window that loses focus never sees the key and button releases; let go of everything.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            for (std::size_t i = 0; i < kKeyCount; ++i)
                if (state.keysHeld.test(i))
                    state.SetKey(static_cast<Key>(i), false);
            // A finger's press is left alone, since its own finger-up event ends it.
            if (_primaryFinger < 0)
                state.SetPointer(false);
        }
        break;
    default:
        break;
    }
}

void SdlInput::ReadController(InputState& state)
{
    state.gamepadConnected = _controller != nullptr;
    if (!_controller)
        return;
    // SDL axes run from -32768 to 32767, so full negative falls slightly below -1 and needs the
    // clamp.
    const auto axis = [&](SDL_GameControllerAxis a) {
        return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(_controller, a)) / 32767.0f, -1.0f,
                          1.0f);
    };
    // SDL's stick y grows downwards; ours grows upwards.
    state.leftStick =
        ApplyDeadZone({axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)}, kStickDeadZone);
}

void SdlInput::ReadSensor(InputState& state)
{
    float data[3] = {0.0f, 0.0f, 0.0f};
    bool read = false;
    // The device's own accelerometer wins; the controller's is used only when there is none.
    if (_sensor)
        read = SDL_SensorGetData(_sensor, data, 3) == 0;
    else if (_controller && _controllerAccel)
        read = SDL_GameControllerGetSensorData(_controller, SDL_SENSOR_ACCEL, data, 3) == 0;
    // When nothing could be read, the flag is false and gravity is zero. Otherwise gravity is in
    // units of g: a reading of (0, 9.80665, 0) gives (0, -1, 0).
    state.gravitySensor = read;
    // An accelerometer at rest reads the push of the ground, the opposite of gravity.
    state.gravity = read ? -glm::vec3(data[0], data[1], data[2]) / SDL_STANDARD_GRAVITY : glm::vec3(0.0f);
}

void SdlInput::Poll(InputState& state)
{
    // The pixel conversions use _window unchecked and are reached only through here.
    if (!_window)
        return;
    _window->PollEvents();
    for (const SDL_Event& e : _window->FrameEvents())
        Handle(e, state);
    // Events come first, so the finger count and the controller read below already reflect this
    // frame's touches, connections and removals.
    state.touchCount = _fingerCount;
    ReadController(state);
    ReadSensor(state);
}

} // namespace Orvel
