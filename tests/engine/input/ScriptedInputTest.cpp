/*
 * Plays scripted input through the engine and checks what the static Input queries report frame by
 * frame. A test hands ScriptedInput events with a frame number, or calls that carry no frame and
 * act in the next one, then steps the engine and reads Input. Frames count from 1, so the first
 * step plays frame 1. The InputSystem owns the backend, and the tests reach it through a raw
 * pointer. The last two tests need no script: one reads Input with no input system added, the
 * other checks the key names.
 */
#include "engine/input/ScriptedInput.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <string>
#include <vector>

namespace
{
using Orvel::Input;
using Orvel::Key;

// Fixture whose engine takes its input from a script. No frame has run when a test body starts, so
// events for frame 1 can still be scheduled there.
class ScriptedInputTest : public KfTest::EngineFixture
{
protected:
    ScriptedInputTest()
    {
        auto backend = std::make_unique<Orvel::ScriptedInput>();
        // Taken before the move below, which leaves `backend` empty.
        _script = backend.get();
        engine().AddSystem(std::make_unique<Orvel::InputSystem>(std::move(backend)));
    }

    // Not owned. The InputSystem holds the backend, so this pointer is good for as long as the
    // engine keeps that system.
    Orvel::ScriptedInput* _script = nullptr;
};

TEST(ScriptedInputTimeline, PointerGivesPressHeldAndReleaseInTheirFrames)
{
    struct Case
    {
        const char* name;
        // Frames of the press and the release; an `up` of 0 means the pointer is never lifted.
        int down, up;
        // Per frame 1..6: 'P' pressed (and held), 'H' held, 'R' released, 'B' pressed and released in the
        // same frame, '.' idle, '?' an impossible mix.
        const char* frames;
    };
    // Down 2 and up 4 gives ".PHR..": idle in 1, pressed and held in 2, held in 3, released and no
    // longer held in 4. The frame of the release does not count as held.
    const Case cases[] = {
        {"down 2 up 4", 2, 4, ".PHR.."},
        {"down 1 up 2", 1, 2, "PR...."},
        {"down and up in frame 3", 3, 3, "..B..."},
        {"down 5 never up", 5, 0, "....PH"},
    };
    for (const Case& c : cases)
    {
        // A new engine for each case, so that frame numbers start again at 1.
        Orvel::Engine engine;
        auto backend = std::make_unique<Orvel::ScriptedInput>();
        backend->PointerDown(c.down, {10, 20});
        if (c.up > 0)
            backend->PointerUp(c.up);
        engine.AddSystem(std::make_unique<Orvel::InputSystem>(std::move(backend)));
        std::string got;
        for (int frame = 1; frame <= 6; ++frame)
        {
            engine.Step(1.0f / 60.0f);
            const bool held = Input::PointerHeld(), pressed = Input::PointerPressed(),
                       released = Input::PointerReleased();
            // Held tells the state at the end of the frame. After a press and a release in one
            // frame it must be false, after a press alone true, after a release alone false. A mix
            // that breaks this adds '?', which no expected string contains.
            if (pressed && released)
                got += held ? '?' : 'B';
            else if (pressed)
                got += held ? 'P' : '?';
            else if (released)
                got += held ? '?' : 'R';
            else
                got += held ? 'H' : '.';
        }
        EXPECT_EQ(got, c.frames) << c.name;
    }
}

TEST_F(ScriptedInputTest, PointerPositionFollowsMovesAndStaysAfterRelease)
{
    _script->PointerDown(1, {100, 200}).PointerMove(2, {110, 205}).PointerUp(3, {120, 210});
    Step();
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(100, 200));
    Step();
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(110, 205));
    Step();
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(120, 210));
    // Nothing is scheduled for frame 4, so this step shows that the last position is kept.
    Step();
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(120, 210));
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(ScriptedInputTest, DragMovesEvenlyAndLiftsAfterTheLastMove)
{
    // Down at x = 0 in frame 1, then four moves of 40 / 4 = 10 in frames 2 to 5. The lift comes
    // one frame later, in frame 6, still at 40.
    _script->Drag(1, {0, 0}, {40, 0}, 4);
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i)
    {
        Step();
        xs.push_back(Input::PointerPosition().x);
        if (i < 5)
        {
            EXPECT_TRUE(Input::PointerHeld()) << "frame " << i + 1;
        }
    }
    EXPECT_EQ(xs, (std::vector<float>{0, 10, 20, 30, 40, 40}));
    EXPECT_TRUE(Input::PointerReleased());
}

