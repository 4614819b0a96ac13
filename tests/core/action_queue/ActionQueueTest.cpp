/*
 * Drives the action queue through ordering, removal policies, limits by count and by time,
 * cancelling, groups, and callbacks that change the queue while it is working. Many tests use
 * TracedQueue and compare the entire event trace, so a missing, doubled or misplaced event fails
 * them. The others use a bare queue and look at counts, ids, log lines or the lifetime of captured
 * objects. A trace depends on the added callback running before the action starts, since that is
 * where positions are assigned.
 */
#include "core/action_queue/ActionQueue.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using KorvaEngine::ActionQueue;
using EState = ActionQueue::EActionState;
using EStart = ActionQueue::EActionStart;
using EPolicy = ActionQueue::EActionRemovePolicy;

// A queue whose events are written to a trace as "S<n>", "E<n>" and "ALL", where n is the position in
// which the action was added (ids are process-wide, so the trace uses positions).
class TracedQueue
{
public:
    // The handlers capture `this`, so the object must stay where it was built; moving it would
    // leave them writing to the old one.
    explicit TracedQueue(EPolicy policy = EPolicy::ON_ALL_ENDED, std::string name = {})
        : queue(name.empty() ? std::make_unique<ActionQueue>() : std::make_unique<ActionQueue>(name))
    {
        queue->SetActionRemovePolicy(policy);
        queue->_pOnActionStarted().Add([this](int id) { trace.push_back("S" + Position(id)); });
        queue->_pOnActionEnded().Add([this](int id) { trace.push_back("E" + Position(id)); });
        queue->_pOnAllActionsEnded().Add([this] { trace.push_back("ALL"); });
    }

    int Add(ActionQueue::Action action, bool async = false, EStart start = EStart::LAST,
            std::optional<KorvaEngine::ActionGroupKey> group = std::nullopt)
    {
        // The id is known before the action can start (NOW starts it inside AddAction).
        const int id = queue->AddAction(
            std::move(action), [this](int newId) { ids.push_back(newId); }, async, {}, group, start);
        return id;
    }
    // The label is pushed by the action itself, so it appears between the action's S and E
    // entries.
    int AddSync(const std::string& label, EStart start = EStart::LAST)
    {
        return Add([this, label] { trace.push_back(label); }, false, start);
    }

    // Turns an id into its index in `ids`. An action whose id was not recorded there shows up as
    // "?" instead of failing here.
    std::string Position(int id) const
    {
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id)
                return std::to_string(i);
        return "?";
    }

    std::unique_ptr<ActionQueue> queue;
    std::vector<int> ids;
    std::vector<std::string> trace;
};

using Trace = std::vector<std::string>;

TEST(ActionQueueTest, ThreeSynchronousActionsRunInOneCallUnderEveryRemovalPolicy)
{
    struct Case
    {
        EPolicy policy;
        // How many nodes the queue still holds after the three have ended.
        int totalAfter;
    };
    // The trace is the same for all three policies; they differ in what is left. UNMANAGED keeps
    // the ended nodes, hence 3, while the other two come down to 0.
    for (const Case& c :
         {Case{EPolicy::ON_ALL_ENDED, 0}, Case{EPolicy::ON_ONE_ENDED, 0}, Case{EPolicy::UNMANAGED, 3}})
    {
        SCOPED_TRACE(static_cast<int>(c.policy));
        TracedQueue q(c.policy);
        for (int i = 0; i < 3; ++i)
            q.Add([] {});
        EXPECT_EQ(q.queue->_pTotalCount(), 3);

        q.queue->DoActions();

        EXPECT_EQ(q.trace, (Trace{"S0", "E0", "S1", "E1", "S2", "E2", "ALL"}));
        EXPECT_EQ(q.queue->_pTotalCount(), c.totalAfter);
        EXPECT_EQ(q.queue->_pActiveCount(), 0);
        EXPECT_TRUE(q.queue->_pIsAllActionsEnded());
    }
}

