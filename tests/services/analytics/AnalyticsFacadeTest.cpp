// The analytics facade: start-up with its back-ends, the queue of early events, global data and delivery.

#include "tests/services/analytics/AnalyticsFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace AnalyticsTest;

// One row of the start-up table: the component JSON of each back-end and the frame in which the
// facade must first report that it has finished.
struct InitCase
{
    const char* name;
    std::vector<nlohmann::json> systems;
    int finishedAfterFrames; // 0: at the start, -1: never
};

// Initialise returning false means the callback was not taken, so the facade must not wait for
// that back-end. Those that return true hold start-up open until their callback has run.
TEST_F(AnalyticsFixture, StartUpEndsOnceEveryBackEndThatTookTheCallbackHasCalledIt)
{
    // The last row guards against counting callbacks instead of back-ends: S0 calls back twice
    // inside Initialise while S1 waits for frame 3. A plain count of two would already be used up
    // at the start, yet the expected answer is 3.
    const InitCase cases[] = {
        {"no back-ends", {}, 0},
        {"all refuse", {Backend({{"initMode", "refuse"}}), Backend({{"initMode", "refuse"}})}, 0},
        {"synchronous success", {Backend({{"initMode", "sync"}})}, 0},
        {"callback in frame 3", {Backend({{"initMode", "frame"}, {"initFrame", 3}}), Backend()}, 3},
        {"callback never", {Backend({{"initMode", "never"}})}, -1},
        {"a second callback does not end another's job",
         {Backend({{"initMode", "twice"}}), Backend({{"initMode", "frame"}, {"initFrame", 3}})},
         3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, nlohmann::json>> systems;
        // The children are named S0, S1 and so on, because LoadFacade needs a name for each one.
        for (std::size_t i = 0; i < c.systems.size(); ++i)
            systems.emplace_back("S" + std::to_string(i), c.systems[i]);
        KfTest::LogCapture log; // a second callback is reported
        AnalyticsFacade* facade = LoadFacade(systems, {});
        ASSERT_NE(facade, nullptr);
        facade->OnStartInitialising();
        // A facade that finished inside OnStartInitialising gives 0 and skips the loop. Otherwise
        // -1 stays in place unless one of ten frames returns FINISHED, which is how the "callback
        // never" row is recognised.
        int finishedAt = facade->_pIsInitialized() ? 0 : -1;
        for (int frame = 1; frame <= 10 && finishedAt < 0; ++frame)
            if (Frame(*facade) == InitialisationState::FINISHED)
                finishedAt = frame;
        EXPECT_EQ(finishedAt, c.finishedAfterFrames);
        // Back-ends that refused the callback still count as active: "all refuse" expects 2 here.
        EXPECT_EQ(facade->_pActiveSystems().size(), c.systems.size());
        // The facade has to go before the next row loads its own, since a second instance destroys
        // itself and _pInstance would still return the old one.
        scene().DestroyImmediate(&facade->gameObject());
    }
}

TEST_F(AnalyticsFixture, EventsQueuedBeforeStartUpGoOutInOrderOnePerInterval)
{
    // No facade exists yet; the static call stores the events until one starts up.
    for (const char* id : {"First", "Second", "Third"})
        AnalyticsFacade::SendOrQueueCustomEvent(id, {{"n", id}});
    EXPECT_EQ(AnalyticsFacade::_pQueuedEventCount(), 3u);
    AnalyticsFacade* facade = LoadFacade({{"Main", Backend()}}, {"Main"}, 0.5f);
    facade->OnStartInitialising();
    // The back-end has already called back synchronously, so only the waiting events keep start-up
    // open.
    EXPECT_FALSE(facade->_pIsInitialized()) << "draining first";
    std::vector<int> sentInFrame;
    for (int frame = 1; frame <= 10; ++frame)
    {
        // Comparing the count before and after the frame shows in which frame an event arrived.
        // With 0.2 s frames and 0.5 s spacing, two frames give 0.4 s, too little, and three give
        // 0.6 s, so the sends fall in frames 1, 4 and 7.
        const std::size_t before = System("Main")->received.size();
        const InitialisationState state = Frame(*facade, 0.2f);
        if (System("Main")->received.size() > before)
            sentInFrame.push_back(frame);
        // Start-up ends together with the last send and does not wait out another interval; frame
        // 6 is therefore still INITIALISING.
        if (frame == 7)
            EXPECT_EQ(state, InitialisationState::FINISHED) << "in the frame that sends the third";
        if (frame == 6)
            EXPECT_EQ(state, InitialisationState::INITIALISING);
    }
    EXPECT_EQ(sentInFrame, (std::vector<int>{1, 4, 7}));
    const auto& got = System("Main")->received;
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].eventId, "First");
    EXPECT_EQ(got[2].eventId, "Third");
    EXPECT_EQ(got[1].data, (AnalyticsData{{"n", "Second"}}));
}