TEST_F(ScriptedInputTest, BotCallsTakeEffectAtTheStartOfTheNextFrame)
{
    Step();
    // Carries no frame number: it waits for the next step.
    _script->PressPointer({5, 5});
    EXPECT_FALSE(Input::PointerHeld()) << "a call made during a frame must not change that frame";
    Step();
    EXPECT_TRUE(Input::PointerPressed());
    _script->ReleasePointer();
    _script->PressKey(Key::Space);
    EXPECT_TRUE(Input::PointerHeld());
    Step();
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_TRUE(Input::KeyPressed(Key::Space));
    Step();
    // The key is never released, so pressed lasts one frame while held goes on.
    EXPECT_FALSE(Input::KeyPressed(Key::Space));
    EXPECT_TRUE(Input::KeyHeld(Key::Space));
}

TEST_F(ScriptedInputTest, TimelineEventsForFramesAlreadyBegunApplyInTheNextFrame)
{
    // Frames 1 to 3 have begun, so both events below come too late for their own frame. They are
    // kept as pending and played in frame 4 rather than dropped.
    Step(3);
    _script->KeyDown(2, Key::F12);
    _script->KeyDown(3, Key::A);
    EXPECT_EQ(_script->PendingCount(), 2u);
    Step();
    EXPECT_TRUE(Input::KeyPressed(Key::F12));
    EXPECT_TRUE(Input::KeyPressed(Key::A));
    EXPECT_EQ(_script->PendingCount(), 0u);
}

TEST_F(ScriptedInputTest, AxesCombineArrowsLettersAndStick)
{
    struct Case
    {
        const char* name;
        std::vector<Key> keys;
        glm::vec2 stick;
        float horizontal, vertical;
    };
    // Opposite keys add up to 0. In the last case the down arrow gives -1 against a stick of 0.4,
    // and -1 is read; no key acts on the horizontal axis, so the stick's 0.3 is read there.
    const Case cases[] = {
        {"idle", {}, {0, 0}, 0, 0},
        {"right arrow", {Key::RightArrow}, {0, 0}, 1, 0},
        {"A and W", {Key::A, Key::W}, {0, 0}, -1, 1},
        {"left and right cancel", {Key::LeftArrow, Key::D}, {0, 0}, 0, 0},
        {"stick alone", {}, {0.5f, -0.25f}, 0.5f, -0.25f},
        {"key beats a weaker stick", {Key::DownArrow}, {0.3f, 0.4f}, 0.3f, -1},
    };
    // Each case uses two frames, one with its keys down and one with them up, so that no key
    // carries over. `frame` has to advance by as many frames as the loop steps.
    int frame = 1;
    for (const Case& c : cases)
    {
        for (Key k : c.keys)
            _script->KeyDown(frame, k);
        _script->Stick(frame, c.stick);
        Step();
        EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << c.name;
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), c.vertical) << c.name;
        for (Key k : c.keys)
            _script->KeyUp(frame + 1, k);
        frame += 2;
        Step();
    }
}

TEST_F(ScriptedInputTest, ButtonsBackKeyAndAnyKey)
{
    _script->KeyDown(1, Key::Return).KeyUp(2, Key::Return);
    _script->GamepadDown(3, Orvel::GamepadButton::A);
    // Escape and gamepad B are not released again. Both are still down in frame 6, which is what
    // lets the last check tell a press from a hold.
    _script->KeyDown(4, Key::Escape);
    _script->GamepadDown(5, Orvel::GamepadButton::B);
    Step();
    EXPECT_TRUE(Input::ButtonPressed("A"));
    EXPECT_TRUE(Input::ButtonHeld("A"));
    EXPECT_TRUE(Input::AnyKeyHeld());
    Step();
    EXPECT_FALSE(Input::ButtonHeld("A"));
    EXPECT_FALSE(Input::AnyKeyHeld());
    Step();
    EXPECT_TRUE(Input::ButtonPressed("A")) << "gamepad A";
    EXPECT_TRUE(Input::AnyKeyHeld()) << "a held gamepad button counts";
    EXPECT_FALSE(Input::BackPressed());
    Step();
    EXPECT_TRUE(Input::BackPressed()) << "Escape";
    // Gamepad B goes down in frame 5, so here Escape alone holds the button "B".
    EXPECT_TRUE(Input::ButtonHeld("B"));
    Step();
    EXPECT_TRUE(Input::BackPressed()) << "gamepad B";
    Step();
    EXPECT_FALSE(Input::BackPressed()) << "back is a press, not a hold";
}

