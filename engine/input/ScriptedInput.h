#pragma once
// An input back-end that plays a script instead of reading a device: a timeline of pointer, key,
// gamepad and sensor events, each applied at the start of a given frame (Time::frameCount(), the first
// frame is 1), and calls a bot makes as it goes, applied at the start of the next frame. Tests and the
// headless game use it.
//
//   auto input = std::make_unique<Orvel::ScriptedInput>();
//   input->PointerDown(3, {270, 480}).PointerMove(4, {300, 480}).PointerUp(6);

#include "engine/input/InputBackend.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Orvel
{

class ScriptedInput : public InputBackend
{
public:
    struct Event
    {
        enum class Type
        {
            PointerDown,
            PointerUp,
            PointerMove,
            KeyDown,
            KeyUp,
            GamepadDown,
            GamepadUp,
            Stick,
            Touches,
            Gravity,
        };
        int frame = 0;
        Type type = Type::PointerMove;
        /// Pointer position (x, y), stick (x, y) or gravity (x, y, z).
        glm::vec3 value{0.0f};
        bool hasPosition = false;
        Key key = Key::None;
        GamepadButton button = GamepadButton::A;
        int count = 0;
    };

    ScriptedInput();
    const char* BackendName() const override { return "Scripted"; }

    // The timeline. An event for a frame that has already begun takes effect at the next frame.
    ScriptedInput& PointerDown(int frame, glm::vec2 position);
    /// Lifts the pointer where it is.
    ScriptedInput& PointerUp(int frame);
    ScriptedInput& PointerUp(int frame, glm::vec2 position);
    ScriptedInput& PointerMove(int frame, glm::vec2 position);
    /// Down in this frame, up in the next.
    ScriptedInput& Tap(int frame, glm::vec2 position);
    /// Down at from in this frame, moving evenly to reach `to` after `frames` frames, up in the frame after.
    ScriptedInput& Drag(int frame, glm::vec2 from, glm::vec2 to, int frames);
    ScriptedInput& KeyDown(int frame, Key key);
    ScriptedInput& KeyUp(int frame, Key key);
    ScriptedInput& GamepadDown(int frame, GamepadButton button);
    ScriptedInput& GamepadUp(int frame, GamepadButton button);
    ScriptedInput& Stick(int frame, glm::vec2 value);
    ScriptedInput& Touches(int frame, int count);
    ScriptedInput& Gravity(int frame, glm::vec3 gravity);

    /// Adds the events of a script: an array (or {"events": [...]}) of objects with "frame", "type"
    /// (pointerDown, pointerUp, pointerMove, tap, keyDown, keyUp, gamepadDown, gamepadUp, stick, touches,
    /// gravity) and "position" / "key" / "button" / "value" / "count" as the type needs. False with one
    /// error line naming the source and the entry, and nothing added, when an entry is bad.
    bool LoadJson(const nlohmann::json& script, const std::string& sourceName);
    /// Loads a script file from the assets folder; false with one error line when missing or bad.
    bool LoadFile(const std::string& assetPath);

    // A bot's calls, applied at the start of the next frame in the order made.
    void PressPointer(glm::vec2 position);
    void ReleasePointer();
    void MovePointer(glm::vec2 position);
    void PressKey(Key key);
    void ReleaseKey(Key key);
    void PressGamepad(GamepadButton button);
    void ReleaseGamepad(GamepadButton button);
    void SetStick(glm::vec2 value);
    void SetTouchCount(int count);
    void SetGravity(glm::vec3 gravity);

    /// Events not applied yet.
    std::size_t PendingCount() const;
    /// The frame of the last timeline event (0 when there is none).
    int LastFrame() const;
    void Clear();

    void Poll(InputState& state) override;

private:
    void Schedule(const Event& event);
    void Immediate(Event event);
    static void Apply(const Event& event, InputState& state);

    std::vector<Event> _timeline;
    std::size_t _next = 0;
    std::vector<Event> _immediate;
    int _lastPolledFrame = 0;
};

} // namespace Orvel
