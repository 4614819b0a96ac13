/*
 * Sends pointer input through the UI event system and checks what the controls make of it: clicks,
 * selection, toggles, sliders, dragging, scrolling and hover. Most tests queue a pointer change or
 * a simulated click on the UI fixture and then step frames, since queued input has no effect until
 * a frame runs. Two tests build an engine of their own to feed the UI from scripted input, one of
 * them with a debug window on top. Several handlers destroy objects or change the selection in the
 * middle of an event, so the order of callbacks matters.
 */
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIClipRect.h"
#include "engine/ui/UIEventTrigger.h"
#include "engine/ui/UIPointerHandler.h"
#include "tests/engine/ui/UIFixture.h"
#include "tests/support/LogCapture.h"

#include <imgui.h>

namespace
{
using Orvel::Button;
using Orvel::Image;

class ButtonTest : public KfTest::UIFixture
{
protected:
    ButtonTest()
    {
        // Centred 200 units below the middle of the canvas and 300 by 120 in size; the tests press
        // at that same centre.
        button = Make<Image>("Play", nullptr, {0, -200}, {300, 120})->gameObject().AddComponent<Button>();
        button->OnClick().Add([this] { ++clicks; });
    }
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, SimulatedClickRaisesTheClickLikeAFinger)
{
    // The call only queues the click: the next frame presses and the one after it lifts, so it
    // takes two steps to arrive.
    ASSERT_TRUE(_events->SimulateClick(*button));
    Step();
    EXPECT_EQ(clicks, 0) << "the finger is down, not yet lifted";
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->CurrentState(), Orvel::Selectable::State::Pressed);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(_events->HasSimulatedInput());
    // Further frames must not repeat the click.
    Step(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ReleasingElsewhereIsNoClick)
{
    const glm::vec2 centre = ToScreen({0, -200});
    _pointer->Down(centre);
    Step();
    // Far outside the button. The lift decides: a press that ends elsewhere is dropped.
    _pointer->Move({centre.x + 200, centre.y + 300});
    Step();
    _pointer->Up();
    Step();
    EXPECT_EQ(clicks, 0);
    // Back on the button before lifting still clicks.
    _pointer->Down(centre);
    Step();
    _pointer->Move({centre.x + 200, centre.y});
    Step();
    _pointer->Move(centre);
    Step();
    _pointer->Up();
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ATapWithinOneFrameClicks)
{
    // Both changes are queued before a single step, so the frame must handle press and lift in
    // order rather than look at the final pointer state alone.
    _pointer->Down(ToScreen({0, -200}));
    _pointer->Up();
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DisabledOrNonInteractableButtonsDoNotClickButInvokeClickDoes)
{
    button->SetInteractable(false);
    EXPECT_EQ(button->CurrentState(), Orvel::Selectable::State::Disabled);
    _events->SimulateClick(*button);
    Step(2);
    EXPECT_EQ(clicks, 0);
    // Calls the handlers directly, without the interactable check that stopped the pointer click.
    button->InvokeClick();
    EXPECT_EQ(clicks, 1);
    // Made interactable again so that the disabled component alone is what blocks the next click.
    button->SetInteractable(true);
    button->SetEnabled(false);
    _events->SimulateClick(*button);
    Step(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, SimulatedClickOffTheScreenIsRefused)
{
    KfTest::LogCapture log;
    // Moves the centre far below the visible canvas, where no pointer could press it.
    button->GetComponent<Orvel::UIRect>()->SetAnchoredPosition({0, -3000});
    EXPECT_FALSE(_events->SimulateClick(*button));
    EXPECT_EQ(log.Count("[UIEventSystem] cannot press 'Play': its centre"), 1) << log.Dump();
}

TEST_F(ButtonTest, AClickHandlerMayDestroyTheButton)
{
    // Runs after the counting handler added by the fixture, so the click is still counted. From
    // then on the button pointer is dangling and must not be used.
    button->OnClick().Add([this] { scene().DestroyImmediate(&button->gameObject()); });
    _events->SimulateClick(*button);
    // The extra step goes on after the destruction, to show that the event system does not hold on
    // to the button it had pressed.
    Step(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TintFollowsTheStateAndFades)
{
    Image* image = button->GetComponent<Image>();
    button->SetStateColor(Orvel::Selectable::State::Pressed, {0.5f, 0.5f, 0.5f, 1});
    button->SetFadeDuration(0.1f);
    const glm::vec2 centre = ToScreen({0, -200});
    _pointer->Down(centre);
    // One step of 0.05 s is half of the 0.1 s fade, so the tint lies midway between 1 and 0.5, at
    // 0.75.
    Step(1, 0.05f);
    // Half-way through the fade at the frame step after the press.
    EXPECT_NEAR(image->Tint().r, 0.75f, 1e-3f);
    Step(3, 0.05f);
    EXPECT_NEAR(image->Tint().r, 0.5f, 1e-3f);
    // Checks that the faded tint also reaches the quad that is drawn, not just the component.
    _render->BuildDrawList();
    EXPECT_NEAR(_render->DrawList().Quads().at(0).colour.r, 0.5f, 1e-3f);
}

TEST_F(ButtonTest, BoundCallsFromTheSceneFileRunAfterTheEvent)
{
    KfTest::LogCapture log;
    // Stands in for a call loaded from a scene file. Its method cannot be found, which must log a
    // message and not stop the click handlers.
    Orvel::UICall missing;
    missing.target = &button->gameObject();
    missing.method = "NoSuchMethod";
    button->OnClickCalls().push_back(missing);
    button->InvokeClick();
    EXPECT_EQ(clicks, 1);
    // 'Play' appears twice because the button is both the sender and the target of the call.
    EXPECT_EQ(log.Count("[Button] 'Play': 'Play' has no method 'NoSuchMethod'"), 1) << log.Dump();
}

TEST(UIEventSystemInput, ReadsThePointerFromTheEngineInput)
{
    // The screen size is static state. The inner block destroys the engine before Reset puts the
    // size back.
    Orvel::Screen::SetSize(540, 960);
    {
        Orvel::Engine engine;
        auto script = std::make_unique<Orvel::ScriptedInput>();
        // Aims at the button's centre: at half a pixel per canvas unit, the y is 480 - 360 x 0.5 =
        // 300, measured from the bottom of the screen.
        script->Tap(3, {270, 300});
        engine.AddSystem(std::make_unique<Orvel::InputSystem>(std::move(script)));
        engine.AddSystem(std::make_unique<Orvel::UIEventSystem>());
        auto* canvas = engine.scene().CreateObject("Canvas")->AddComponent<Orvel::Canvas>();
        auto* image = engine.scene().CreateObject("Go", &canvas->transform())->AddComponent<Image>();
        image->Rect()->SetAnchoredPosition({0, -360});
        image->Rect()->SetSizeDelta({200, 200});
        int clicks = 0;
        image->gameObject().AddComponent<Button>()->OnClick().Add([&] { ++clicks; });
        // Runs beyond frame 3 so that both the press and the lift of the tap are handled.
        for (int i = 0; i < 5; ++i)
            engine.Step(1.0f / 60.0f);
        EXPECT_EQ(clicks, 1);
    }
    Orvel::Screen::Reset();
}

/// A debug window over the top-left corner of the screen.
class DebugWindow : public Orvel::Behaviour
{
public:
    void OnGuiPass() override
    {
        // ImGui measures from the top left. On a screen 960 high the window therefore covers
        // engine y from 660 to 960, and the scripted point (100, 860) falls inside it.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(300, 300));
        ImGui::Begin("Debug");
        ImGui::TextUnformatted("tools");
        ImGui::End();
    }
};

TEST(UIEventSystemInput, APressOnADebugWindowDoesNotReachTheUIBelow)
{
    Orvel::Screen::SetSize(540, 960);
    {
        Orvel::Engine engine;
        auto script = std::make_unique<Orvel::ScriptedInput>();
        // Over the debug window (top-left), then over open screen (bottom-right).
        script->PointerMove(2, {100, 860}).Tap(4, {100, 860}).PointerMove(8, {450, 100}).Tap(10, {450, 100});
        engine.AddSystem(std::make_unique<Orvel::InputSystem>(std::move(script)));
        engine.AddSystem(std::make_unique<Orvel::UIEventSystem>());
        engine.AddSystem(std::make_unique<Orvel::GuiSystem>());
        engine.scene().CreateObject("Tools")->AddComponent<DebugWindow>();
        auto* canvas = engine.scene().CreateObject("Canvas")->AddComponent<Orvel::Canvas>();
        // A full-screen button under everything.
        auto* image = engine.scene().CreateObject("Backdrop", &canvas->transform())->AddComponent<Image>();
        // Anchors at opposite corners with no extra size stretch the image over its whole parent.
        image->Rect()->SetAnchors({0, 0}, {1, 1});
        image->Rect()->SetSizeDelta({0, 0});
        int clicks = 0;
        image->gameObject().AddComponent<Button>()->OnClick().Add([&] { ++clicks; });
        // Covers the tap at frame 4 but stops short of the one at frame 10, so the two can be
        // judged apart.
        for (int i = 0; i < 7; ++i)
            engine.Step(1.0f / 60.0f);
        EXPECT_EQ(clicks, 0) << "the tap on the debug window stays with it";
        // Thirteen frames in total take in the second tap, which lies outside the window and so
        // reaches the button.
        for (int i = 0; i < 6; ++i)
            engine.Step(1.0f / 60.0f);
        EXPECT_EQ(clicks, 1);
    }
    Orvel::Screen::Reset();
}

// Two buttons that write their select and deselect events to one list, so the order between them
// can be checked.
class SelectionTest : public KfTest::UIFixture
{
protected:
    SelectionTest()
    {
        first = Make<Image>("First", nullptr, {0, 200}, {200, 100})->gameObject().AddComponent<Button>();
        second = Make<Image>("Second", nullptr, {0, -200}, {200, 100})->gameObject().AddComponent<Button>();
        for (Button* b : {first, second})
        {
            // The button is captured by value because the loop variable changes on the next round.
            b->OnSelectEvent().Add(
                [this, b](const Orvel::UIEventData& d)
                {
                    log.push_back("select " + b->gameObject().Name() + " (" +
                                  (d.selectedObject ? d.selectedObject->Name() : "none") + ")");
                });
            b->OnDeselectEvent().Add([this, b](const Orvel::UIEventData&)
                                     { log.push_back("deselect " + b->gameObject().Name()); });
        }
    }
    Button* first = nullptr;
    Button* second = nullptr;
    std::vector<std::string> log;
};

TEST_F(SelectionTest, PressingSelectsAndPressingElsewhereDeselects)
{
    _events->SimulateClick(*first);
    Step(2);
    EXPECT_EQ(Orvel::UISelection::Current(), &first->gameObject());
    EXPECT_TRUE(first->IsSelected());
    _events->SimulateClick(*second);
    Step(2);
    EXPECT_EQ(Orvel::UISelection::Current(), &second->gameObject());
    // Close to the screen corner, away from both buttons, so the press lands on nothing and clears
    // the selection.
    _events->SimulatePointerClick({5, 5});
    Step(2);
    EXPECT_EQ(Orvel::UISelection::Current(), nullptr);
    // When the selection moves, the old button hears of it before the new one does.
    EXPECT_EQ(log, (std::vector<std::string>{"select First (First)", "deselect First",
                                             "select Second (Second)", "deselect Second"}));
}

TEST_F(SelectionTest, SelectCallAndDirectEventsDriveTheSelectedState)
{
    // Takes effect at once; no step is needed before the state is read.
    first->Select();
    EXPECT_EQ(first->CurrentState(), Orvel::Selectable::State::Selected);
    second->Select();
    EXPECT_EQ(first->CurrentState(), Orvel::Selectable::State::Normal);
    // Focus navigation may send the events itself, with its own record.
    Orvel::UIEventData record;
    record.selectedObject = &first->gameObject();
    // The event alone is enough to put the button in the selected state, and the handler receives
    // the record passed in.
    first->OnSelect(record);
    EXPECT_EQ(first->CurrentState(), Orvel::Selectable::State::Selected);
    EXPECT_EQ(log.back(), "select First (First)");
}

TEST_F(SelectionTest, SelectingFromASelectHandlerIsRefused)
{
    KfTest::LogCapture capture;
    // Runs while the change to the first button is still in progress. The nested call is refused
    // with a message and the first button stays selected.
    first->OnSelectEvent().Add([this](const Orvel::UIEventData&) { second->Select(); });
    first->Select();
    EXPECT_EQ(Orvel::UISelection::Current(), &first->gameObject());
    EXPECT_EQ(capture.Count("[UISelection] cannot select 'Second' while the selection is changing"), 1);
}

class ControlsTest : public KfTest::UIFixture
{
};

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsCheck)
{
    auto* toggle =
        Make<Image>("Sound", nullptr, {0, 0}, {100, 100})->gameObject().AddComponent<Orvel::Toggle>();
    auto* check = Make<Image>("Check", &toggle->transform(), {0, 0}, {60, 60});
    // The check lies over the middle of the toggle. Left as a raycast target, it would be what the
    // simulated click hits.
    check->SetRaycastTarget(false);
    toggle->SetCheckGraphic(check);
    // Setting the graphic already shows the current state: the toggle is off, so the check is
    // hidden before any click.
    EXPECT_FALSE(check->Enabled());
    std::vector<bool> values;
    toggle->OnValueChanged().Add([&](bool on) { values.push_back(on); });
    _events->SimulateClick(*toggle);
    Step(2);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->Enabled());
    // The toggle is on already, so this raises no event, and the next call changes the value
    // without one. That leaves the single true from the click.
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(values, std::vector<bool>{true});
}

TEST_F(ControlsTest, SliderFollowsThePointerAndMovesItsFill)
{
    auto* slider =
        Make<Image>("Volume", nullptr, {0, 0}, {400, 40})->gameObject().AddComponent<Orvel::Slider>();
    Orvel::UIRect* area = Rect("Fill Area", &slider->transform());
    area->SetAnchors({0, 0}, {1, 1});
    area->SetSizeDelta({0, 0});
    Orvel::UIRect* fill = Rect("Fill", &area->transform());
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({0, 0});
    // The slider shows its value by moving the right anchor of this rect, so the fill is stretched
    // over an area that is itself stretched over the slider.
    slider->SetFillRect(fill);
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->OnValueChanged().Add([&](float v) { values.push_back(v); });

    // The slider spans canvas x -200..200: press at 75 %, then drag to the far left.
    _pointer->Down(ToScreen({100, 0}));
    Step();
    // A press jumps straight to the pointer: 100 lies 300 units along the 400, so 0.75 x 10 = 7.5,
    // and the fill follows the rounded value at 0.8.
    EXPECT_FLOAT_EQ(slider->Value(), 8.0f); // 7.5 rounds up
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.8f);
    // Past the slider's left end at -200. The drag still counts there, and the value is held at
    // the lowest of the range.
    _pointer->Move(ToScreen({-350, 5}));
    Step();
    _pointer->Up();
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.0f);
    // One event per change of value; the lift adds none.
    EXPECT_EQ(values, (std::vector<float>{8.0f, 0.0f}));
}