TEST_F(ScriptedInputTest, TouchCountAndGravity)
{
    EXPECT_FALSE(Input::GravitySensorAvailable());
    _script->Touches(1, 3).Gravity(1, {0, 0, -1}).Touches(2, 0);
    Step();
    EXPECT_EQ(Input::TouchCount(), 3);
    // No key or button is down, so the touches alone make this true.
    EXPECT_TRUE(Input::AnyKeyHeld());
    EXPECT_EQ(Input::Gravity(), glm::vec3(0, 0, -1));
    EXPECT_TRUE(Input::GravitySensorAvailable());
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(ScriptedInputTest, UnknownAxisAndButtonNamesReadIdleAndLogOncePerName)
{
    KfTest::LogCapture log;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Input::GetAxis("Sideways"), 0.0f);
        EXPECT_FALSE(Input::ButtonHeld("Jump"));
    }
    EXPECT_EQ(log.Count("no axis named 'Sideways'"), 1);
    EXPECT_EQ(log.Count("no button named 'Jump'"), 1);
}

TEST_F(ScriptedInputTest, ScriptFileLoadsAllEventsOrNone)
{
    // The tap is one entry but plays as a press in its own frame and a release in the next, here
    // frames 1 and 2.
    const auto good = nlohmann::json::parse(R"({"events":[
        {"frame":1,"type":"tap","position":[30,40]},
        {"frame":2,"type":"keyDown","key":"F12"},
        {"frame":3,"type":"gamepadDown","button":"DpadUp"},
        {"frame":3,"type":"stick","value":[0.5,0]},
        {"frame":3,"type":"touches","count":2},
        {"frame":3,"type":"gravity","value":[0,-1,0]}]})");
    ASSERT_TRUE(_script->LoadJson(good, "good.json"));
    Step();
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(30, 40));
    Step();
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_TRUE(Input::KeyPressed(Key::F12));
    Step();
    // The stick's y is 0, so the 1 comes from DpadUp.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_EQ(Input::TouchCount(), 2);

    const char* bad[] = {
        R"([{"frame":0,"type":"tap","position":[1,1]}])",
        R"([{"frame":1,"type":"hover","position":[1,1]}])",
        R"([{"frame":1,"type":"pointerDown"}])",
        R"([{"frame":1,"type":"pointerMove","position":[1]}])",
        R"([{"frame":1,"type":"keyDown","key":"Hyper"}])",
        R"([{"frame":1,"type":"gamepadDown","button":"Z"}])",
        R"([{"frame":1,"type":"touches","count":-1}])",
        R"([{"frame":1,"type":"gravity","value":[0,1]}])",
        R"({"steps":[]})",
    };
    for (const char* text : bad)
    {
        KfTest::LogCapture log;
        // A good entry ahead of the bad one must not be kept either.
        auto script = nlohmann::json::parse(text);
        // The last text is an object and has no list to insert into. For the others, a loader that
        // stored entries as it went would keep the frame 9 key, and the pending count would grow
        // by one.
        if (script.is_array())
            script.insert(script.begin(), nlohmann::json::parse(R"({"frame":9,"type":"keyDown","key":"A"})"));
        const std::size_t before = _script->PendingCount();
        EXPECT_FALSE(_script->LoadJson(script, "bad.json")) << text;
        EXPECT_EQ(_script->PendingCount(), before) << text;
        EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << text;
        EXPECT_TRUE(log.Contains("bad.json")) << text;
    }
}

TEST(InputWithoutSystem, ReadsIdle)
{
    Orvel::Engine engine;
    engine.Step(0.016f);
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_FALSE(Input::AnyKeyHeld());
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::Gravity(), glm::vec3(0.0f));
}

TEST(KeyNames, EveryKeyHasItsOwnName)
{
    // Goes from key to name and back. Two keys sharing a name would fail, since a name can lead
    // back to just one of them.
    for (std::size_t i = 1; i < Orvel::kKeyCount; ++i)
    {
        const auto key = static_cast<Key>(i);
        EXPECT_EQ(Orvel::KeyFromName(Orvel::KeyName(key)), key) << Orvel::KeyName(key);
    }
    EXPECT_EQ(Orvel::KeyFromName("NotAKey"), Key::None);
}
} // namespace