TEST(ActionQueueTest, NextGoesAheadOfWaitingActionsAndNowRunsNestedInTheRunningAction)
{
    TracedQueue q(EPolicy::UNMANAGED);
    q.AddSync("a");
    q.AddSync("b");
    q.AddSync("next", EStart::NEXT);
    // Added fourth, so it is position 3, and the action it starts from inside is position 4.
    q.Add(
        [&]
        {
            q.trace.push_back("outer>");
            q.AddSync("now", EStart::NOW);
            q.trace.push_back("<outer");
        });

    q.queue->DoActions();

    // NEXT moved position 2 to the front. S4 to E4 lies between the two outer marks because NOW
    // runs its action before AddAction returns, and E3 comes last because the outer action ends
    // only after its body has returned.
    EXPECT_EQ(q.trace, (Trace{"S2", "next", "E2", "S0", "a", "E0", "S1", "b", "E1", "S3", "outer>", "S4",
                              "now", "E4", "<outer", "E3", "ALL"}));
}

TEST(ActionQueueTest, NowStartsItsOwnActionEvenWhenTheAddedCallbackQueuesANextOne)
{
    TracedQueue q(EPolicy::UNMANAGED);
    q.AddSync("waiting");
    // The added callback runs before the start and puts another action at the front. The queue
    // must then still start this one, not whatever has become first.
    q.queue->AddAction([&] { q.trace.push_back("now"); },
                       [&](int id)
                       {
                           q.ids.push_back(id);
                           q.AddSync("next", EStart::NEXT);
                       },
                       false, "now", std::nullopt, EStart::NOW);
    // No ALL yet: positions 0 and 2 are still waiting. The next DoActions takes 2 ahead of 0, as
    // NEXT demands.
    EXPECT_EQ(q.trace, (Trace{"S1", "now", "E1"}));

    q.queue->DoActions();
    EXPECT_EQ(q.trace, (Trace{"S1", "now", "E1", "S2", "next", "E2", "S0", "waiting", "E0", "ALL"}));
}

TEST(ActionQueueTest, AsynchronousCapOverFramesSkipsACancelledWaitingAction)
{
    TracedQueue q(EPolicy::UNMANAGED);
    for (int i = 0; i < 4; ++i)
        q.Add([] {}, true);
    // Yields an E without an S, as the action had not begun.
    q.queue->CancelAction(q.ids[2]); // ends at once while waiting
    EXPECT_EQ(q.trace, (Trace{"E2"}));

    // The bodies return at once, but an asynchronous action stays active until OnActionComplete or
    // a cancel. Both therefore keep their slots, and the cap of 2 blocks the next call.
    q.queue->DoActions(2); // frame 1: two start and keep running
    EXPECT_EQ(q.trace, (Trace{"E2", "S0", "S1"}));
    EXPECT_EQ(q.queue->FindNode(q.ids[0])->_state, EState::ACTIVE);
    EXPECT_FALSE(q.queue->_pIsAllActionsEnded());

    q.queue->DoActions(2); // frame 2: both still running, nothing starts
    EXPECT_EQ(q.trace.size(), 3u);

    q.queue->OnActionComplete(q.ids[0]);
    q.queue->DoActions(2); // frame 3: the one free slot is asked for the cancelled node, skipped silently
    EXPECT_EQ(q.trace, (Trace{"E2", "S0", "S1", "E0"}));
    q.queue->DoActions(2); // frame 4
    EXPECT_EQ(q.trace, (Trace{"E2", "S0", "S1", "E0", "S3"}));

    q.queue->OnActionComplete(q.ids[1]);
    q.queue->OnActionComplete(q.ids[3]);
    // The cancelled position 2 counts as ended, so ALL follows directly on E3, the last one open.
    EXPECT_EQ(q.trace, (Trace{"E2", "S0", "S1", "E0", "S3", "E1", "E3", "ALL"}));
}

