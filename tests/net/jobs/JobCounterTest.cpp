/*
 * Checks JobCounter, which counts open jobs and runs actions as the count leaves zero and returns
 * to it. The fixture's actions append names to _calls, so the tests compare the exact order of
 * begin, one-shot and end actions. Further tests cover actions that change or destroy the counter
 * while EndJob is running, and loops whose jobs may complete before the next one begins.
 */
#include "net/jobs/JobCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using KorvaEngine::JobCounter;

class JobCounterFixture : public ::testing::Test
{
protected:
    JobCounter::Action Record(std::string what)
    {
        return [this, what] { _calls.push_back(what); };
    }

    // Declared before _counter, whose actions write into it, so it is destroyed after it.
    std::vector<std::string> _calls;
    JobCounter _counter{Record("begin"), Record("end")};
};

TEST_F(JobCounterFixture, BeginAndEndActionsRunWhenTheCountLeavesAndReturnsToZero)
{
    // The count goes 1, 2, 1, 0, and only the outer two changes run an action. The second round
    // shows that both actions are kept for reuse.
    for (int round = 0; round < 2; ++round)
    {
        _counter.BeginJob();
        _counter.BeginJob();
        EXPECT_TRUE(_counter._pHasJobs());
        _counter.EndJob();
        EXPECT_TRUE(_counter._pHasJobs());
        _counter.EndJob();
        EXPECT_FALSE(_counter._pHasJobs());
    }
    EXPECT_EQ(_calls, (std::vector<std::string>{"begin", "end", "begin", "end"}));
}

TEST_F(JobCounterFixture, OneShotEndActionsAccumulateAndRunOnceBeforeTheEndAction)
{
    // Both one-shots wait for the count to reach zero, run in the order they were added, and are
    // then dropped: the later job gives a plain "begin", "end".
    _counter.BeginJob(Record("first"));
    _counter.BeginJob(Record("second"));
    _counter.EndJob();
    EXPECT_EQ(_calls, (std::vector<std::string>{"begin"}));
    _counter.EndJob();
    _counter.BeginJob();
    _counter.EndJob();
    EXPECT_EQ(_calls, (std::vector<std::string>{"begin", "first", "second", "end", "begin", "end"}));
}

TEST_F(JobCounterFixture, EndWithoutOpenJobsDoesNothing)
{
    // If these two calls took the count to -2, the next BeginJob would not leave zero and "begin"
    // would be missing.
    _counter.EndJob();
    _counter.EndJob();
    EXPECT_FALSE(_counter._pHasJobs());
    _counter.BeginJob();
    _counter.EndJob();
    EXPECT_EQ(_calls, (std::vector<std::string>{"begin", "end"})) << "the extra ends must not go below zero";
}

TEST_F(JobCounterFixture, OneShotActionThatBeginsANewJobKeepsTheActionItAdds)
{
    // The first EndJob reaches zero and runs this one-shot, which opens a job and adds "again" for
    // the next time the count is zero. The outer EndJob still runs "end", although a job is open
    // again. "again" must neither run in that pass nor be cleared with it.
    _counter.BeginJob(
        [this]
        {
            _calls.push_back("first");
            _counter.BeginJob(Record("again"));
        });
    _counter.EndJob();
    EXPECT_TRUE(_counter._pHasJobs());
    _counter.EndJob();
    EXPECT_EQ(_calls, (std::vector<std::string>{"begin", "first", "begin", "end", "again", "end"}));
}

TEST(JobCounterEndOnly, RunsTheEndActionWithoutABeginAction)
{
    int ends = 0;
    JobCounter counter([&] { ++ends; });
    counter.BeginJob();
    counter.EndJob();
    EXPECT_EQ(ends, 1);
}

TEST(JobCounterReleasedByItsAction, EndActionMayReleaseTheCounter)
{
    int ends = 0;
    auto counter = std::make_unique<JobCounter>([&] { ++ends; });
    // The one-shot destroys the counter in the middle of EndJob, and the end action must still run
    // afterwards. From then on EndJob may not read anything stored in the counter.
    counter->BeginJob([&] { counter.reset(); });
    counter->EndJob();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(counter, nullptr);
}

// A loop that begins jobs whose completion may come at once (inside the loop) or later.
struct LoopCase
{
    const char* name;
    // Whether an extra job is held open around the loop.
    bool guard;
    bool completeAtOnce;
    int endsAfterLoop;
    int endsAtTheEnd;
};

// GoogleTest finds this function by its name and prints the case name instead of raw bytes.
void PrintTo(const LoopCase& loop, std::ostream* os)
{
    *os << loop.name;
}

class JobCounterLoopTest : public ::testing::TestWithParam<LoopCase>
{
};

TEST_P(JobCounterLoopTest, GuardJobKeepsTheEndFromRunningInsideTheLoop)
{
    const LoopCase& loop = GetParam();
    int ends = 0;
    JobCounter counter([&] { ++ends; });
    std::vector<std::function<void()>> pending;

    if (loop.guard)
        counter.BeginJob();
    for (int i = 0; i < 3; ++i)
    {
        counter.BeginJob();
        std::function<void()> done = [&counter] { counter.EndJob(); };
        // Unguarded, a job that completes here takes the count 1, 0 in each of three passes, so
        // the end action runs three times. With the guard the count goes 2, 1 and reaches zero
        // once, when the guard is released after the loop.
        if (loop.completeAtOnce)
            done();
        else
            pending.push_back(done);
    }
    if (loop.guard)
        counter.EndJob();
    EXPECT_EQ(ends, loop.endsAfterLoop);

    for (auto& done : pending)
        done();
    EXPECT_EQ(ends, loop.endsAtTheEnd);
    EXPECT_FALSE(counter._pHasJobs());
}

INSTANTIATE_TEST_SUITE_P(Loops, JobCounterLoopTest,
                         ::testing::Values(LoopCase{"GuardedAtOnce", true, true, 1, 1},
                                           LoopCase{"GuardedLater", true, false, 0, 1},
                                           LoopCase{"UnguardedAtOnceEndsPerJob", false, true, 3, 3},
                                           LoopCase{"UnguardedLater", false, false, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
