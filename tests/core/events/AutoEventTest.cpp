#include "core/events/AutoEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using KorvaEngine::AutoEvent;
using KorvaEngine::EventHandlerId;

TEST(AutoEventTest, PersistentHandlersRunEveryTimeAndBeforeOneShotOnes)
{
    AutoEvent<> event;
    std::vector<std::string> calls;
    event._pOnNextEvent().Add([&] { calls.push_back("once"); });
    event._pOnEvent().Add([&] { calls.push_back("always"); });

    event.OnEvent();
    event.OnEvent();

    EXPECT_EQ(calls, (std::vector<std::string>{"always", "once", "always"}));
    EXPECT_TRUE(event._pOnNextEvent().IsEmpty());
}

TEST(AutoEventTest, OneShotHandlerThatSubscribesAgainStaysForTheFollowingFiring)
{
    AutoEvent<int> event;
    std::vector<int> calls;
    std::function<void(int)> again;
    again = [&](int v)
    {
        calls.push_back(v);
        if (v < 3)
            event._pOnNextEvent().Add(again);
    };
    event._pOnNextEvent().Add(again);

    event.OnEvent(1); // re-subscribes while being called: must not run again inside this firing
    EXPECT_EQ(calls, (std::vector<int>{1}));
    event.OnEvent(2);
    event.OnEvent(3);
    event.OnEvent(4);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(event._pOnNextEvent().IsEmpty());
}

TEST(AutoEventTest, RemovingHandlersWhileRaisingIsSafe)
{
    AutoEvent<int, std::string> event;
    std::vector<std::string> calls;
    EventHandlerId self = 0;
    EventHandlerId later = 0;
    EventHandlerId oneShot = 0;
    self = event._pOnEvent().Add(
        [&](int v, const std::string& s)
        {
            calls.push_back("self" + std::to_string(v) + s);
            // Remove itself, a later persistent handler and a pending one-shot handler mid-raise.
            event._pOnEvent().Remove(self);
            event._pOnEvent().Remove(later);
            event._pOnNextEvent().Remove(oneShot);
        });
    later = event._pOnEvent().Add([&](int v, const std::string& s)
                                  { calls.push_back("later" + std::to_string(v) + s); });
    event._pOnEvent().Add([&](int v, const std::string& s)
                          { calls.push_back("last" + std::to_string(v) + s); });
    oneShot = event._pOnNextEvent().Add([&](int, const std::string&) { calls.push_back("oneShot"); });

    event.OnEvent(1, "a");
    event.OnEvent(2, "b");

    // A handler removed mid-firing is not called later in that firing (its subscriber may be gone); the
    // one-shot list is taken after the persistent handlers ran, so the removed one-shot handler never runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"self1a", "last1a", "last2b"}));
    EXPECT_FALSE(event._pOnEvent().Remove(self));
    EXPECT_EQ(event._pOnEvent().Count(), 1u);
}

TEST(AutoEventTest, FourArgumentsReachEveryHandler)
{
    AutoEvent<int, float, char, const std::string&> event;
    std::string seen;
    for (int i = 0; i < 2; ++i)
        event._pOnEvent().Add(
            [&](int a, float b, char c, const std::string& d)
            { seen += std::to_string(a) + std::to_string(static_cast<int>(b)) + c + d + ";"; });
    event.OnEvent(1, 2.0f, 'x', "y");
    EXPECT_EQ(seen, "12xy;12xy;");
}

TEST(AutoEventTest, EmptyHandlerIsNotAddedAndUnknownIdsAreNotRemoved)
{
    AutoEvent<> event;
    EXPECT_EQ(event._pOnEvent().Add(nullptr), 0u);
    EXPECT_TRUE(event._pOnEvent().IsEmpty());
    EXPECT_FALSE(event._pOnEvent().Remove(0));
    EXPECT_FALSE(event._pOnEvent().Remove(12345));
    event.OnEvent(); // nothing subscribed: no effect
}
} // namespace

// Owners are destroyed from their own events all the time (a screen closed by its button's press). The
// event must touch nothing of itself afterwards, in a nested firing too; ASan reports any read.
TEST(AutoEventTest, AHandlerMayDestroyTheEventFromEitherListAndFromANestedFiring)
{
    enum class Where
    {
        PERSISTENT,
        ONE_SHOT,
        NESTED
    };
    for (const Where where : {Where::PERSISTENT, Where::ONE_SHOT, Where::NESTED})
    {
        auto* event = new AutoEvent<int>();
        std::vector<std::string> calls;
        bool nested = false;
        event->_pOnEvent().Add(
            [&](int)
            {
                calls.push_back("always");
                if (where == Where::NESTED && !nested)
                {
                    nested = true;
                    event->OnEvent(2); // the inner firing destroys the event
                    calls.push_back("after inner");
                }
                else if (where == Where::PERSISTENT || where == Where::NESTED)
                {
                    delete event;
                    event = nullptr;
                }
            });
        event->_pOnNextEvent().Add(
            [&](int)
            {
                calls.push_back("once");
                if (where == Where::ONE_SHOT)
                {
                    delete event;
                    event = nullptr;
                }
            });
        event->OnEvent(1);

        EXPECT_EQ(event, nullptr);
        const std::vector<std::string> expected =
            where == Where::PERSISTENT ? std::vector<std::string>{"always"}
            : where == Where::ONE_SHOT ? std::vector<std::string>{"always", "once"}
                                       : std::vector<std::string>{"always", "always", "after inner"};
        EXPECT_EQ(calls, expected) << static_cast<int>(where);
        delete event;
    }
}