TEST(ActionQueueTest, SkippingACancelledLastNodeRaisesNothing)
{
    TracedQueue q(EPolicy::UNMANAGED);
    q.Add([] {}, true);
    q.Add([] {});
    q.queue->DoActions(1);
    q.queue->CancelAction(q.ids[1]);
    q.trace.clear();

    q.queue->DoActions();
    EXPECT_TRUE(q.trace.empty());
    // Position 0 is asynchronous and has not been completed, so empty here means that nothing is
    // waiting, not that nothing is running.
    EXPECT_TRUE(q.queue->_pIsEmpty());
}

TEST(ActionQueueTest, TimeBudgetIsCheckedBetweenActionsOnTheGivenClock)
{
    struct Case
    {
        const char* label;
        std::vector<double> durations;
        double budget;
        int expectedRun;
    };
    // The budget is compared before an action starts, and a running one is not cut short. With
    // 0.01 and steps of 0.004, the third starts at 0.008 and ends at 0.012, so a fourth is not
    // started. The 0.05 action uses up the budget alone, and a budget of 0 lets nothing start.
    const Case cases[] = {
        {"three short actions fit", {0.004, 0.004, 0.004}, 0.01, 3},
        {"no budget runs nothing", {0.004, 0.004, 0.004}, 0.0, 0},
        {"a long first action overruns", {0.05, 0.004, 0.004}, 0.01, 1},
        {"the budget ends mid-queue", {0.004, 0.004, 0.004, 0.004}, 0.01, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ActionQueue queue;
        // A hand-driven clock that moves only when an action adds its duration, so the result does
        // not depend on the machine. It starts at 100 because only the elapsed time may matter.
        double now = 100.0;
        int run = 0;
        for (const double d : c.durations)
            queue.AddAction(
                [&now, &run, d]
                {
                    now += d;
                    ++run;
                });
        queue.DoActions(c.budget, [&now] { return now; });
        EXPECT_EQ(run, c.expectedRun);
    }
}

TEST(ActionQueueTest, IdsRiseAcrossQueuesAndResets)
{
    ActionQueue first;
    ActionQueue second("second");
    std::vector<int> ids;
    ids.push_back(first.AddAction([] {}));
    ids.push_back(second.AddAction([] {}));
    first.Reset();
    ids.push_back(first.AddAction([] {}));
    first.DoActions(); // runs dry and resets itself
    ids.push_back(first.AddAction([] {}));
    ids.push_back(second.AddAction([] {}));
    // Strictly rising ids mean that an old id cannot be taken for a newer action, even after a
    // reset or in another queue.
    for (std::size_t i = 1; i < ids.size(); ++i)
        EXPECT_GT(ids[i], ids[i - 1]);
    EXPECT_GE(ids.front(), 0);
}

TEST(ActionQueueTest, AddingNoActionReturnsMinusOneAndChangesNothing)
{
    ActionQueue queue;
    bool added = false;
    // `{}` makes an empty std::function. The -1 cannot be confused with a real id, as ids are not
    // negative.
    EXPECT_EQ(queue.AddAction({}, [&](int) { added = true; }), -1);
    EXPECT_FALSE(added);
    EXPECT_EQ(queue._pTotalCount(), 0);
}

// A synchronous action that ends itself, or resets its queue, must not be completed afterwards: that
// would end it twice, or drive the running count below zero.
TEST(ActionQueueTest, SynchronousActionThatCancelsOrResetsIsNotCompletedAfterwards)
{
    for (const EPolicy policy : {EPolicy::ON_ALL_ENDED, EPolicy::ON_ONE_ENDED, EPolicy::UNMANAGED})
    {
        SCOPED_TRACE(static_cast<int>(policy));
        TracedQueue cancels(policy);
        // ids[0] is read when the action runs, by which time the added callback has stored it.
        cancels.Add([&] { cancels.queue->CancelAction(cancels.ids[0]); });
        cancels.AddSync("after");
        cancels.queue->DoActions();
        EXPECT_EQ(cancels.trace, (Trace{"S0", "E0", "S1", "after", "E1", "ALL"}));
        EXPECT_EQ(cancels.queue->_pActiveCount(), 0);

        TracedQueue resets(policy);
        resets.Add([&] { resets.queue->Reset(); });
        resets.AddSync("dropped");
        resets.queue->DoActions();
        // A reset drops the running action silently: neither its E nor an ALL is reported, and the
        // waiting action does not run.
        EXPECT_EQ(resets.trace, (Trace{"S0"}));
        EXPECT_EQ(resets.queue->_pActiveCount(), 0);
        EXPECT_TRUE(resets.queue->_pIsAllActionsEnded());
        resets.AddSync("fresh");
        resets.queue->DoActions();
        // The new action is S2 because the dropped one had already taken position 1 in `ids`.
        EXPECT_EQ(resets.trace, (Trace{"S0", "S2", "fresh", "E2", "ALL"}));
    }
}

TEST(ActionQueueTest, AsynchronousActionCompletingItselfKeepsItsCallableAliveWhileItRuns)
{
    ActionQueue queue;
    int id = -1;
    auto held = std::make_shared<std::string>("captured");
    std::weak_ptr<std::string> watch = held;
    std::string seenAfterComplete;
    queue.AddAction(
        [&queue, &id, &seenAfterComplete, held]
        {
            queue.OnActionComplete(id);
            seenAfterComplete = *held; // the capture must still be there
        },
        [&](int newId) { id = newId; }, true);
    // Gives up the test's own reference, so that from here on the string lives only as long as the
    // queue's callable.
    held.reset();

    queue.DoActions();
    EXPECT_EQ(seenAfterComplete, "captured");
    EXPECT_TRUE(watch.expired()); // released once the action ended and returned
    EXPECT_TRUE(queue._pIsAllActionsEnded());
}

TEST(ActionQueueTest, AsynchronousActionHoldsItsCallableUntilItEnds)
{
    ActionQueue queue;
    // Under this policy the node stays after its action has ended. The pointer expiring at the end
    // thus shows that the callable is released by itself, not along with its node.
    queue.SetActionRemovePolicy(EPolicy::UNMANAGED);
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    const int id = queue.AddAction([held] {}, {}, true);
    held.reset();
    queue.DoActions();
    // The body has returned, but the action is still active, so its captures must still exist.
    EXPECT_FALSE(watch.expired());
    queue.OnActionComplete(id);
    EXPECT_TRUE(watch.expired());
}

TEST(ActionQueueTest, CancellingAGroupSurvivesHandlersThatChangeTheGroupOrResetTheQueue)
{
    TracedQueue q(EPolicy::UNMANAGED);
    for (int i = 0; i < 3; ++i)
        q.Add([] {}, false, EStart::LAST, std::string("downloads"));
    q.Add([] {}, false, EStart::LAST, 7);
    bool addedMore = false;
    q.queue->_pOnActionEnded().Add(
        [&](int)
        {
            // Adds once only; without the flag, each of the three ends would add another action.
            if (!addedMore)
            {
                addedMore = true;
                q.Add([] {}, false, EStart::LAST, std::string("downloads")); // joins the walked group
            }
        });

    q.queue->CancelActions(std::string_view("downloads"));
    // The action that joined during the walk is position 4, and the missing E4 shows that it was
    // not cancelled with the others.
    EXPECT_EQ(q.trace, (Trace{"E0", "E1", "E2"}));
    EXPECT_FALSE(q.queue->IsAllActionsEnded(std::string("downloads"))); // the one added meanwhile waits
    EXPECT_FALSE(q.queue->IsAllActionsEnded(7));
    EXPECT_TRUE(q.queue->IsAllActionsEnded(7.0)); // a real 7 is another key, with no actions
    EXPECT_TRUE(q.queue->IsAllActionsEnded("no such group"));

    TracedQueue r(EPolicy::UNMANAGED);
    for (int i = 0; i < 3; ++i)
        r.Add([] {}, false, EStart::LAST, 1);
    // The first end already empties the queue, so the walk has to stop there: positions 1 and 2
    // are gone and must not be reported or touched.
    r.queue->_pOnActionEnded().Add([&](int) { r.queue->Reset(); });
    r.queue->CancelActions(1);
    EXPECT_EQ(r.trace, (Trace{"E0", "ALL"})); // the reset left nothing to run
    EXPECT_EQ(r.queue->_pTotalCount(), 0);
}

TEST(ActionQueueTest, GroupOfRemovedActionsHasEnded)
{
    ActionQueue queue;
    queue.SetActionRemovePolicy(EPolicy::ON_ONE_ENDED);
    int object = 0;
    // The address serves purely as an identity; the object behind it is not used.
    const void* key = &object;
    queue.AddAction([] {}, {}, true, "a", key);
    const int waiting = queue.AddAction([] {}, {}, false, "b", key);
    EXPECT_FALSE(queue.IsAllActionsEnded(key));
    queue.CancelAction(waiting);
    // Starts "a", which is asynchronous and stays active. The group is therefore still open,
    // although its other action has been cancelled and removed.
    queue.DoActions();
    EXPECT_FALSE(queue.IsAllActionsEnded(key));
    queue.CancelActions(key);
    EXPECT_EQ(queue._pTotalCount(), 0);
    // No node carries the key any more, and a group without actions counts as ended.
    EXPECT_TRUE(queue.IsAllActionsEnded(key));
}

TEST(ActionQueueTest, ActionQueuedByTheAllEndedHandlerIsNotResetAway)
{
    TracedQueue q(EPolicy::ON_ALL_ENDED);
    bool again = true;
    q.queue->_pOnAllActionsEnded().Add(
        [&]
        {
            // exchange returns the old value and stores false, so only the first ALL queues a
            // follow-up. Otherwise each follow-up would raise another ALL and the queue would not
            // run dry.
            if (std::exchange(again, false))
                q.AddSync("follow-up");
        });
    q.AddSync("first");
    q.queue->DoActions();
    // The follow-up runs within the same DoActions call. The clean-up that this policy makes after
    // ALL has to notice the new action and leave it in place.
    EXPECT_EQ(q.trace, (Trace{"S0", "first", "E0", "ALL", "S1", "follow-up", "E1", "ALL"}));
    EXPECT_EQ(q.queue->_pTotalCount(), 0);
}

TEST(ActionQueueTest, CompletionProblemsAreLoggedWithTheQueueTag)
{
    KfTest::LogCapture log;
    ActionQueue queue;
    queue.SetActionRemovePolicy(EPolicy::UNMANAGED);
    const int sync = queue.AddAction([] {});
    const int async = queue.AddAction([] {}, {}, true);
    queue.DoActions();
    queue.CancelAction(async);
    queue.OnActionComplete(async); // cancelled: ignored
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();

    // This one has already ended normally, so completing it again is reported, unlike the late
    // completion of a cancelled action above.
    queue.OnActionComplete(sync);
    EXPECT_EQ(log.Count("[ActionQueue:unnamed queue] Unexpected action state: COMPLETE"), 1) << log.Dump();

    ActionQueue named("loader");
    // Ids are unique across queues, so this queue cannot hold an action with the number of another
    // queue's.
    named.OnActionComplete(sync);
    EXPECT_EQ(log.Count("[ActionQueue:loader] Failed to find action " + std::to_string(sync)), 1)
        << log.Dump();
    // Two messages have been logged by now, but only one of them is of the type Warning.
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
}

TEST(ActionQueueTest, CancellingACompletedActionReportsItEndedAgain)
{
    // UNMANAGED keeps the completed node, so that it can still be found and cancelled.
    TracedQueue q(EPolicy::UNMANAGED);
    q.AddSync("done");
    q.queue->DoActions();
    q.trace.clear();
    q.queue->CancelAction(q.ids[0]);
    q.queue->CancelAction(q.ids[0]); // already cancelled: left alone
    // Going from complete to cancelled raises E0 and ALL a second time, so handlers that count
    // ends must allow for it. The second cancel adds nothing.
    EXPECT_EQ(q.trace, (Trace{"E0", "ALL"}));
    EXPECT_EQ(q.queue->FindNode(q.ids[0])->_state, EState::CANCELLED);
}

} // namespace
