/*
 * Plays input from a script or from code into InputState. JSON entries and the chained calls with
 * a frame number go through Schedule into _timeline, sorted by frame, while the calls without one
 * go to _immediate. Poll drains _immediate first, then applies the timeline up to Time's current
 * frame, moving _next past what is done. State changes go through Apply, so nothing shows before
 * the next Poll. A scheduled event whose frame has been polled already joins _immediate instead of
 * being lost.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

namespace Orvel
{
namespace
{
using Type = ScriptedInput::Event::Type;

// Listed in GamepadButton order, since ButtonFromName casts the index to the enum; the assert
// checks the number of names, not their order.
constexpr std::string_view kButtonNames[] = {"A",     "B",      "X",        "Y",        "Back",
                                             "Start", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
static_assert(std::size(kButtonNames) == kGamepadButtonCount, "one name per gamepad button");

bool ButtonFromName(std::string_view name, GamepadButton& out)
{
    for (std::size_t i = 0; i < kGamepadButtonCount; ++i)
        if (kButtonNames[i] == name)
        {
            out = static_cast<GamepadButton>(i);
            return true;
        }
    return false;
}

ScriptedInput::Event Make(int frame, Type type)
{
    ScriptedInput::Event e;
    e.frame = frame;
    e.type = type;
    return e;
}

// hasPosition tells a real (0, 0) from an event without a place, which leaves the pointer where it
// is.
ScriptedInput::Event WithPosition(ScriptedInput::Event e, glm::vec2 position)
{
    e.value = glm::vec3(position, 0.0f);
    e.hasPosition = true;
    return e;
}

// Takes an array of exactly n finite numbers; n is 2 or 3 here, as out has three places. Items
// before a bad one are already written, so callers give up the entry on false.
bool ReadFloats(const nlohmann::json& v, int n, glm::vec3& out)
{
    if (!v.is_array() || v.size() != static_cast<std::size_t>(n))
        return false;
    for (int i = 0; i < n; ++i)
    {
        const auto& item = v[static_cast<std::size_t>(i)];
        if (!item.is_number() || !std::isfinite(item.get<double>()))
            return false;
        out[i] = item.get<float>();
    }
    return true;
}

/// Parses one script entry into one or two events; false with err set when the entry is bad.
bool ParseEntry(const nlohmann::json& entry, std::vector<ScriptedInput::Event>& out, std::string& err)
{
    if (!entry.is_object())
    {
        err = "expected an object";
        return false;
    }
    const auto frameIt = entry.find("frame");
    // Read as 64-bit so the limit can be tested before the narrowing to int; the limit also leaves
    // room for the frame + 1 of a tap.
    if (frameIt == entry.end() || !frameIt->is_number_integer() || frameIt->get<std::int64_t>() < 1 ||
        frameIt->get<std::int64_t>() > 1'000'000'000)
    {
        err = "\"frame\" must be a whole number of at least 1";
        return false;
    }
    const int frame = frameIt->get<int>();
    const auto typeIt = entry.find("type");
    if (typeIt == entry.end() || !typeIt->is_string())
    {
        err = "\"type\" must be a text";
        return false;
    }
    const std::string type = typeIt->get<std::string>();

    // Adds exactly one event and returns true, or adds none, sets err and returns false. A missing
    // position passes only when not required; one that is there but malformed fails either way.
    auto position = [&](bool required, ScriptedInput::Event e) -> bool
    {
        const auto it = entry.find("position");
        if (it == entry.end())
        {
            if (required)
                err = "\"position\" is missing";
            else
                out.push_back(e);
            return !required;
        }
        glm::vec3 p(0.0f);
        if (!ReadFloats(*it, 2, p))
        {
            err = "\"position\" must be [x, y]";
            return false;
        }
        out.push_back(WithPosition(e, glm::vec2(p)));
        return true;
    };
    auto key = [&](Type t) -> bool
    {
        const auto it = entry.find("key");
        const Key k =
            (it != entry.end() && it->is_string()) ? KeyFromName(it->get<std::string>()) : Key::None;
        if (k == Key::None)
        {
            err = "\"key\" must name a key";
            return false;
        }
        auto e = Make(frame, t);
        e.key = k;
        out.push_back(e);
        return true;
    };
    auto button = [&](Type t) -> bool
    {
        const auto it = entry.find("button");
        GamepadButton b{};
        if (it == entry.end() || !it->is_string() || !ButtonFromName(it->get<std::string>(), b))
        {
            err = "\"button\" must name a gamepad button";
            return false;
        }
        auto e = Make(frame, t);
        e.button = b;
        out.push_back(e);
        return true;
    };

    if (type == "pointerDown")
        return position(true, Make(frame, Type::PointerDown));
    if (type == "pointerUp")
        return position(false, Make(frame, Type::PointerUp));
    if (type == "pointerMove")
        return position(true, Make(frame, Type::PointerMove));
    if (type == "tap")
    {
        // One entry becomes two events: a tap at frame 10 goes down on 10 and up on 11, so the
        // pointer reads as held for a whole frame.
        if (!position(true, Make(frame, Type::PointerDown)))
            return false;
        out.push_back(Make(frame + 1, Type::PointerUp));
        return true;
    }
    if (type == "keyDown")
        return key(Type::KeyDown);
    if (type == "keyUp")
        return key(Type::KeyUp);
    if (type == "gamepadDown")
        return button(Type::GamepadDown);
    if (type == "gamepadUp")
        return button(Type::GamepadUp);
    if (type == "stick" || type == "gravity")
    {
        const bool stick = type == "stick";
        auto e = Make(frame, stick ? Type::Stick : Type::Gravity);
        const auto it = entry.find("value");
        if (it == entry.end() || !ReadFloats(*it, stick ? 2 : 3, e.value))
        {
            err = stick ? "\"value\" must be [x, y]" : "\"value\" must be [x, y, z]";
            return false;
        }
        out.push_back(e);
        return true;
    }
    if (type == "touches")
    {
        const auto it = entry.find("count");
        if (it == entry.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0 ||
            it->get<std::int64_t>() > 32)
        {
            err = "\"count\" must be a whole number from 0 to 32";
            return false;
        }
        auto e = Make(frame, Type::Touches);
        e.count = it->get<int>();
        out.push_back(e);
        return true;
    }
    err = "unknown type '" + type + "'";
    return false;
}
} // namespace

ScriptedInput::ScriptedInput()
{
    _immediate.reserve(64);
}

void ScriptedInput::Schedule(const Event& event)
{
    // That frame's poll is over, so its place in the timeline would lie among the applied entries;
    // the event is applied at the next poll.
    if (event.frame <= _lastPolledFrame)
    {
        Immediate(event);
        return;
    }
    // The search starts at _next, as entries before it are applied and must not move. upper_bound
    // puts the event after those of the same frame: 5 into 3, 5, 8 lands before the 8, so calls
    // for one frame apply in the order they were made.
    const auto at = std::upper_bound(_timeline.begin() + static_cast<std::ptrdiff_t>(_next), _timeline.end(),
                                     event.frame, [](int f, const Event& e) { return f < e.frame; });
    _timeline.insert(at, event);
}

void ScriptedInput::Immediate(Event event)
{
    event.frame = 0;
    _immediate.push_back(event);
}

ScriptedInput& ScriptedInput::PointerDown(int frame, glm::vec2 position)
{
    Schedule(WithPosition(Make(frame, Type::PointerDown), position));
    return *this;
}

ScriptedInput& ScriptedInput::PointerUp(int frame)
{
    Schedule(Make(frame, Type::PointerUp));
    return *this;
}

ScriptedInput& ScriptedInput::PointerUp(int frame, glm::vec2 position)
{
    Schedule(WithPosition(Make(frame, Type::PointerUp), position));
    return *this;
}

ScriptedInput& ScriptedInput::PointerMove(int frame, glm::vec2 position)
{
    Schedule(WithPosition(Make(frame, Type::PointerMove), position));
    return *this;
}

ScriptedInput& ScriptedInput::Tap(int frame, glm::vec2 position)
{
    PointerDown(frame, position);
    return PointerUp(frame + 1);
}

ScriptedInput& ScriptedInput::Drag(int frame, glm::vec2 from, glm::vec2 to, int frames)
{
    // At least one step, which also keeps the division below from dividing by zero. From (0, 0) to
    // (100, 0) at frame 10 with 4 frames: down on 10, moves on 11 to 14 at x = 25, 50, 75 and 100,
    // up on 15, so the pointer is held on the target for a frame before the release.
    frames = std::max(frames, 1);
    PointerDown(frame, from);
    for (int i = 1; i <= frames; ++i)
        PointerMove(frame + i, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    return PointerUp(frame + frames + 1);
}

ScriptedInput& ScriptedInput::KeyDown(int frame, Key key)
{
    auto e = Make(frame, Type::KeyDown);
    e.key = key;
    Schedule(e);
    return *this;
}

ScriptedInput& ScriptedInput::KeyUp(int frame, Key key)
{
    auto e = Make(frame, Type::KeyUp);
    e.key = key;
    Schedule(e);
    return *this;
}

ScriptedInput& ScriptedInput::GamepadDown(int frame, GamepadButton button)
{
    auto e = Make(frame, Type::GamepadDown);
    e.button = button;
    Schedule(e);
    return *this;
}

ScriptedInput& ScriptedInput::GamepadUp(int frame, GamepadButton button)
{
    auto e = Make(frame, Type::GamepadUp);
    e.button = button;
    Schedule(e);
    return *this;
}

ScriptedInput& ScriptedInput::Stick(int frame, glm::vec2 value)
{
    auto e = Make(frame, Type::Stick);
    e.value = glm::vec3(value, 0.0f);
    Schedule(e);
    return *this;
}

ScriptedInput& ScriptedInput::Touches(int frame, int count)
{
    auto e = Make(frame, Type::Touches);
    e.count = count;
    Schedule(e);
    return *this;
}

ScriptedInput& ScriptedInput::Gravity(int frame, glm::vec3 gravity)
{
    auto e = Make(frame, Type::Gravity);
    e.value = gravity;
    Schedule(e);
    return *this;
}

bool ScriptedInput::LoadJson(const nlohmann::json& script, const std::string& sourceName)
{
    const nlohmann::json* entries = &script;
    // Accepts the bare array or an object holding it; an object without "events" fails the array
    // check.
    if (script.is_object() && script.contains("events"))
        entries = &script["events"];
    if (!entries->is_array())
    {
        LogError("ScriptedInput: '" + sourceName + "' must be an array of events or {\"events\": [...]}");
        return false;
    }
    // Parsed into a separate list first, so one bad entry rejects the whole script and leaves the
    // timeline as it was.
    std::vector<Event> parsed;
    for (std::size_t i = 0; i < entries->size(); ++i)
    {
        std::string err;
        if (!ParseEntry((*entries)[i], parsed, err))
        {
            LogError("ScriptedInput: '" + sourceName + "' event " + std::to_string(i) + ": " + err);
            return false;
        }
    }
    for (const Event& e : parsed)
        Schedule(e);
    return true;
}

bool ScriptedInput::LoadFile(const std::string& assetPath)
{
    const auto text = AssetPaths::ReadText(assetPath);
    if (!text)
        return false;
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded())
    {
        LogError("ScriptedInput: '" + assetPath + "' is not valid JSON");
        return false;
    }
    return LoadJson(json, assetPath);
}

// The calls from here to SetGravity queue for the next Poll, so Input does not see them until
// then.
void ScriptedInput::PressPointer(glm::vec2 position)
{
    Immediate(WithPosition(Make(0, Type::PointerDown), position));
}
void ScriptedInput::ReleasePointer()
{
    Immediate(Make(0, Type::PointerUp));
}
void ScriptedInput::MovePointer(glm::vec2 position)
{
    Immediate(WithPosition(Make(0, Type::PointerMove), position));
}

void ScriptedInput::PressKey(Key key)
{
    auto e = Make(0, Type::KeyDown);
    e.key = key;
    Immediate(e);
}

void ScriptedInput::ReleaseKey(Key key)
{
    auto e = Make(0, Type::KeyUp);
    e.key = key;
    Immediate(e);
}

void ScriptedInput::PressGamepad(GamepadButton button)
{
    auto e = Make(0, Type::GamepadDown);
    e.button = button;
    Immediate(e);
}

void ScriptedInput::ReleaseGamepad(GamepadButton button)
{
    auto e = Make(0, Type::GamepadUp);
    e.button = button;
    Immediate(e);
}

void ScriptedInput::SetStick(glm::vec2 value)
{
    auto e = Make(0, Type::Stick);
    e.value = glm::vec3(value, 0.0f);
    Immediate(e);
}

void ScriptedInput::SetTouchCount(int count)
{
    auto e = Make(0, Type::Touches);
    e.count = count;
    Immediate(e);
}

void ScriptedInput::SetGravity(glm::vec3 gravity)
{
    auto e = Make(0, Type::Gravity);
    e.value = gravity;
    Immediate(e);
}

std::size_t ScriptedInput::PendingCount() const
{
    // Entries before _next are applied but may still be stored: 10 entries with _next at 4 and 2
    // live events give 8.
    return _timeline.size() - _next + _immediate.size();
}

int ScriptedInput::LastFrame() const
{
    return _timeline.empty() ? 0 : _timeline.back().frame;
}

// Forgets events, not their effects: a key already down stays down until a new event releases it.
// _next has to return to 0 with the emptied timeline, which it indexes.
void ScriptedInput::Clear()
{
    _timeline.clear();
    _next = 0;
    _immediate.clear();
}

void ScriptedInput::Apply(const Event& e, InputState& state)
{
    switch (e.type)
    {
    case Type::PointerDown:
    case Type::PointerUp:
    case Type::PointerMove:
        if (e.hasPosition)
            state.pointerPosition = glm::vec2(e.value);
        if (e.type != Type::PointerMove)
            state.SetPointer(e.type == Type::PointerDown);
        break;
    case Type::KeyDown:
    case Type::KeyUp:
        // SetKey ignores a state that does not change, so a second keyDown gives no second press.
        state.SetKey(e.key, e.type == Type::KeyDown);
        break;
    case Type::GamepadDown:
    case Type::GamepadUp:
        // A gamepad or stick event marks a gamepad as connected; no event type here clears that
        // again.
        state.gamepadConnected = true;
        state.SetGamepadButton(e.button, e.type == Type::GamepadDown);
        break;
    case Type::Stick:
        state.gamepadConnected = true;
        state.leftStick = glm::clamp(glm::vec2(e.value), glm::vec2(-1.0f), glm::vec2(1.0f));
        break;
    case Type::Touches:
        state.touchCount = std::clamp(e.count, 0, 32);
        break;
    case Type::Gravity:
        state.gravity = e.value;
        // Set even for a zero vector, so a sensor that reads zero differs from having no sensor.
        state.gravitySensor = true;
        break;
    }
}

void ScriptedInput::Poll(InputState& state)
{
    const int frame = Time::frameCount();
    for (const Event& e : _immediate)
        Apply(e, state);
    _immediate.clear();
    // The <= also picks up events of frames that were skipped: with down on 5, up on 6 and the
    // next poll at 7, the pointer shows both pressed and released but not held.
    while (_next < _timeline.size() && _timeline[_next].frame <= frame)
        Apply(_timeline[_next++], state);
    _lastPolledFrame = frame;
    // Applied events are dropped now and then, so a long run that keeps scheduling stays small.
    if (_next >= 256 && _next * 2 >= _timeline.size())
    {
        // The condition waits until at least half the list is done, so moving the rest down stays
        // cheap on average: with 600 entries that is at 300 applied, with 400 at 256. Pending
        // entries keep their order.
        _timeline.erase(_timeline.begin(), _timeline.begin() + static_cast<std::ptrdiff_t>(_next));
        _next = 0;
    }
}

} // namespace Orvel
