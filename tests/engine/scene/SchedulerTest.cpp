// The scene's scheduler (delayed calls, routines, timed destroys by due time) and the hook lists when
// their members destroy one another.

#include "engine/reflect/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

namespace
{
// Names in the order the calls and routines ran; cleared by the fixture's constructor, since it is
// shared by the tests.
std::vector<std::string> g_log;

class Caller : public Orvel::Behaviour
{
    ORVEL_REFLECT(Caller)
public:
    void A() { g_log.push_back("A"); }
    void B() { g_log.push_back("B"); }
    void C() { g_log.push_back("C"); }
};
ORVEL_REGISTER_TYPE(Caller, Orvel::Behaviour)
{
    // Invoke and IsInvoking take the method's name as a string, so each method called that way is
    // registered here.
    type.Method("A", &Caller::A).Method("B", &Caller::B).Method("C", &Caller::C);
}

class SchedulerTest : public KfTest::EngineFixture
{
protected:
    SchedulerTest() { g_log.clear(); }
};

TEST_F(SchedulerTest, DelayedCallsRunInDueOrderWhateverTheOrderAdded)
{
    auto* first = scene().CreateObject("First")->AddComponent<Caller>();
    auto* second = scene().CreateObject("Second")->AddComponent<Caller>();
    // The calls are added out of order and from two components, so neither the order of adding nor
    // the owner can produce the expected sequence by chance.
    first->Invoke("C", 0.30f);
    second->Invoke("A", 0.10f);
    first->Invoke("B", 0.20f);
    second->Invoke("B", 0.20f); // same due time: in the order added
    // After 0.15 seconds just the call at 0.10 is due. The next run goes to 0.65, past the last
    // one at 0.30.
    RunFor(0.15f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A"}));
    RunFor(0.5f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A", "B", "B", "C"}));
    EXPECT_FALSE(first->IsInvoking("C"));
}

TEST_F(SchedulerTest, TimedDestroysTakeEffectAtTheEndOfTheFrameTheyFallDueIn)
{
    auto* early = scene().CreateObject("Early");
    auto* late = scene().CreateObject("Late");
    // The objects are destroyed while the test runs, so they are checked through handles, not
    // through the raw pointers.
    const Orvel::Ref<Orvel::GameObject> earlyRef(early);
    const Orvel::Ref<Orvel::GameObject> lateRef(late);
    // The later destroy is added first. At 0.3 seconds only the one due at 0.2 has happened, and
    // at 0.6 both have.
    scene().Destroy(late, 0.5f);
    scene().Destroy(early, 0.2f);
    RunFor(0.3f);
    EXPECT_FALSE(earlyRef);
    EXPECT_TRUE(lateRef);
    RunFor(0.3f);
    EXPECT_FALSE(lateRef);
}

// A routine that stops itself used to hand its running frame back for reuse: the next routine started got
// the same frame and was resumed twice per frame.
TEST_F(SchedulerTest, AStoppedRoutineKeepsItsFrameUntilItSuspendsAndTheNextOneCountsEachFrameOnce)
{
    struct Counter : Orvel::Behaviour
    {
        int frames = 0;
        std::uint64_t self = 0;
        Orvel::Routine StopsItself()
        {
            co_await Orvel::NextFrame{};
            // Stops the routine that is running this very line. Its frame has to stay valid up to
            // the next co_await, and from there it must not be resumed.
            StopRoutine(self);
            co_await Orvel::NextFrame{};
            ADD_FAILURE() << "a stopped routine resumed";
        }
        Orvel::Routine Counts()
        {
            for (;;)
            {
                ++frames;
                co_await Orvel::NextFrame{};
            }
        }
    };
    auto* c = scene().CreateObject("C")->AddComponent<Counter>();
    // StartRoutine runs the body up to its first co_await before it returns. The routine reads
    // self after that wait, when the id has been stored.
    c->self = c->StartRoutine(c->StopsItself());
    ASSERT_NE(c->self, 0u);
    // The first frame resumes the routine, which stops itself; the second would reach the failure
    // line if it were still scheduled.
    Step(2);
    c->frames = 0;
    c->StartRoutine(c->Counts());
    Step(10);
    // A routine resumed twice per frame would give 21 instead.
    EXPECT_EQ(c->frames, 11) << "one at the start, then one per frame";
}

TEST_F(SchedulerTest, RoutinesResumeInTheOrderStartedWhateverTheyWaitFor)
{
    struct Waits : Orvel::Behaviour
    {
        // The name is taken by value, so the coroutine frame holds its own copy; a reference to
        // the caller's temporary would dangle after the first wait.
        Orvel::Routine Timed(std::string name)
        {
            co_await Orvel::WaitForSeconds{0.04f};
            g_log.push_back(name);
        }
        Orvel::Routine Framed(std::string name)
        {
            co_await Orvel::NextFrame{};
            g_log.push_back(name);
        }
    };
    auto* w = scene().CreateObject("W")->AddComponent<Waits>();
    w->StartRoutine(w->Framed("one"));
    w->StartRoutine(w->Timed("two"));
    w->StartRoutine(w->Framed("three"));
    // One step of 0.05 seconds passes the 0.04 second wait, so all three fall due in the same
    // frame and just the order of starting decides.
    Step(1, 0.05f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"one", "two", "three"}));
}

// Components of one hook list destroying each other at once: none is skipped, none runs after it is gone.
struct HookRow
{
    const char* name;
    int killer;
    int victim; // the index destroyed by the killer during its frame step
};

class HookListDestroyTest : public KfTest::EngineFixture, public ::testing::WithParamInterface<HookRow>
{
};

TEST_P(HookListDestroyTest, EverySurvivorStepsOnceInTheFrame)
{
    struct Stepper : Orvel::Behaviour
    {
        int index = 0;
        // These pointers lead to the test's local variables, so all steppers share them and the
        // test can change the killer between frames.
        std::vector<Orvel::Ref<Stepper>>* all = nullptr;
        int* killer = nullptr;
        int* victim = nullptr;
        std::vector<int>* stepped = nullptr;
        void OnFrameStep() override
        {
            // Recorded before the destroy, so a stepper that destroys itself still counts. Nothing
            // of this object is read after that call.
            stepped->push_back(index);
            if (index == *killer)
                if (Stepper* v = (*all)[static_cast<std::size_t>(*victim)].Get())
                    scene().DestroyImmediate(v);
        }
    };
    int killer = GetParam().killer;
    int victim = GetParam().victim;
    std::vector<int> stepped;
    std::vector<Orvel::Ref<Stepper>> all;
    // All four sit on one object and are added in index order, which is the order they are
    // expected to step in.
    auto* object = scene().CreateObject("Steppers");
    for (int i = 0; i < 4; ++i)
    {
        auto* s = object->AddComponent<Stepper>();
        s->index = i;
        s->all = &all;
        s->killer = &killer;
        s->victim = &victim;
        s->stepped = &stepped;
        all.emplace_back(s);
    }
    Step();
    std::vector<int> expected;
    // Just a victim that comes after its killer misses the frame. With killer 1 and victim 2 the
    // result is 0, 1, 3; with killer 2 and victim 0 the victim has already stepped, so all four
    // are listed.
    for (int i = 0; i < 4; ++i)
        if (!(i == victim && victim > killer))
            expected.push_back(i);
    EXPECT_EQ(stepped, expected);
    EXPECT_FALSE(all[static_cast<std::size_t>(victim)]);
    stepped.clear();
    // Matches no index, so nothing is destroyed in the second frame, and the three that are left
    // each step once.
    killer = -1;
    Step();
    EXPECT_EQ(stepped.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Rows, HookListDestroyTest,
                         ::testing::Values(HookRow{"itself", 1, 1}, HookRow{"the_next", 1, 2},
                                           HookRow{"an_earlier_one", 2, 0}, HookRow{"the_last", 0, 3}),
                         [](const ::testing::TestParamInfo<HookRow>& info)
                         { return std::string(info.param.name); });

} // namespace
