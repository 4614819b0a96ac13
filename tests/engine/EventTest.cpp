/*
 * Checks that handlers run in the order they were added and that removal during a raise takes
 * effect at once.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
TEST(EventTest, RaisesInOrderAddedAndSkipsHandlersRemovedWhileRaising)
{
    Orvel::Event<int> event;
    std::vector<int> calls;
    // Declared ahead of the first handler, which captures it by reference and so sees the id
    // assigned later.
    Orvel::EventId second = 0;
    event.Add(
        [&](int v)
        {
            calls.push_back(v * 10 + 1);
            event.Remove(second); // removed mid-raise: not called later in this raise either
        });
    second = event.Add([&](int v) { calls.push_back(v * 10 + 2); });
    event.Add([&](int v) { calls.push_back(v * 10 + 3); });

    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{11, 13, 21, 23}));
    EXPECT_FALSE(event.Remove(second));
    EXPECT_EQ(event.Count(), 2u);
}
} // namespace
