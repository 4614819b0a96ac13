/*
 * Drives UIAnimator through small JSON controllers and checks the states, animated values and
 * event calls that result. The fixture builds a screen whose controller moves between Hidden, In,
 * Shown and Out on the SHOW parameter, with TweenSignals on the same object counting the clip
 * events. Setting a controller enters its default state at once, while a changed parameter takes
 * effect at the next step. The remaining tests cover looping clips, controllers that must be
 * refused with a reason, and curves whose target object does not exist.
 */
#include "engine/reflect/TypeRegistry.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIAnimator.h"
#include "tests/engine/ui/UIFixture.h"
#include "tests/support/LogCapture.h"

namespace
{
using Orvel::UIAnimator;
using Orvel::UIAnimatorController;

/// Counts the end signals a screen's animations send.
class TweenSignals : public Orvel::Behaviour
{
    ORVEL_REFLECT(TweenSignals)
public:
    int endIn = 0;
    int endOut = 0;
    int steps = 0;
    void EndIn() { ++endIn; }
    void EndOut() { ++endOut; }
    void Step() { ++steps; }
};

// Clip events name their method as text, so the counters are reachable only under the names
// registered here, and these must match the "method" entries in the JSON.
ORVEL_REGISTER_TYPE(TweenSignals, Orvel::Behaviour)
{
    type.Method("ANIM_EVENT_EndTweenIn", &TweenSignals::EndIn)
        .Method("ANIM_EVENT_EndTweenOut", &TweenSignals::EndOut)
        .Method("HandStep", &TweenSignals::Step);
}

// Hidden and Shown hold alpha with a single key; In takes 0.5 s and Out 0.25 s. An exitTime of 1
// leaves a state when its clip has run to the end, while a condition can leave it midway. "Panel"
// is a path below the animator's own object.
const char* kScreenController = R"({
  "parameters": {"SHOW": false},
  "defaultState": "Hidden",
  "states": [
    {"name": "Hidden", "clip": {"curves": [{"property": "alpha", "keys": [[0, 0]]}]}},
    {"name": "In", "clip": {"length": 0.5,
      "curves": [{"property": "alpha", "keys": [[0, 0], [0.5, 1]]},
                 {"path": "Panel", "property": "anchoredPosition.y", "keys": [[0, -200], [0.5, 0]]}],
      "events": [{"time": 0.5, "method": "ANIM_EVENT_EndTweenIn"}]}},
    {"name": "Shown", "clip": {"curves": [{"property": "alpha", "keys": [[0, 1]]}]}},
    {"name": "Out", "clip": {"length": 0.25, "curves": [{"property": "alpha", "keys": [[0, 1], [0.25, 0]]}],
      "events": [{"time": 0.25, "method": "ANIM_EVENT_EndTweenOut"}]}}
  ],
  "transitions": [
    {"from": "Hidden", "to": "In", "conditions": {"SHOW": true}},
    {"from": "In", "to": "Shown", "exitTime": 1},
    {"from": "In", "to": "Out", "conditions": {"SHOW": false}},
    {"from": "Shown", "to": "Out", "conditions": {"SHOW": false}},
    {"from": "Out", "to": "Hidden", "exitTime": 1},
    {"from": "Out", "to": "In", "conditions": {"SHOW": true}}
  ]
})";

// A refused controller fails the test with the parser's reason and gives back null.
std::shared_ptr<const UIAnimatorController> Controller(const char* json)
{
    std::string err;
    auto c = UIAnimatorController::FromJson(nlohmann::json::parse(json), "test", err);
    EXPECT_NE(c, nullptr) << err;
    return c;
}

class UIAnimatorTest : public KfTest::UIFixture
{
protected:
    UIAnimatorTest()
    {
        Orvel::UIRect* screen = Rect("Screen", nullptr, {0, 0}, {1080, 1920});
        group = screen->gameObject().AddComponent<Orvel::CanvasGroup>();
        panel = Rect("Panel", &screen->transform(), {0, 50}, {600, 400});
        signals = screen->gameObject().AddComponent<TweenSignals>();
        animator = screen->gameObject().AddComponent<UIAnimator>();
        // Comes last because this enters the default state, so the objects and components that the
        // clips use are already there.
        animator->SetController(Controller(kScreenController));
    }
    Orvel::CanvasGroup* group = nullptr;
    Orvel::UIRect* panel = nullptr;
    TweenSignals* signals = nullptr;
    UIAnimator* animator = nullptr;
};

