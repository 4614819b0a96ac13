/*
 * Checks when a behaviour's hooks run as objects are created, switched on and off, stepped and
 * destroyed. Recorder appends "label.hook" to the global g_calls, and the tests compare that list
 * with the expected order after driving the scene through Step or RunFor. Its Ping method,
 * registered by name, serves the delayed, repeating and message calls. The routine tests record
 * their progress in a local vector instead.
 */
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_calls;

class Recorder : public Orvel::Behaviour
{
    ORVEL_REFLECT(Recorder)
public:
    // A test can change this only after AddComponent returns, so the hooks that run inside that
    // call are logged under "r".
    std::string label = "r";
    void OnCreated() override { g_calls.push_back(label + ".created"); }
    void OnEnabled() override { g_calls.push_back(label + ".enabled"); }
    void OnFirstActive() override { g_calls.push_back(label + ".first"); }
    void OnPhysicsStep() override { g_calls.push_back(label + ".physics"); }
    void OnFrameStep() override { g_calls.push_back(label + ".frame"); }
    void OnAfterUpdate() override { g_calls.push_back(label + ".after"); }
    void OnDisabled() override { g_calls.push_back(label + ".disabled"); }
    void OnDestroyed() override { g_calls.push_back(label + ".destroyed"); }
    void Ping() { g_calls.push_back(label + ".ping"); }
};

ORVEL_REGISTER_TYPE(Recorder, Orvel::Behaviour)
{
    // Invoke and SendMessage find Ping through the name given here; a method that is not
    // registered cannot be called that way.
    type.Field("label", &Recorder::label).Method("Ping", &Recorder::Ping);
}

class LifecycleTest : public KfTest::EngineFixture
{
protected:
    // Entries from an earlier test, including those made while its scene was torn down, would
    // otherwise mix with this one's.
    LifecycleTest() { g_calls.clear(); }
};