TEST_F(ControlsTest, EventTriggerPassesDownAndUpToBoundCallsAndCode)
{
    auto* pad = Make<Image>("Pad", nullptr, {0, 0}, {200, 200});
    auto* trigger = pad->gameObject().AddComponent<Orvel::UIEventTrigger>();
    std::vector<std::string> seen;
    trigger->OnDown().Add([&](Orvel::PointerEventData&) { seen.push_back("down"); });
    trigger->OnUp().Add([&](Orvel::PointerEventData&) { seen.push_back("up"); });
    _pointer->Down(ToScreen({0, 0}));
    Step();
    // A second frame with the finger still down must not send another "down".
    Step();
    _pointer->Up();
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}

// A 400 unit viewport over 1200 units of content, which leaves 800 to scroll. The one row is a
// button, so presses on it can be tapped or dragged.
class ScrollTest : public KfTest::UIFixture
{
protected:
    ScrollTest()
    {
        viewport = Make<Image>("Viewport", nullptr, {0, 0}, {400, 400})->Rect();
        scroll = viewport->gameObject().AddComponent<Orvel::ScrollView>();
        scroll->SetHorizontal(false);
        content = Rect("Content", &viewport->transform(), {0, 0}, {0, 1200});
        // With anchors and pivot at the top edge, the content's y is 0 at the start and grows to
        // 800 at the end.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        scroll->SetContent(content);
        // The row's centre lies 50 units below the top of the content. The viewport's top is at
        // 200, which puts the row at canvas y 150.
        Image* rowImage = Make<Image>("Row", &content->transform(), {0, -50}, {300, 80});
        rowImage->Rect()->SetAnchors({0.5f, 1}, {0.5f, 1});
        row = rowImage->gameObject().AddComponent<Button>();
        row->OnClick().Add([this] { ++clicks; });
    }
    // Presses, moves in equal parts over the given frames and lifts in a frame of its own. The
    // distance is in canvas units and is halved because the pointer moves in pixels, two units to
    // each.
    void DragBy(glm::vec2 from, float dy, int frames)
    {
        _pointer->Down(from);
        Step();
        for (int i = 1; i <= frames; ++i)
        {
            _pointer->Move(from + glm::vec2(0, dy * 0.5f * i / frames));
            Step();
        }
        _pointer->Up();
        Step();
    }
    Orvel::UIRect* viewport = nullptr;
    Orvel::ScrollView* scroll = nullptr;
    Orvel::UIRect* content = nullptr;
    Button* row = nullptr;
    int clicks = 0;
};