TEST_F(UIAnimatorTest, SwitchesClipsOnItsBool)
{
    Step(3, 0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);

    ASSERT_TRUE(animator->SetBool("SHOW", true));
    // This step takes the transition but does not advance the new clip, which therefore stands at
    // time 0.
    Step(1, 0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "In");
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, -200.0f) << "the new clip starts at its first key";
    // Two more steps reach 0.2 s of 0.5 s, a fraction of 0.4: alpha is 0.4 and y is -200 + 0.4 x
    // 200 = -120.
    Step(2, 0.1f);
    EXPECT_NEAR(group->Alpha(), 0.4f, 1e-4f);
    EXPECT_NEAR(panel->AnchoredPosition().y, -120.0f, 1e-3f);
    EXPECT_EQ(signals->endIn, 0);
    // These steps carry the clip past 0.5 s, so the end event fires and the exit time then moves
    // on to Shown.
    Step(3, 0.1f);
    EXPECT_EQ(signals->endIn, 1) << "the end event fires once, at the clip's end";
    EXPECT_EQ(animator->CurrentStateName(), "Shown");
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    Step(5, 0.1f);
    EXPECT_EQ(signals->endIn, 1);

    animator->SetBool("SHOW", false);
    Step(1, 0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Out");
    // 0.3 s covers the whole 0.25 s clip, so its event fires and the exit time returns to Hidden.
    Step(3, 0.1f);
    EXPECT_EQ(signals->endOut, 1);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
}

TEST_F(UIAnimatorTest, UnscaledAnimatorsRunWhileTheGameIsPaused)
{
    Orvel::Time::SetTimeScale(0.0f);
    animator->SetBool("SHOW", true);
    Step(10, 0.1f);
    // Conditions are still checked at time scale zero, so the state changes although its clip does
    // not move.
    EXPECT_EQ(animator->CurrentStateName(), "In");
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.0f) << "scaled time stands still";
    animator->SetMode(UIAnimator::UpdateMode::Unscaled);
    // The clip starts from 0 here, so six steps of real time, 0.6 s, are enough to pass its 0.5 s
    // end.
    Step(6, 0.1f);
    EXPECT_EQ(signals->endIn, 1);
    EXPECT_EQ(animator->CurrentStateName(), "Shown");
    // The time scale is static and would otherwise stay at zero for the tests that run after this
    // one.
    Orvel::Time::SetTimeScale(1.0f);
}

TEST_F(UIAnimatorTest, LeavingMidwayAndPlayingByName)
{
    animator->SetBool("SHOW", true);
    // One step enters In and two bring it to 0.2 s, well before the end event at 0.5 s.
    Step(3, 0.1f);
    animator->SetBool("SHOW", false);
    Step(1, 0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Out");
    EXPECT_EQ(signals->endIn, 0) << "an interrupted clip does not send its end event";
    // Play ignores conditions, as SHOW is false here. The second argument is a fraction of the
    // clip, and the pose is applied at once, without a step.
    ASSERT_TRUE(animator->Play("In", 0.5f));
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-5f);
    KfTest::LogCapture log;
    EXPECT_FALSE(animator->Play("Nowhere"));
    EXPECT_FALSE(animator->SetBool("HIDE", true));
    EXPECT_FALSE(animator->GetBool("HIDE"));
    EXPECT_EQ(log.Count("[UIAnimator] 'Screen' has no state 'Nowhere'"), 1);
    // Writing and reading the unknown parameter each log the message, and the read falls back to
    // false.
    EXPECT_EQ(log.Count("[UIAnimator] 'Screen' has no parameter 'HIDE'"), 2);
}