TEST_F(AnalyticsFixture, TheQueueIsBoundedAndDropsTheOldestWithOneWarning)
{
    KorvaEngine::Analytics::AnalyticsOutbox::Shared().SetFilePath(
        "-"); // in memory: hundreds of writes otherwise
    KfTest::LogCapture log;
    // Three events more than the limit push out E0, E1 and E2, which leaves E3 at the front.
    for (std::size_t i = 0; i < AnalyticsFacade::MAX_QUEUED_EVENTS + 3; ++i)
        AnalyticsFacade::SendOrQueueCustomEvent("E" + std::to_string(i), {});
    EXPECT_EQ(AnalyticsFacade::_pQueuedEventCount(), AnalyticsFacade::MAX_QUEUED_EVENTS);
    EXPECT_EQ(log.Count("the oldest are dropped"), 1) << log.Dump();
    AnalyticsFacade* facade = LoadFacade({{"Main", Backend()}}, {"Main"}, 0.0f);
    // The default of 50 frames may not be enough to drain a full queue, hence the higher limit.
    ASSERT_TRUE(StartAndFinish(*facade, 400));
    EXPECT_EQ(System("Main")->received.front().eventId, "E3");
}

// The handling values select three ways: 0 has the global data merged into each event, 1 gets it
// key by key through SetGlobalData, and 2 gets the whole map through SetAllGlobalData.
TEST_F(AnalyticsFixture, EachBackEndGetsTheGlobalDataTheWayItAsks)
{
    AnalyticsFacade* facade = LoadFacade({{"None", Backend({{"handling", 0}})},
                                          {"One", Backend({{"handling", 1}})},
                                          {"All", Backend({{"handling", 2}})}},
                                         {"None", "One", "All"});
    // Both keys are set before start-up, so the back-ends can only learn of them when they are
    // initialised.
    facade->SetGlobalData("player", "p1");
    facade->SetGlobalData("zone", 3);
    ASSERT_TRUE(StartAndFinish(*facade));
    EXPECT_EQ(System("One")->setOne.size(), 2u) << "every key at initialisation";
    EXPECT_EQ(System("All")->setAll.size(), 1u);
    EXPECT_TRUE(System("None")->setOne.empty());

    // The event's zone 9 clashes with the global zone 3 on purpose, to show which value each
    // back-end sees.
    facade->CustomEvent("Hit", {{"zone", 9}, {"kind", "block"}});
    EXPECT_EQ(System("None")->received[0].data,
              (AnalyticsData{{"zone", 3}, {"kind", "block"}, {"player", "p1"}}))
        << "merged, the global value wins";
    EXPECT_EQ(System("One")->received[0].data, (AnalyticsData{{"zone", 9}, {"kind", "block"}}));
    EXPECT_EQ(System("All")->received[0].data, (AnalyticsData{{"zone", 9}, {"kind", "block"}}));
    EXPECT_EQ(System("All")->setAll.size(), 2u) << "the whole map again before the event";

    // Emptying the record lets the checks below count only the pushes made from here on.
    System("One")->setOne.clear();
    facade->SetGlobalData("zone", 3);
    EXPECT_TRUE(System("One")->setOne.empty()) << "an unchanged value pushes nothing";
    // Setting a key to null removes it from the global map instead of storing a null value.
    facade->SetGlobalData("zone", nullptr);
    ASSERT_EQ(System("One")->setOne.size(), 1u);
    EXPECT_EQ(System("One")->setOne[0].first, "zone");
    EXPECT_TRUE(System("One")->setOne[0].second.is_null()) << "a removal is pushed as null";
    EXPECT_FALSE(facade->_pGlobalData().contains("zone"));
}

