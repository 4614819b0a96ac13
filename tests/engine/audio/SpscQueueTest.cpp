/*
 * Checks a bounded queue between one pushing and one popping thread. Ascending numbers go in and a
 * second counter predicts what comes out, so a lost, repeated or reordered value shows up as a
 * mismatch. Single-threaded tests cover refusal when full, wrap-around and allocation; the last
 * one runs a real consumer thread.
 */
#include "engine/audio/SpscQueue.h"
#include "tests/support/HeapCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace
{
using Orvel::SpscQueue;

TEST(SpscQueueTest, FullQueueRefusesAtOnceAndKeepsOrderAcrossWrapAround)
{
    SpscQueue<int> queue(5); // rounds up to 8
    ASSERT_EQ(queue.Capacity(), 8u);
    int next = 0;
    int expected = 0;
    for (int round = 0; round < 5; ++round)
    {
        while (queue.TryPush(next))
            ++next;
        EXPECT_EQ(queue.SizeApprox(), 8u) << "round " << round;
        EXPECT_FALSE(queue.TryPush(-1)); // refused, not waited on
        // Drain part of it so the indices wrap at a different place each round.
        for (int i = 0; i < 3 + round % 4; ++i)
        {
            int value = -1;
            ASSERT_TRUE(queue.TryPop(value));
            EXPECT_EQ(value, expected++);
        }
    }
    int value;
    while (queue.TryPop(value))
        EXPECT_EQ(value, expected++);
    EXPECT_EQ(expected, next);
    EXPECT_FALSE(queue.TryPop(value));
}

TEST(SpscQueueTest, PushAndPopNeverAllocate)
{
    SpscQueue<std::uint64_t> queue(64);
    KfTest::AllocationScope scope;
    std::uint64_t out = 0;
    for (std::uint64_t i = 0; i < 10000; ++i)
    {
        // The result is ignored on purpose: pushes outnumber pops three to one, so the queue soon
        // fills and refused pushes are measured too.
        queue.TryPush(i);
        if (i % 3 == 0)
            queue.TryPop(out);
    }
    while (queue.TryPop(out))
    {
    }
    EXPECT_EQ(scope.Count(), 0u);
}

TEST(SpscQueueTest, ConsumerThreadSeesEveryValueOnceInOrder)
{
    constexpr std::uint64_t COUNT = 200000;
    SpscQueue<std::uint64_t> queue(256);
    std::uint64_t refused = 0;
    std::thread consumer(
        [&]
        {
            std::uint64_t expected = 0;
            std::uint64_t value = 0;
            while (expected < COUNT)
            {
                if (!queue.TryPop(value))
                {
                    std::this_thread::yield();
                    continue;
                }
                ASSERT_EQ(value, expected);
                ++expected;
            }
        });
    // The counter moves only on success, so a refused value is offered again and none is skipped.
    for (std::uint64_t i = 0; i < COUNT;)
    {
        if (queue.TryPush(i))
            ++i;
        else
        {
            ++refused;
            std::this_thread::yield();
        }
    }
    consumer.join();
    std::uint64_t value;
    EXPECT_FALSE(queue.TryPop(value));
    // How often the queue was full depends on thread scheduling, so it is recorded rather than
    // checked.
    RecordProperty("refusedPushes", static_cast<int>(refused));
}
} // namespace
