/*
 * Runs the start-up sequencer on small scenes written as JSON and checks the order in which their
 * services start and finish. Services append "start X" and "done X" to a shared trace, and
 * TraceIndex gives an entry's position, or -1 when it is absent, so order is checked by comparing
 * positions. A test loads its scene, subscribes with CountFinished if it checks the end event, and
 * only then steps frames, because start-up may end in the very first one. Later parts cover
 * numbered names, cycles, stalls and proxies that stand in for another script.
 */
#include "startup/InitialisationFacade.h"
#include "startup/InitialisationProxy.h"
#include "tests/startup/StartupFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace startup_test
{
namespace
{
// A service of a test scene, described by its object name, the objects it waits for and how long
// it takes.
struct ServiceSpec
{
    std::string name;
    std::vector<std::string> depends;
    // With 1 the service finishes in the frame it starts; larger values take more updates, and -1,
    // used in the JSON of later tests, never finishes.
    int work = 1;
};

const char* FACADE_JSON = R"({"name":"StartUp","components":[{"type":"InitialisationFacade"}]})";

std::string ServiceJson(const ServiceSpec& service)
{
    // A list of pairs that begin with strings becomes a JSON object, and the vector of names
    // becomes an array.
    nlohmann::json component = {
        {"type", "TestService"}, {"work", service.work}, {"_initDepends", service.depends}};
    // The braces around component make an array of one element, the form a components list has in
    // the scenes.
    return nlohmann::json{{"name", service.name}, {"components", {component}}}.dump();
}

// Where the facade stands among the root objects. NONE leaves it out, so that the services have to
// bring one into being.
enum class FacadePlace
{
    FIRST,
    LAST,
    NONE,
};

std::string SceneJson(const std::vector<ServiceSpec>& services, FacadePlace facade = FacadePlace::FIRST)
{
    // The string stays empty when the facade is not first, and the loop then leaves out the comma
    // before the first service.
    std::string objects = facade == FacadePlace::FIRST ? std::string(FACADE_JSON) : std::string();
    for (const auto& service : services)
        objects += (objects.empty() ? "" : ",") + ServiceJson(service);
    // The comma is added without a check, so LAST needs at least one service in the list.
    if (facade == FacadePlace::LAST)
        objects += std::string(",") + FACADE_JSON;
    return R"({"objects":[)" + objects + "]}";
}

/* DEPENDENCY ORDER */

struct OrderCase
{
    const char* name;
    std::vector<ServiceSpec> services;
    bool facadeFirst;
};

// Found by googletest through the argument's namespace; failures then show the case's name instead
// of the bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

// Used with both TEST_P and TEST_F. Only the TEST_P bodies have a parameter, so a TEST_F on this
// fixture must not call GetParam.
class DependencyOrderTest : public StartupFixture, public ::testing::WithParamInterface<OrderCase>
{
};

TEST_P(DependencyOrderTest, EachServiceStartsAfterItsDependenciesFinishedAndStartUpEndsOnce)
{
    const OrderCase& order = GetParam();
    Load(SceneJson(order.services, order.facadeFirst ? FacadePlace::FIRST : FacadePlace::LAST));
    CountFinished();
    EXPECT_TRUE(Trace().empty()) << "nothing starts before the facade first becomes active";

    // More frames than any graph needs: the chain, the longest, has 2 + 1 + 2 = 5 units of work.
    Step(12);
    for (const auto& service : order.services)
    {
        // This also supports the check below. A missing "done" entry would be -1 and so less than
        // any start, but each dependency is itself in the list and is checked here.
        EXPECT_GE(TraceIndex("done " + service.name), 0) << service.name;
        for (const auto& dep : service.depends)
            EXPECT_LT(TraceIndex("done " + dep), TraceIndex("start " + service.name))
                << service.name << " waits for " << dep;
    }
    EXPECT_TRUE(Facade()->_pHasFinished());
    EXPECT_EQ(_finished, 1);

    std::vector<InitialisationFacade*> facades;
    scene().FindAll(facades, true);
    EXPECT_EQ(facades.size(), 1u);
    EXPECT_EQ(&Facade()->gameObject(), scene().FindRoot("StartUp"))
        << "the scene's facade is found, not replaced";
}

const std::vector<ServiceSpec> CHAIN = {{"A", {}, 2}, {"B", {"A"}, 1}, {"C", {"B"}, 2}};
// The same graph with the dependants listed first, so the right order can come only from the
// dependencies and not from the place in the scene.
const std::vector<ServiceSpec> CHAIN_REVERSED = {{"C", {"B"}, 2}, {"B", {"A"}, 1}, {"A", {}, 2}};
// D waits for two services of different length and may start only after the slower one, B.
const std::vector<ServiceSpec> DIAMOND = {
    {"D", {"B", "C"}, 1}, {"B", {"A"}, 2}, {"C", {"A"}, 1}, {"A", {}, 2}};
// The services finish after different amounts of work, yet the end may be raised only once, after
// the last.
const std::vector<ServiceSpec> INDEPENDENT = {{"A", {}, 1}, {"B", {}, 2}, {"C", {}, 3}};

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Graphs, DependencyOrderTest,
                         ::testing::Values(OrderCase{"Chain", CHAIN, true},
                                           OrderCase{"ChainDependantsFirst", CHAIN_REVERSED, true},
                                           OrderCase{"Diamond", DIAMOND, true},
                                           OrderCase{"Independent", INDEPENDENT, true},
                                           OrderCase{"FacadeAfterItsServices", CHAIN_REVERSED, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// No facade is in the JSON, so the root object found here was made during the load. Loading an
// empty scene afterwards must leave that same object in place, hence the comparison of pointers.
TEST_F(DependencyOrderTest, FacadeIsMadeOnFirstUseAndKeptAcrossLoads)
{
    Load(SceneJson({{"A", {}, 1}, {"B", {"A"}, 1}}, FacadePlace::NONE));
    ASSERT_TRUE(InitialisationFacade::_pExists());
    Orvel::GameObject* made = scene().FindRoot("InitialisationFacade");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetComponent<InitialisationFacade>(), Facade());
    EXPECT_TRUE(InitialisationFacade::_pIsInitialised());

    Step(3);
    EXPECT_GE(TraceIndex("done B"), 0);
    ASSERT_TRUE(scene().LoadJson(nlohmann::json::parse(R"({"objects":[]})"), "empty.json"));
    EXPECT_EQ(scene().FindRoot("InitialisationFacade"), made);
}

/* STARTING */

TEST_F(DependencyOrderTest, RefusedStartIsAskedAgainEachFrame)
{
    // The service turns down its first three starts. It is asked once a frame, so frames 1 to 3
    // leave it waiting, and the fourth call starts it and finishes its work in the same frame.
    Load(std::string(R"({"objects":[)") + FACADE_JSON +
         R"(,{"name":"Slow","components":[{"type":"TestService","refusals":3}]}]})");
    Step(3);
    EXPECT_EQ(Service("Slow")->startCalls, 3);
    EXPECT_EQ(Service("Slow")->_pInitialisationState(), InitialisationState::WAITING_TO_START);
    Step(1);
    EXPECT_EQ(Service("Slow")->startCalls, 4);
    EXPECT_EQ(Service("Slow")->_pInitialisationState(), InitialisationState::FINISHED);
}

// Quick is finished as soon as it is started. Its dependant must be released within that pass, not
// a frame later, so one step is enough for both.
TEST_F(DependencyOrderTest, ServiceFinishingAsItStartsReleasesItsDependantsInTheSameFrame)
{
    Load(std::string(R"({"objects":[)") + FACADE_JSON +
         R"(,{"name":"Quick","components":[{"type":"TestService","finishAtStart":true}]},
             {"name":"After","components":[{"type":"TestService","_initDepends":["Quick"]}]}]})");
    Step(1);
    EXPECT_EQ(Service("Quick")->_pInitialisationState(), InitialisationState::FINISHED);
    EXPECT_EQ(Service("After")->_pInitialisationState(), InitialisationState::FINISHED);
}

// Stuck never finishes, so Waiting cannot start while it exists. Destroying it has to remove it
// both as a dependency and as unfinished work, or the end would never be raised.
TEST_F(DependencyOrderTest, DestroyedServiceReleasesTheServicesWaitingForIt)
{
    Load(std::string(R"({"objects":[)") + FACADE_JSON +
         R"(,{"name":"Stuck","components":[{"type":"TestService","work":-1}]},
             {"name":"Waiting","components":[{"type":"TestService","_initDepends":["Stuck"]}]}]})");
    CountFinished();
    Step(3);
    EXPECT_EQ(TraceIndex("start Waiting"), -1);
    scene().Destroy(scene().Find("Stuck"));
    Step(2);
    EXPECT_GE(TraceIndex("done Waiting"), 0);
    EXPECT_EQ(_finished, 1);
}