TEST_F(AnalyticsFixture, BackEndsThatRefuseAreCountedInOneWarning)
{
    AnalyticsFacade* facade = LoadFacade(
        {{"Yes", Backend()}, {"No1", Backend({{"accept", false}})}, {"No2", Backend({{"accept", false}})}},
        {"Yes", "No1", "No2"});
    {
        // The inner scope ends this capture before the one for the second event begins.
        KfTest::LogCapture log;
        // Unlike SendOrQueueCustomEvent, CustomEvent does not keep an event for later when the
        // facade is not ready.
        facade->CustomEvent("Early", {});
        EXPECT_EQ(log.Count("[AnalyticsFacade] CustomEvent: AnalyticsFacade is not initialized: Early"), 1);
    }
    ASSERT_TRUE(StartAndFinish(*facade));
    EXPECT_TRUE(System("Yes")->received.empty()) << "an event sent before start-up is dropped";
    KfTest::LogCapture log;
    facade->CustomEvent("Late", {});
    EXPECT_EQ(log.Count("[AnalyticsFacade] 2 analytics systems did not process the event: Late"), 1)
        << log.Dump();
    // The two refusals do not stop the event from reaching the back-end that accepts it.
    EXPECT_EQ(System("Yes")->received.size(), 1u);
}

TEST_F(AnalyticsFixture, ASecondFacadeDestroysItself)
{
    AnalyticsFacade* first = LoadFacade({}, {});
    KfTest::LogCapture log;
    EXPECT_TRUE(scene().LoadJson(
        nlohmann::json{{"objects", {{{"name", "Second"}, {"components", {{{"type", "AnalyticsFacade"}}}}}}}},
        "second.json", Orvel::LoadMode::Additive));
    EXPECT_EQ(log.Count("[AnalyticsFacade] Instance already exists"), 1);
    // The lookup comes a frame later, so that a destruction put off until the end of the frame has
    // taken place.
    Step(1);
    EXPECT_EQ(scene().Find("Second"), nullptr);
    EXPECT_EQ(AnalyticsFacade::_pInstance(), first);
}

TEST_F(AnalyticsFixture, UndeliveredEventsSurviveOnDiskUntilABackEndTakesThem)
{
    // The outbox is one shared object; switching its file path is what separates the simulated
    // runs.
    auto& outbox = KorvaEngine::Analytics::AnalyticsOutbox::Shared();
    // A run that queues two events and ends before start-up (a crash), and one whose back-end fails.
    AnalyticsFacade::SendOrQueueCustomEvent("Queued1", {{"a", 1}});
    AnalyticsFacade::SendOrQueueCustomEvent("Queued2", {});
    // With true, the queue in memory is emptied but the events stay in outbox.json, as they would
    // after a process ended. The third facade below receives them from there.
    AnalyticsFacade::ClearQueue(true);
    {
        // canFail together with a refusal is what makes the outbox keep an event for this
        // back-end.
        AnalyticsFacade* facade = LoadFacade(
            {{"Flaky", Backend({{"accept", false}, {"canFail", true}, {"systemName", "Flaky"}})}}, {"Flaky"});
        outbox.SetFilePath(_folder.Path() + "/other.json"); // this run starts without earlier events
        ASSERT_TRUE(StartAndFinish(*facade));
        KfTest::LogCapture quiet;
        facade->CustomEvent("Lost", {{"b", 2}});
        ASSERT_EQ(outbox.Entries().size(), 1u) << "kept while the back-end has not taken it";
        // The stored event must outlive its facade, and the next LoadFacade needs the instance
        // gone.
        scene().DestroyImmediate(&facade->gameObject());
    }
    // The first run's file as the next run finds it: both queued events; the second's: the refused one.
    outbox.SetFilePath(_folder.Path() + "/outbox.json");
    AnalyticsFacade* facade = LoadFacade({{"Main", Backend()}}, {"Main"}, 0.0f);
    KfTest::LogCapture log;
    ASSERT_TRUE(StartAndFinish(*facade));
    const auto& got = System("Main")->received;
    // Only the two queued events arrive; "Lost" was written to other.json and is not seen in this
    // run.
    ASSERT_EQ(got.size(), 2u) << log.Dump();
    EXPECT_EQ(got[0].eventId, "Queued1");
    EXPECT_EQ(got[0].data, (AnalyticsData{{"a", 1}}));
    EXPECT_TRUE(outbox.Entries().empty()) << "delivered events leave the disk";

    outbox.SetFilePath(_folder.Path() + "/other.json");
    scene().DestroyImmediate(&facade->gameObject());
    // The back-end has the same systemName as the one that refused, and the stored event finds it
    // by that name. It accepts this time, so the entry leaves the outbox.
    facade = LoadFacade({{"Flaky", Backend({{"systemName", "Flaky"}, {"canFail", true}})}}, {"Flaky"}, 0.0f);
    ASSERT_TRUE(StartAndFinish(*facade));
    ASSERT_EQ(System("Flaky")->received.size(), 1u) << "the refused event goes to its back-end again";
    EXPECT_EQ(System("Flaky")->received[0].eventId, "Lost");
    EXPECT_TRUE(outbox.Entries().empty());
}
} // namespace
