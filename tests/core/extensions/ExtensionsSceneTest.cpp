/*
 * Exercises scene helpers: path-like object names, adding a component only where it is missing,
 * and delayed or repeating calls of a method found by name. Ticker records the frame number of
 * each call, so the tests can tell when a call ran as well as how often. Calls that are due later
 * run only while Step or RunFor moves the fixture's clock on, so each test schedules first, then
 * advances, then looks at the frames.
 */
#include "core/extensions/ExtensionsScene.h"
#include "core/extensions/ExtensionsInvoke.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <vector>

namespace
{
namespace Ext = KorvaEngine::Extensions;

// Counts calls of its one registered method, with the frame each call ran in.
class Ticker : public Orvel::Behaviour
{
    ORVEL_REFLECT(Ticker)
public:
    void Tick() { frames.push_back(Orvel::Time::frameCount()); }
    std::vector<int> frames;
};
ORVEL_REGISTER_TYPE(Ticker, Orvel::Behaviour)
{
    // Registration is what lets the Invoke functions find "Tick" by its name; an unregistered name
    // such as "Nope" is refused.
    type.Method("Tick", &Ticker::Tick);
}

class ExtensionsSceneTest : public KfTest::EngineFixture
{
protected:
    ExtensionsSceneTest() { ticker = scene().CreateObject("Clock")->AddComponent<Ticker>(); }
    Ticker* ticker = nullptr;
};

TEST_F(ExtensionsSceneTest, FullNamesRunFromTheRoot)
{
    Orvel::GameObject* a = scene().CreateObject("A");
    Orvel::GameObject* b = scene().CreateObject("B", &a->transform());
    EXPECT_EQ(Ext::GetFullName(a), "/A");
    EXPECT_EQ(Ext::GetFullName(b), "/A/B");
    // The separator goes before every name, the root's included, hence the leading dot.
    EXPECT_EQ(Ext::GetFullName(b, "."), ".A.B");
    KfTest::LogCapture log;
    EXPECT_EQ(Ext::GetFullName(nullptr), "");
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
}

TEST_F(ExtensionsSceneTest, EnsureComponentAddsOnlyWhenMissing)
{
    int added = 0;
    const std::function<void(Ticker*)> onNew = [&](Ticker*) { ++added; };
    // The object already has a Ticker, so that one is returned and the callback is not run.
    EXPECT_EQ(Ext::EnsureComponent<Ticker>(&ticker->gameObject(), onNew), ticker);
    EXPECT_EQ(added, 0);
    Orvel::GameObject* other = scene().CreateObject("Other");
    Ticker* made = Ext::EnsureComponent<Ticker>(other, onNew);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(Ext::EnsureComponent<Ticker>(static_cast<Orvel::Component*>(made), onNew), made);
    KfTest::LogCapture log;
    // The cast selects the GameObject overload, since a bare nullptr would fit the Component one
    // as well.
    EXPECT_EQ(Ext::EnsureComponent<Ticker>(static_cast<Orvel::GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
}

TEST_F(ExtensionsSceneTest, AfterFramesRunsOnTheFrameDue)
{
    Step();
    const int start = Orvel::Time::frameCount();
    EXPECT_TRUE(Ext::Invoke_AfterFrames(ticker, "Tick", 0));
    EXPECT_EQ(ticker->frames, std::vector<int>{start}); // at once, in this frame
    EXPECT_TRUE(Ext::Invoke_AfterFrames(ticker, "Tick", 3));
    // Five steps go past the due frame, so the single new entry shows that the call ran on time
    // and did not repeat.
    Step(5);
    EXPECT_EQ(ticker->frames, (std::vector<int>{start, start + 3}));
}

TEST_F(ExtensionsSceneTest, TimeScaleIndependentRunsOnTheRealClock)
{
    // The time scale is static state of Orvel::Time, not of this scene, and it is put back to 1
    // further down.
    Orvel::Time::SetTimeScale(0.0f);
    EXPECT_TRUE(Ext::Invoke_TimeScaleIndependent(ticker, "Tick", 0.5f));
    EXPECT_TRUE(Ext::Invoke(ticker, "Tick", 0.1f)); // game time is frozen: never runs
    RunFor(0.4f);
    EXPECT_TRUE(ticker->frames.empty());
    // 0.4 s was short of the 0.5 s delay; 0.6 s in total is past it.
    RunFor(0.2f);
    EXPECT_EQ(ticker->frames.size(), 1u);
    Orvel::Time::SetTimeScale(1.0f);
    // The 0.1 s game-time call is still pending. Without this cancel it would run in the next 0.3
    // s and make the count 2.
    Ext::CancelInvoke(ticker, "Tick");
    RunFor(0.3f);
    EXPECT_EQ(ticker->frames.size(), 1u);
}

TEST_F(ExtensionsSceneTest, RepeatingCallsAndUnknownMethods)
{
    EXPECT_TRUE(Ext::InvokeRepeating(ticker, "Tick", 0.1f));
    // Calls fall at 0.1, 0.2 and 0.3 s. The first one waits a full interval; a call at time 0
    // would make four.
    RunFor(0.35f);
    EXPECT_EQ(ticker->frames.size(), 3u);
    Ext::CancelInvoke(ticker, "Tick");

    KfTest::LogCapture log;
    EXPECT_FALSE(Ext::Invoke_AfterFrames(ticker, "Nope", 1));
    EXPECT_FALSE(Ext::Invoke_TimeScaleIndependent(nullptr, "Tick", 1.0f));
    EXPECT_FALSE(Ext::Invoke(ticker, "Nope", 1.0f));
    // One error for each refused call, the null target included.
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 3) << log.Dump();
}

TEST_F(ExtensionsSceneTest, DelayedCallsStopWithTheirObject)
{
    EXPECT_TRUE(Ext::Invoke_AfterFrames(ticker, "Tick", 2));
    EXPECT_TRUE(Ext::Invoke_TimeScaleIndependent(ticker, "Tick", 0.05f));
    // Both calls are still pending when their object is destroyed, one counted in frames and one
    // in real time.
    scene().Destroy(&ticker->gameObject());
    Step();
    // Cleared because the component is gone; nothing may be read through it from here on.
    ticker = nullptr;
    RunFor(0.2f); // nothing to call into: must not touch the destroyed component
}
} // namespace