TEST_F(DependencyOrderTest, DependencyAddedAfterFinishingIsWarnedAbout)
{
    KfTest::LogCapture log;
    Load(
        std::string(R"({"objects":[)") + FACADE_JSON +
        R"(,{"name":"A","components":[{"type":"TestService"}]},{"name":"B","components":[{"type":"TestService"}]}]})");
    // After this frame A is finished, so a new dependency can no longer delay it and the call must
    // say so.
    Step(1);
    Service("A")->AddInitialisationDependency(Service("B"));
    EXPECT_EQ(
        log.Count("[InitialisationObject] Adding dependency: New dependency will have no effect because "
                  "initialisaion has already finished"),
        1);
}

/* NUMBER PREFIX ORDER */

class NumberPrefixStartUpTest : public StartupFixture, public ::testing::WithParamInterface<bool>
{
};

TEST_P(NumberPrefixStartUpTest, NumberedServicesRunInPrefixOrderEachWaitingForThePrevious)
{
    // The services are either children of the facade or root objects beside it; the numbering has
    // to work for both.
    const bool asChildren = GetParam();
    // Listed out of order and without dependencies, so the order comes from the names alone. The
    // 10 shows that prefixes compare as numbers: as text, "10 Screens" would come before "2
    // Sound".
    const std::string services = ServiceJson({"2 Sound", {}}) + "," + ServiceJson({"1 Config", {}}) + "," +
                                 ServiceJson({"10 Screens", {}}) + "," + ServiceJson({"Loose", {}});
    // The object's closing brace is left off on purpose: the next statement either adds a children
    // array inside it or closes it at once.
    const std::string facade = R"({"name":"InitialisationFacade","components":[{"type":"InitialisationFacade",
        "_orderByNumberPrefix":true}])";
    Load(asChildren ? R"({"objects":[)" + facade + R"(,"children":[)" + services + "]}]}"
                    : R"({"objects":[)" + facade + "}," + services + "]}");
    CountFinished();
    Step(1);
    EXPECT_GE(TraceIndex("done Loose"), 0) << "an unnumbered service runs unordered";
    EXPECT_GE(TraceIndex("done 1 Config"), 0);
    // One frame has passed and the third in the numbered row must still be waiting.
    EXPECT_EQ(TraceIndex("start 10 Screens"), -1);
    Step(4);
    EXPECT_LT(TraceIndex("done 1 Config"), TraceIndex("start 2 Sound"));
    EXPECT_LT(TraceIndex("done 2 Sound"), TraceIndex("start 10 Screens"));
    EXPECT_GE(TraceIndex("done 10 Screens"), 0);
    EXPECT_EQ(_finished, 1);
}