TEST_F(ScrollTest, DraggingFromAButtonScrollsInsteadOfClicking)
{
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    const glm::vec2 onRow = ToScreen({0, 150});
    // Six moves of 50 units. The press starts on the button, but turning into a drag cancels its
    // click.
    DragBy(onRow, 300, 6);
    EXPECT_EQ(clicks, 0);
    // The content follows the finger from where it went down (300 units), plus the first frame of coasting.
    const float afterDrag = content->AnchoredPosition().y;
    EXPECT_GE(afterDrag, 300.0f);
    EXPECT_LT(afterDrag, 360.0f);
    EXPECT_GT(scroll->Velocity().y, 0.0f);
    // Inertia keeps it going a little after release, then it comes to rest.
    Step(60);
    const float coasted = content->AnchoredPosition().y;
    EXPECT_GT(coasted, afterDrag + 1.0f);
    Step(240);
    // Compared exactly, because coasting has to stop altogether and not merely fade to a tiny
    // speed.
    EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
    EXPECT_LT(content->AnchoredPosition().y, 800.0f + 1e-3f);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollTest, DraggedPastTheStartItStretchesAndSpringsBack)
{
    // Pulls down while the content is already at its start, so y goes below zero.
    DragBy(ToScreen({0, 0}), -200, 5);
    const float stretched = content->AnchoredPosition().y;
    EXPECT_LT(stretched, 0.0f);
    EXPECT_GT(stretched, -200.0f) << "elastic drag moves less than the pointer";
    // A second is enough for the content to return to within half a unit of the start.
    RunFor(1.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-3f);
}