TEST_F(LifecycleTest, OrderAcrossCreationEnablingAndTheFirstFrame)
{
    auto* object = scene().CreateObject("A");
    auto* a = object->AddComponent<Recorder>();
    // Hooks run as the component arrives on an active object; the first-active hook waits for the frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.created", "r.enabled"}));
    a->label = "a";
    g_calls.clear();
    // One frame of 0.02 s is expected to hold exactly one physics step, so each hook appears once.
    Step(1, 0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.first", "a.physics", "a.frame", "a.after"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilActivated)
{
    auto* object = scene().CreateObject("A");
    object->SetActive(false);
    object->AddComponent<Recorder>();
    Step(2);
    EXPECT_TRUE(g_calls.empty());
    // Activation runs the postponed hooks at once, without waiting for a step.
    object->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.created", "r.enabled"}));
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(g_calls.back(), "r.enabled");
    // Switching off and on repeats the enabled hook but not the created one.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.created"), 1);
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren)
{
    auto* parent = scene().CreateObject("P");
    auto* child = scene().CreateObject("C", &parent->transform());
    child->AddComponent<Recorder>();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own flag is untouched, so only the state derived from its parents has changed.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(g_calls.back(), "r.disabled");
    Step();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.frame"), 0);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesReadNone)
{
    auto* object = scene().CreateObject("A");
    auto* rec = object->AddComponent<Recorder>();
    Orvel::Ref<Orvel::GameObject> handle(object);
    Orvel::Ref<Recorder> component(rec);
    // Gets the first-active hook out of the way, so that the list compared below starts with the
    // physics step.
    Step();
    g_calls.clear();
    scene().Destroy(object);
    EXPECT_TRUE(handle) << "still there until the end of the frame";
    Step();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
    // The marked object still takes part in the frame it was marked in; it goes at the frame's end.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"r.physics", "r.frame", "r.after", "r.disabled", "r.destroyed"}));
    EXPECT_EQ(scene().Find("A"), nullptr);
}

TEST_F(LifecycleTest, DestroyInsideAFrameStepSkipsTheDestroyedLater)
{
    struct Killer : Orvel::Behaviour
    {
        // A plain pointer that dangles once the victim is destroyed, which is why the test runs a
        // single frame.
        Orvel::GameObject* victim = nullptr;
        void OnFrameStep() override { scene().DestroyImmediate(victim); }
    };
    // Created before the victim so that its frame step comes first; the other way round, r.frame
    // would already be in the list.
    auto* killer = scene().CreateObject("K")->AddComponent<Killer>();
    auto* victim = scene().CreateObject("V");
    victim->AddComponent<Recorder>();
    killer->victim = victim;
    Step();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.frame"), 0);
    EXPECT_EQ(g_calls.back(), "r.destroyed");
}

TEST_F(LifecycleTest, DelayedCallsByNameFollowTheScaledClock)
{
    auto* rec = scene().CreateObject("A")->AddComponent<Recorder>();
    ASSERT_TRUE(rec->Invoke("Ping", 0.5f));
    RunFor(0.4f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.ping"), 0);
    // 0.4 s of the 0.5 s delay have passed. Two seconds at scale 0 add nothing, and the 0.2 s
    // after that bring the total to 0.6 s, past the delay.
    Orvel::Time::SetTimeScale(0.0f);
    RunFor(2.0f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.ping"), 0)
        << "time scale 0 freezes delayed calls";
    Orvel::Time::SetTimeScale(1.0f);
    RunFor(0.2f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.ping"), 1);
    EXPECT_FALSE(rec->IsInvoking("Ping"));

    rec->Invoke("Ping", 0.1f);
    rec->CancelInvoke("Ping");
    RunFor(0.5f);
    // Still the one call from before: 0.5 s is well beyond the cancelled delay of 0.1 s.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.ping"), 1);

    KfTest::LogCapture log;
    EXPECT_FALSE(rec->Invoke("NoSuchMethod", 0.1f));
    EXPECT_TRUE(log.Contains("'NoSuchMethod' is not a registered method of 'Recorder'"));
}

TEST_F(LifecycleTest, RepeatingCallsRunAtTheirRate)
{
    auto* rec = scene().CreateObject("A")->AddComponent<Recorder>();
    rec->InvokeRepeating("Ping", 0.0f, 0.25f);
    // The calls fall at 0, 0.25, 0.5, 0.75 and 1.0 s, which makes five. The extra 0.01 s keeps the
    // last one clear of rounding.
    RunFor(1.01f, 0.01f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.ping"), 5);
}

// Keeps a reference to marks across its suspensions, so the vector must live until the routine has
// ended or been stopped.
Orvel::Routine WaitThenMark(std::vector<int>& marks)
{
    marks.push_back(1);
    co_await Orvel::WaitForSeconds{0.5f};
    marks.push_back(2);
    co_await Orvel::NextFrame{};
    marks.push_back(3);
}

Orvel::Routine Outer(std::vector<int>& marks)
{
    // Outer goes on in the same frame in which the inner routine ends, so 3 and 4 arrive in one
    // step.
    co_await WaitThenMark(marks);
    marks.push_back(4);
}

TEST_F(LifecycleTest, RoutinesWaitAndResume)
{
    auto* rec = scene().CreateObject("A")->AddComponent<Recorder>();
    std::vector<int> marks;
    rec->StartRoutine(Outer(marks));
    EXPECT_EQ(marks, (std::vector<int>{1})) << "runs to its first suspension at once";
    RunFor(0.45f);
    EXPECT_EQ(marks, (std::vector<int>{1}));
    // Stops at the frame that adds the 2, so the Step below is exactly the next frame, however the
    // 0.5 s wait was rounded. The limit of ten keeps a routine that does not resume from looping
    // forever.
    for (int i = 0; i < 10 && marks.size() < 2; ++i)
        Step();
    EXPECT_EQ(marks, (std::vector<int>{1, 2}));
    Step();
    EXPECT_EQ(marks, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(LifecycleTest, RoutineStopsWithItsObject)
{
    auto* object = scene().CreateObject("A");
    auto* rec = object->AddComponent<Recorder>();
    std::vector<int> marks;
    rec->StartRoutine(WaitThenMark(marks));
    scene().Destroy(object);
    Step();
    // Twice the 0.5 s wait, so a routine that outlived its object would have added a 2.
    RunFor(1.0f);
    EXPECT_EQ(marks, (std::vector<int>{1}));
}

TEST_F(LifecycleTest, FirstActiveComponentByType)
{
    EXPECT_EQ(scene().FindFirstActive<Recorder>(), nullptr);
    auto* first = scene().CreateObject("A")->AddComponent<Recorder>();
    auto* second = scene().CreateObject("B")->AddComponent<Recorder>();
    EXPECT_EQ(scene().FindFirstActive<Recorder>(), first);
    first->gameObject().SetActive(false);
    EXPECT_EQ(scene().FindFirstActive<Recorder>(), second);
    scene().DestroyImmediate(&second->gameObject());
    EXPECT_EQ(scene().FindFirstActive<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, NamedMessagesReachRegisteredMethods)
{
    auto* object = scene().CreateObject("A");
    object->AddComponent<Recorder>();
    // The result counts the receivers: one Recorder has Ping, none has Missing.
    EXPECT_EQ(object->SendMessage("Ping"), 1);
    EXPECT_EQ(object->SendMessage("Missing"), 0);
}
} // namespace
