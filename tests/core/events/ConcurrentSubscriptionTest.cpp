// Subscribing from eight threads at once, then raising, for both event types of the tree (the engine's
// Orvel::Event and the framework's AutoEvent): no handler is lost, doubled or called after removal.

#include "core/events/AutoEvent.h"
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Together 8 * 500 = 4000 handlers. Keep both numbers even: the tests below halve each of them for
// slots and expected calls.
constexpr int kThreads = 8;
constexpr int kPerThread = 500;

/// The engine's event: persistent handlers, and RaiseAndClear for "take all".
struct EngineEvent
{
    Orvel::Event<int> event;
    Orvel::EventId Add(std::function<void(int)> h) { return event.Add(std::move(h)); }
    bool Remove(Orvel::EventId id) { return event.Remove(id); }
    // This event has a single list, so a one-shot handler is an ordinary one that RaiseAndClear
    // takes away.
    Orvel::EventId AddOnce(std::function<void(int)> h) { return event.Add(std::move(h)); }
    void Raise(int v) { event.Raise(v); }
    void TakeAll(int v) { event.RaiseAndClear(v); }
    std::size_t Count() { return event.Count(); }
};

/// The framework's event: persistent handlers and one-shot handlers that firing takes.
struct FrameworkEvent
{
    KorvaEngine::AutoEvent<int> event;
    Orvel::EventId Add(std::function<void(int)> h) { return event._pOnEvent().Add(std::move(h)); }
    bool Remove(Orvel::EventId id) { return event._pOnEvent().Remove(id); }
    Orvel::EventId AddOnce(std::function<void(int)> h) { return event._pOnNextEvent().Add(std::move(h)); }
    void Raise(int v) { event.OnEvent(v); }
    // The same call as Raise, since one firing runs the persistent handlers and takes the one-shot
    // ones.
    void TakeAll(int v) { event.OnEvent(v); }
    // Sums both lists, so a one-shot handler left behind shows up too.
    std::size_t Count() { return event._pOnEvent().Count() + event._pOnNextEvent().Count(); }
};

// Runs each test body once per adapter. The members sit in a dependent base class, which is why
// the bodies reach them through this.
template <typename T> class ConcurrentSubscriptionTest : public ::testing::Test
{
protected:
    // Gives each thread its own copy of work and its index, then joins them all, so code after the
    // call sees their finished effects without further locking.
    template <typename F> static void OnThreads(F&& work)
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back(work, t);
        for (auto& thread : threads)
            thread.join();
    }
    T events;
    std::atomic<int> calls{0};
};

using EventTypes = ::testing::Types<EngineEvent, FrameworkEvent>;
TYPED_TEST_SUITE(ConcurrentSubscriptionTest, EventTypes);

TYPED_TEST(ConcurrentSubscriptionTest, AddsFromEveryThreadAreAllRaised)
{
    this->OnThreads(
        [this](int)
        {
            // A failed ASSERT only leaves this thread's lambda; the count below then reports the
            // missing handlers.
            for (int i = 0; i < kPerThread; ++i)
                ASSERT_NE(this->events.Add([this](int) { ++this->calls; }), 0u);
        });
    EXPECT_EQ(this->events.Count(), static_cast<std::size_t>(kThreads * kPerThread));
    this->events.Raise(1);
    EXPECT_EQ(this->calls.load(), kThreads * kPerThread);
}

TYPED_TEST(ConcurrentSubscriptionTest, RemovesFromEveryThreadLeaveNothingToRaise)
{
    // Filled before the workers start and only read by them, so it needs no lock.
    std::vector<std::vector<Orvel::EventId>> ids(kThreads);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPerThread; ++i)
            ids[t].push_back(this->events.Add([this](int) { ++this->calls; }));
    // Half of the handlers stay: a thread removes only its even ones.
    this->OnThreads(
        [&](int t)
        {
            for (int i = 0; i < kPerThread; i += 2)
                EXPECT_TRUE(this->events.Remove(ids[t][i]));
            // Other threads may still be removing here, so a used id must not match one of their
            // handlers either.
            for (int i = 0; i < kPerThread; i += 2)
                EXPECT_FALSE(this->events.Remove(ids[t][i])) << "a second removal finds nothing";
        });
    this->events.Raise(1);
    // Each thread removes 250 of its 500, which leaves 8 * 250 = 2000 calls.
    EXPECT_EQ(this->calls.load(), kThreads * kPerThread / 2);
}

TYPED_TEST(ConcurrentSubscriptionTest, TakingAllWhileOthersAddCallsEachOneShotHandlerOnce)
{
    // One counter per handler, 4 * 500 = 2000, so that a lost call and a doubled one cannot cancel
    // out in a sum.
    std::vector<std::atomic<int>> perHandler(kThreads / 2 * kPerThread);
    this->OnThreads(
        [&](int t)
        {
            if (t % 2 == 0)
            {
                for (int i = 0; i < kPerThread; ++i)
                {
                    // Threads 0, 2, 4 and 6 fill blocks 0 to 3: thread 4 with i = 7 gets 2 * 500 +
                    // 7 = 1007, so no two handlers share a counter.
                    std::atomic<int>* slot = &perHandler[(t / 2) * kPerThread + i];
                    this->events.AddOnce([slot](int) { ++*slot; });
                }
            }
            else
            {
                for (int i = 0; i < kPerThread; ++i)
                    this->events.TakeAll(1);
            }
        });
    this->events.TakeAll(1); // whatever was added after the last take
    for (const auto& count : perHandler)
        ASSERT_EQ(count.load(), 1);
    EXPECT_EQ(this->events.Count(), 0u);
}

TYPED_TEST(ConcurrentSubscriptionTest, RaisingWhileOtherThreadsSubscribeAndUnsubscribe)
{
    std::atomic<bool> done{false};
    std::atomic<int> removedCalled{0};
    this->OnThreads(
        [&](int t)
        {
            if (t == 0)
            {
                // Ends when the last thread has finished its own loop; the others may still be
                // subscribing then.
                while (!done.load())
                    this->events.Raise(1);
                return;
            }
            for (int i = 0; i < kPerThread; ++i)
            {
                // Shared with the handler, so the flag stays alive for a raise that is still
                // calling it after the removal.
                auto removed = std::make_shared<std::atomic<bool>>(false);
                const Orvel::EventId id = this->events.Add(
                    [removed, &removedCalled](int)
                    {
                        if (removed->load())
                            ++removedCalled;
                    });
                this->events.Remove(id);
                // Set only after Remove has returned. Set earlier, it would also count calls made
                // while the handler was still subscribed.
                removed->store(true);
            }
            if (t == kThreads - 1)
                done = true;
        });
    // A raise that began before a removal may still be calling the handler; none begun after may.
    EXPECT_EQ(this->events.Count(), 0u);
    // Overlapping raises may already have counted some calls, so only growth during the next raise
    // is wrong.
    const int before = removedCalled.load();
    this->events.Raise(1);
    EXPECT_EQ(removedCalled.load(), before);
}

} // namespace