INSTANTIATE_TEST_SUITE_P(Placement, NumberPrefixStartUpTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ChildrenOfTheFacade" : "RootObjects"; });

/* END OF START-UP */

TEST_F(DependencyOrderTest, EndOfStartUpIsRaisedOnceAndLaterCompletionsCallNobody)
{
    // The work adds up to 2 + 3 = 5 units, so start-up is still running after three frames and
    // over after six.
    Load(SceneJson({{"A", {}, 2}, {"B", {"A"}, 3}}));
    CountFinished();
    Step(3);
    EXPECT_EQ(_finished, 0);
    EXPECT_FALSE(Facade()->_pHasFinished());
    Step(3);
    EXPECT_EQ(_finished, 1);

    // A service made later joins the queue, runs and finishes; the dropped subscribers hear nothing.
    Orvel::GameObject* late = scene().CreateObject("Late");
    // Joining is enough to make _pHasFinished false again, before a frame has run. It turns true
    // once Late is done, but the count of end events stays 1.
    late->AddComponent<TestService>()->work = 2;
    EXPECT_FALSE(Facade()->_pHasFinished());
    Step(3);
    EXPECT_GE(TraceIndex("done Late"), 0);
    EXPECT_TRUE(Facade()->_pHasFinished());
    EXPECT_EQ(_finished, 1);
}

TEST_F(DependencyOrderTest, EndOfStartUpIsRaisedWhenEverythingFinishesInTheFirstFrame)
{
    // Both services are done within a single step. The subscription must therefore be in place
    // before it, and the end must be raised in that same frame.
    Load(SceneJson({{"A", {}, 1}, {"B", {"A"}, 1}}));
    CountFinished();
    EXPECT_FALSE(Facade()->_pHasFinished()) << "queued services are unfinished before the first frame";
    Step(1);
    EXPECT_TRUE(Facade()->_pHasFinished());
    EXPECT_EQ(_finished, 1);
}

/* BAD INPUT */

class CycleStartUpTest : public StartupFixture, public ::testing::WithParamInterface<bool>
{
};

// A's dependency on B is accepted first, so B's on A is the one that would close the cycle and is
// dropped. B then runs without waiting, A follows it, and the end is raised as usual.
TEST_P(CycleStartUpTest, CycleIsReportedOnceAndStartUpStillEnds)
{
    KfTest::LogCapture log;
    const bool asChildren = GetParam();
    // A dependency is given as a path, so a child of the facade needs the facade's name in front.
    const std::string a = ServiceJson({"A", {asChildren ? "InitialisationFacade/B" : "B"}});
    const std::string b = ServiceJson({"B", {asChildren ? "InitialisationFacade/A" : "A"}});
    const std::string facade =
        R"({"name":"InitialisationFacade","components":[{"type":"InitialisationFacade"}])";
    Load(asChildren ? R"({"objects":[)" + facade + R"(,"children":[)" + a + "," + b + "]}]}"
                    : R"({"objects":[)" + facade + "}," + a + "," + b + "]}");
    CountFinished();
    Step(4);
    // One error in all: the cycle must not be reported again from A's side or in later frames.
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    EXPECT_EQ(
        log.Count(
            "[JobManager:InitialisationFacade] Ignored the dependency of 'B' on 'A': it would close the "
            "cycle 'B' -> 'A' -> 'B'"),
        1)
        << log.Dump();
    EXPECT_LT(TraceIndex("done B"), TraceIndex("start A"));
    EXPECT_EQ(_finished, 1);
}

INSTANTIATE_TEST_SUITE_P(Placement, CycleStartUpTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ChildrenOfTheFacade" : "RootObjects"; });

struct StallCase
{
    const char* name;
    // JSON fields pasted into the component of Stuck right after a comma, so the text must hold at
    // least one field and must not end in a comma.
    const char* stuckFields;
    // The whole warning, compared character for character.
    const char* expected;
};

void PrintTo(const StallCase& c, std::ostream* os)
{
    *os << c.name;
}

class StallTest : public StartupFixture, public ::testing::WithParamInterface<StallCase>
{
};

// The limit is one second. After 0.9 s nothing may be logged; the next 3 s pass the limit several
// times over and must still give a single warning. It names only the service that waits on Stuck
// directly: AlsoWaiting waits on Waiting and is left out, and Fine, which finishes, is not
// mentioned.
TEST_P(StallTest, ServiceThatDoesNotFinishIsReportedOnceWithWhatWaitsOnIt)
{
    KfTest::LogCapture log;
    Load(std::string(R"({"objects":[
        {"name":"InitialisationFacade","components":[{"type":"InitialisationFacade","_stallWarningSeconds":1}]},
        {"name":"Stuck","components":[{"type":"TestService",)") +
         GetParam().stuckFields + R"(}]},
        {"name":"Waiting","components":[{"type":"TestService","_initDepends":["Stuck"]}]},
        {"name":"AlsoWaiting","components":[{"type":"TestService","_initDepends":["Waiting"]}]},
        {"name":"Fine","components":[{"type":"TestService","work":3}]}]})");
    CountFinished();
    RunFor(0.9f);
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 0) << log.Dump();
    RunFor(3.0f);
    ASSERT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
    EXPECT_EQ(log.Lines()[0].text, GetParam().expected);
    EXPECT_EQ(_finished, 0);
    EXPECT_FALSE(Facade()->_pHasFinished());
}

// The two ways to hang differ in the bracketed part of the message. With work -1 the service
// starts and never finishes; with 100000 refusals it is still not started when the run ends.
INSTANTIATE_TEST_SUITE_P(
    Stalls, StallTest,
    ::testing::Values(
        StallCase{"NeverFinishes", R"("work":-1)",
                  "[InitialisationFacade] 'Stuck' has not finished initialising after 1 s (still "
                  "initialising); waiting on it: 'Waiting'"},
        StallCase{"NeverStarts", R"("refusals":100000)",
                  "[InitialisationFacade] 'Stuck' has not finished initialising after 1 s (not "
                  "started); waiting on it: 'Waiting'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Ghost's object is inactive, so it never joins the queue and there is no state to report. The
// warning has its own wording, naming the missing dependency and what waits on it.
TEST_F(StallTest, DependencyThatNeverJoinsTheQueueIsReportedOnce)
{
    KfTest::LogCapture log;
    Load(R"({"objects":[
        {"name":"InitialisationFacade","components":[{"type":"InitialisationFacade","_stallWarningSeconds":1}]},
        {"name":"Ghost","active":false,"components":[{"type":"TestService"}]},
        {"name":"Waiting","components":[{"type":"TestService","_initDepends":["Ghost"]}]}]})");
    CountFinished();
    RunFor(3.0f);
    ASSERT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
    EXPECT_EQ(log.Lines()[0].text,
              "[InitialisationFacade] 'Ghost' has not joined the start-up queue after 1 s (is "
              "its object active?); waiting on it: 'Waiting'");

    // Once it does join, start-up carries on.
    scene().FindRoot("Ghost")->SetActive(true);
    // Activating the object lets Ghost join and finish, which releases Waiting, so the earlier
    // warning has not given up on either of them.
    Step(2);
    EXPECT_LT(TraceIndex("done Ghost"), TraceIndex("start Waiting"));
    EXPECT_EQ(_finished, 1);
}

/* PROXY */

class TestTarget : public Orvel::Behaviour, public InitialisationProxy::ITarget
{
    // Together with the registration below the class, this lets the scene JSON create the
    // component by its type name.
    ORVEL_REFLECT(TestTarget)

public:
    InitialisationState _pInitialisationState() const override { return _state; }
    void _pInitialisationState(InitialisationState state) override { _state = state; }
    void OnStartInitialising() override
    {
        Trace().push_back("start Target");
        _state = InitialisationState::INITIALISING;
    }
    // Finishes on the second update, so that the target stays unfinished for a while and its proxy
    // has something to wait for.
    InitialisationState OnUpdateInitialising() override
    {
        if (++_updates >= 2)
        {
            Trace().push_back("done Target");
            _state = InitialisationState::FINISHED;
        }
        return _state;
    }

    // Deliberately not WAITING_TO_START: the first check of the proxy test can then tell that the
    // proxy has set the state.
    InitialisationState _state = InitialisationState::INITIALISING;
    int _updates = 0;
};

ORVEL_REGISTER_PLAIN_TYPE(TestTarget, Orvel::Behaviour);

TEST_F(DependencyOrderTest, ProxyDrivesItsTargetAndHoldsItsDependantsUntilTheTargetFinishes)
{
    Load(std::string(R"({"objects":[)") + FACADE_JSON + R"(,
        {"name":"Loader","components":[{"type":"TestTarget"}]},
        {"name":"Proxy","components":[{"type":"InitialisationProxy","_targetScript":"Loader"}]},
        {"name":"After","components":[{"type":"TestService","_initDepends":["Proxy"]}]}]})");
    auto* target = scene().Find("Loader")->GetComponent<TestTarget>();
    // The target was created as INITIALISING, so the proxy has already put it back to waiting
    // during the load, before any frame.
    EXPECT_EQ(target->_state, InitialisationState::WAITING_TO_START);
    CountFinished();
    Step(4);
    // After names only the proxy as its dependency, so this order holds only if the proxy stays
    // unfinished as long as its target does.
    EXPECT_LT(TraceIndex("done Target"), TraceIndex("start After"));
    EXPECT_EQ(scene().Find("Proxy")->GetComponent<InitialisationProxy>()->_pInitialisationState(),
              InitialisationState::FINISHED);
    EXPECT_EQ(_finished, 1);
}

// The target is an ordinary service without the ITarget interface. The proxy logs that and is not
// registered, since a job with nothing to drive would keep start-up from ending.
TEST_F(DependencyOrderTest, ProxyWhoseTargetIsNoTargetReportsItAndStaysOutOfTheQueue)
{
    KfTest::LogCapture log;
    Load(std::string(R"({"objects":[)") + FACADE_JSON + R"(,
        {"name":"Plain","components":[{"type":"TestService"}]},
        {"name":"Proxy","components":[{"type":"InitialisationProxy","_targetScript":"Plain"}]}]})");
    EXPECT_EQ(
        log.Count("[InitialisationProxy] Target script 'Plain (TestService)' does not implement ITarget "
                  "interface"),
        1)
        << log.Dump();
    EXPECT_FALSE(
        Facade()->_pJobManager()->IsRegistered(scene().Find("Proxy")->GetComponent<InitialisationProxy>()));
    Step(2);
    EXPECT_TRUE(Facade()->_pHasFinished());
}

TEST_F(DependencyOrderTest, DestroyedProxyMarksItsTargetFinished)
{
    Load(std::string(R"({"objects":[)") + FACADE_JSON + R"(,
        {"name":"Loader","components":[{"type":"TestTarget"}]},
        {"name":"Proxy","components":[{"type":"InitialisationProxy","_targetScript":"Loader"}]}]})");
    auto* target = scene().Find("Loader")->GetComponent<TestTarget>();
    // Destroyed at once and before any frame, so the target has never been started. It must still
    // become FINISHED, and the removed proxy must not hold up the end of start-up.
    scene().DestroyImmediate(scene().Find("Proxy"));
    EXPECT_EQ(target->_state, InitialisationState::FINISHED);
    Step(1);
    EXPECT_TRUE(Facade()->_pHasFinished());
}
} // namespace
} // namespace startup_test