TEST_F(ScrollTest, ClampedMovementStopsAtTheEnds)
{
    scroll->SetMovement(Orvel::ScrollView::MovementType::Clamped);
    DragBy(ToScreen({0, 0}), -200, 5);
    // The same pull as in the elastic test, but the content does not leave its start.
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 800.0f, 1e-3f);
    // The normalized position is 1 at the start and 0 at the end, so 0.25 stands for 0.75 x 800 =
    // 600 units.
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->AnchoredPosition().y, 600.0f, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST_F(ScrollTest, ATapOnARowInsideTheViewStillClicksAndTheViewClipsItsContent)
{
    // The fixture did not add this component; the scroll view brings it along.
    EXPECT_NE(viewport->GetComponent<Orvel::UIClipRect>(), nullptr);
    _render->BuildDrawList();
    const auto& quads = _render->DrawList().Quads();
    ASSERT_EQ(quads.size(), 2u) << "the viewport's image and the one row inside it";
    for (const Orvel::UIQuad& q : quads)
        EXPECT_TRUE(q.clipped);
    // The counterpart of the drag test: without movement, the press on the row stays a click.
    _events->SimulateClick(*row);
    Step(2);
    EXPECT_EQ(clicks, 1);
}

} // namespace

namespace
{
/// Counts its enters and, when told, destroys another object from its exit handler.
class HoverProbe : public Orvel::Behaviour, public Orvel::UIPointerHandler
{
public:
    // Asks for enter and exit events and no others, so the two handlers below are what gets
    // called.
    std::uint32_t PointerEvents() const override { return Orvel::kPointerEnter | Orvel::kPointerExit; }
    void OnPointerEnter(Orvel::PointerEventData&) override { ++enters; }
    void OnPointerExit(Orvel::PointerEventData&) override
    {
        ++exits;
        // The reference gives null once the object is gone, so a later exit does not destroy it a
        // second time.
        if (Orvel::GameObject* victim = destroyOnExit.Get())
            scene().DestroyImmediate(victim);
    }
    int enters = 0;
    int exits = 0;
    Orvel::Ref<Orvel::GameObject> destroyOnExit;
};

class HoverTest : public KfTest::UIFixture
{
};

TEST_F(HoverTest, AnExitHandlerThatDestroysTheObjectBeingEnteredEndsTheHover)
{
    auto* left = Make<Image>("Left", nullptr, {-200, 0}, {200, 200})->gameObject().AddComponent<HoverProbe>();
    auto* right =
        Make<Image>("Right", nullptr, {200, 0}, {200, 200})->gameObject().AddComponent<HoverProbe>();
    left->destroyOnExit = &right->gameObject();
    // A plain pointer would dangle after the destruction; this reference turns false instead and
    // can still be tested.
    const Orvel::Ref<HoverProbe> rightRef(right);
    _pointer->Move(ToScreen({-200, 0}));
    Step();
    EXPECT_EQ(left->enters, 1);
    // The exit from the left object is sent first and destroys the right one, which was next in
    // line to be entered.
    _pointer->Move(ToScreen({200, 0}));
    Step();
    EXPECT_EQ(left->exits, 1);
    EXPECT_FALSE(rightRef) << "destroyed by the exit handler, and never entered";
    _pointer->Move(ToScreen({-200, 0}));
    Step();
    // Coming back counts as a fresh entry, which shows that the earlier hover was really ended and
    // not left on either object.
    EXPECT_EQ(left->enters, 2);
}
} // namespace