TEST_F(UIAnimatorTest, ReenablingStartsAgainInTheDefaultStateKeepingParameters)
{
    animator->SetBool("SHOW", true);
    // One step to enter In and five to play it, with two to spare.
    Step(8, 0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Shown");
    animator->gameObject().SetActive(false);
    animator->gameObject().SetActive(true);
    // Enabling goes back to the default state without waiting for a step. SHOW is still true, so
    // the next step takes the transition to In again.
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    EXPECT_TRUE(animator->GetBool("SHOW"));
    Step(1, 0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "In");
}

TEST_F(UIAnimatorTest, LoopingClipSendsItsEventEveryLap)
{
    Orvel::UIRect* hand = Rect("Hand", nullptr, {0, 0}, {50, 50});
    // Must be added before the controller is set, since the event at time 0 fires during that
    // call.
    hand->gameObject().AddComponent<TweenSignals>();
    auto* tutorial = hand->gameObject().AddComponent<UIAnimator>();
    tutorial->SetController(Controller(R"({"states": [{"name": "Swipe", "clip": {"length": 1, "loop": true,
        "curves": [{"property": "anchoredPosition.x", "keys": [[0, -100], [0.5, 100], [1, -100]]},
                   {"property": "scale", "keys": [[0, 1], [0.5, 0.8], [1, 1]], "interpolation": "smooth"},
                   {"property": "rotation.z", "keys": [[0, 0], [1, 90]]}],
        "events": [{"time": 0, "method": "HandStep"}]}}]})"));
    auto* counter = hand->GetComponent<TweenSignals>();
    EXPECT_EQ(counter->steps, 1) << "an event at 0 fires on entering";
    // 25 steps make 2.5 s: the event fires at 1 s and 2 s on top of the one on entry, and the
    // state time wraps to 0.5 s, where the middle keys give x = 100 and scale 0.8.
    Step(25, 0.1f);
    EXPECT_EQ(counter->steps, 3) << "laps completed at 1 s and 2 s";
    EXPECT_NEAR(tutorial->StateTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(hand->AnchoredPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(hand->LocalScale().x, 0.8f, 1e-4f);
    // The scale curve leaves z alone.
    EXPECT_NEAR(hand->LocalScale().z, 1.0f, 1e-6f);
}

struct BadController
{
    // Well-formed JSON, so that the refusal comes from the controller's own checks and not from
    // the parser.
    const char* json;
    // A piece of the expected reason, looked up inside the full error text.
    const char* message;
};

TEST(UIAnimatorControllerJson, BadControllersAreRefusedWithTheReason)
{
    const BadController cases[] = {
        {R"({"states": []})", "\"states\" must be a non-empty array"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "two states are named 'A'"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "\"defaultState\" names no state"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "B", "conditions": {}}]})", "names a state that does not exist"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": {"X": true}}]})", "needs a declared parameter"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})", "needs conditions or an exit time"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "hue", "keys": [[0, 1]]}]}}]})", "unknown property 'hue'"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "alpha", "keys": [[0]]}]}}]})", "a key is [time, value]"},
        {R"({"states": [{"name": "A", "clip": "animations/missing.json"}]})", "no animation clip at 'animations/missing.json'"},
        {R"({"parameters": {"SHOW": 1}, "states": [{"name": "A"}]})", "needs a true or false default"},
    };
    for (const BadController& c : cases)
    {
        std::string err;
        EXPECT_EQ(UIAnimatorController::FromJson(nlohmann::json::parse(c.json), "bad.json", err), nullptr) << c.json;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST_F(UIAnimatorTest, AMissingAnimatedObjectWarnsOnceAndTheRestStillPlays)
{
    // Opened before the controller is set, so the warning is caught whether it comes then or
    // during the steps.
    KfTest::LogCapture log;
    auto* other = Rect("Other")->gameObject().AddComponent<UIAnimator>();
    other->SetController(Controller(R"({"states": [{"name": "A", "clip": {"length": 1,
        "curves": [{"path": "Gone/Child", "property": "alpha", "keys": [[0, 0], [1, 1]]},
                   {"property": "sizeDelta.x", "keys": [[0, 10], [1, 20]]}]}}]})"));
    // Five frames play the broken curve but log one warning. The healthy curve reaches the middle
    // of its 1 s, so 10 to 20 gives 15.
    Step(5, 0.1f);
    EXPECT_EQ(log.Count("animates 'Gone/Child', which does not exist"), 1) << log.Dump();
    EXPECT_NEAR(other->GetComponent<Orvel::UIRect>()->SizeDelta().x, 15.0f, 1e-3f);
}

} // namespace
