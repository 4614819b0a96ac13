/*
 * Checks the section profiler, the frame-rate tracker, the trace writer and the real-time clock.
 * The first three run on a fake clock moved by hand, which makes the expected times exact. A
 * profiled frame is Reset, then pairs of BeginSection and EndSection, then FinalizeFrame, after
 * which the section tree is read as text through Dump or node by node. The real clock is compared
 * with the standard steady clock, within a tolerance.
 */
#include "FakeRealTime.h"

#include "devtools/profiler/DebugProfiler.h"
#include "devtools/profiler/FrameRateTracker.h"
#include "devtools/profiler/ProfilerTraceWriter.h"

#include "engine/platform/Json.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using KorvaEngine::DebugProfiler;

namespace
{
// One frame in which section A runs for each of the given lengths (milliseconds).
std::string DumpOfRuns(DebugProfiler& profiler, KfTest::FakeRealTime& clock,
                       std::initializer_list<double> runsMs)
{
    // The clock is set before Reset because Reset opens the root section, whose time counts from
    // that moment.
    clock.Set(0.0);
    profiler.Reset();
    for (double ms : runsMs)
    {
        profiler.BeginSection("A");
        // The lengths are in milliseconds and the clock takes seconds.
        clock.Advance(ms / 1000.0);
        profiler.EndSection();
    }
    profiler.FinalizeFrame();
    return profiler.Dump();
}
} // namespace

TEST(DebugProfilerTest, DumpPrintsAccumulatedOrLastRunInMilliseconds)
{
    struct Case
    {
        bool accumulated;
        std::initializer_list<double> runsMs;
        std::string expected;
    };
    // Runs of 1.5 and 2.0 ms add up to 3.50 when accumulated; otherwise A shows its last run,
    // 2.00. The root ran once over the whole frame, so it prints 3.50 either way.
    const Case cases[] = {
        {true, {1.5, 2.0}, "root:3.50ms\n  A:3.50ms\n"},
        {false, {1.5, 2.0}, "root:3.50ms\n  A:2.00ms\n"},
        {true, {0.25}, "root:0.25ms\n  A:0.25ms\n"},
    };
    for (const Case& c : cases)
    {
        KfTest::FakeRealTime clock;
        DebugProfiler profiler(16);
        profiler.IsShowAccumulated(c.accumulated);
        EXPECT_EQ(DumpOfRuns(profiler, clock, c.runsMs), c.expected) << "accumulated=" << c.accumulated;
    }
}

TEST(DebugProfilerTest, CountersAreIndentedUnderTheirSectionAndClearedEachRun)
{
    KfTest::FakeRealTime clock;
    DebugProfiler profiler(16);
    profiler.Reset();
    profiler.BeginSection("A");
    profiler.SetInt("n", 99); // overwritten by the next run's counters
    profiler.EndSection();
    profiler.BeginSection("A");
    for (int i = 0; i < 3; ++i)
        profiler.Increment("hits");
    profiler.SetInt("n", 7);
    profiler.EndSection();
    profiler.FinalizeFrame();
    // Counters sit two spaces deeper than their section. The fake clock never moved, hence the
    // zero times.
    EXPECT_EQ(profiler.Dump(), "root:0.00ms\n  A:0.00ms\n    hits:3\n    n:7\n");

    // Without an open section counters are ignored.
    profiler.SetInt("lost", 1);
    profiler.Increment("lost");
    EXPECT_EQ(profiler.Dump().find("lost"), std::string::npos);
}

TEST(DebugProfilerTest, SplitsAreConsecutiveChildrenClosedWithTheirSection)
{
    KfTest::FakeRealTime clock;
    DebugProfiler profiler(16);
    profiler.Reset();
    profiler.BeginSection("U", "I");
    clock.Advance(0.001);
    profiler.SplitSection("P");
    clock.Advance(0.002);
    profiler.EndSection();
    ASSERT_EQ(profiler._pCurrSection(), profiler._pRootSection());

    const DebugProfiler::Section* u = profiler._pRootSection()->_pFirstChild();
    ASSERT_NE(u, nullptr);
    ASSERT_NE(u->_pFirstChild(), nullptr);
    EXPECT_EQ(u->_pFirstChild()->_pLabel(), "I");
    ASSERT_NE(u->_pFirstChild()->_pNextSibling(), nullptr);
    EXPECT_EQ(u->_pFirstChild()->_pNextSibling()->_pLabel(), "P");
    EXPECT_EQ(u->_pFirstChild()->_pNextSibling()->_pFullLabel(), "root/U/P");
    EXPECT_EQ(u->_pNumIters(), 1);
    EXPECT_NEAR(u->_pDuration(), 0.003, 1e-12);

    // A split while a plain section is open changes nothing.
    profiler.BeginSection("V");
    profiler.SplitSection("X");
    EXPECT_EQ(profiler._pCurrSection()->_pLabel(), "V");
    EXPECT_EQ(profiler._pCurrSection()->_pFirstChild(), nullptr);
}

TEST(DebugProfilerTest, FullPoolAndExtraEndsLeaveTheTreeUsable)
{
    KfTest::FakeRealTime clock;
    KfTest::LogCapture log;
    DebugProfiler profiler(2); // root and one more
    profiler.Reset();
    profiler.BeginSection("A");
    profiler.BeginSection("B"); // refused: the pool is empty
    profiler.BeginSection("C"); // refused
    profiler.Increment("hits"); // belongs to a refused section: dropped, not given to A
    // Refused begins still have to be paired with their ends; otherwise the end of C would close A
    // and the end of B would close the root.
    profiler.EndSection();      // ends C
    profiler.EndSection();      // ends B, not A
    EXPECT_EQ(profiler._pCurrSection()->_pLabel(), "A");
    profiler.EndSection();
    profiler.EndSection(); // closes root
    profiler.EndSection(); // nothing open: ignored
    profiler.SplitSection("S");
    profiler.FinalizeFrame();
    EXPECT_EQ(log.Count("Finalize error"), 0) << log.Dump();
    EXPECT_EQ(profiler.Dump(), "root:0.00ms\n  A:0.00ms\n");
    // Counts the frame's refused begins, B and C. Their ends do not lower it; Reset takes it back
    // to 0.
    EXPECT_EQ(profiler._pIgnoredBegins(), 2);

    // The next frame starts clean.
    profiler.Reset();
    profiler.BeginSection("A");
    profiler.EndSection();
    profiler.FinalizeFrame();
    EXPECT_EQ(profiler.Dump(), "root:0.00ms\n  A:0.00ms\n");
    EXPECT_EQ(profiler._pIgnoredBegins(), 0);
}

TEST(DebugProfilerTest, UnbalancedFrameWarnsAndEmptyPoolMeasuresNothing)
{
    KfTest::FakeRealTime clock;
    KfTest::LogCapture log;
    DebugProfiler profiler(8);
    profiler.Reset();
    profiler.BeginSection("open");
    profiler.FinalizeFrame();
    EXPECT_EQ(log.Count("[DebugProfiler] Finalize error"), 1);

    // A pool of 0 has no room even for the root, so the calls have no tree to work on and Dump has
    // nothing to print.
    DebugProfiler none(0);
    none.Reset();
    none.BeginSection("A");
    none.EndSection();
    none.FinalizeFrame();
    EXPECT_EQ(none.Dump(), "");
}

TEST(DebugProfilerTest, DefaultFontSizeFollowsScreenHeight)
{
    // The sizes fit a fiftieth of the height with the fraction dropped: 21.6 gives 21 and 19.2
    // gives 19.
    EXPECT_EQ(DebugProfiler::DefaultFontSize(1080), 21);
    EXPECT_EQ(DebugProfiler::DefaultFontSize(960), 19);
    EXPECT_EQ(DebugProfiler::DefaultFontSize(0), 0);
}

TEST(FrameRateTrackerTest, RateIsFramesPerNominalPeriod)
{
    KfTest::FakeRealTime clock;
    clock.Set(10.0);
    // The period starts at construction, so the clock is set to 10.0 first and the period ends at
    // 10.5.
    KorvaEngine::FrameRateTracker tracker(0.5f);
    for (int i = 0; i < 29; ++i)
    {
        clock.Advance(0.5 / 30.0);
        tracker.Update();
    }
    // 29 updates of 1/60 s make about 0.483 s, short of the 0.5 s period.
    EXPECT_EQ(tracker._pCurrentFps(), 0.0f); // the period has not elapsed yet
    // The extra microsecond keeps rounding from leaving the time just short of the period. The
    // rate is 30 frames / 0.5 s = 60; dividing by the time really elapsed would give slightly
    // less.
    clock.Set(10.5 + 1e-6);
    tracker.Update();
    EXPECT_FLOAT_EQ(tracker._pCurrentFps(), 60.0f);

    // A period of zero or less cannot serve as a divisor, so the default of 0.5 takes its place.
    EXPECT_FLOAT_EQ(KorvaEngine::FrameRateTracker(0.0f)._pMeasurePeriod(), 0.5f);
    EXPECT_FLOAT_EQ(KorvaEngine::FrameRateTracker(-2.0f)._pMeasurePeriod(), 0.5f);
}

TEST(ProfilerTraceWriterTest, WritesCompleteEventsInMicrosecondsAndCountsDrops)
{
    KfTest::FakeRealTime clock;
    KfTest::LogCapture log;
    KorvaEngine::ProfilerTraceWriter writer(3);
    DebugProfiler profiler(8);
    profiler.SetTraceWriter(&writer);
    clock.Set(1.0);
    profiler.Reset();
    // The quotes in the label must be escaped on writing, or the parse below fails.
    profiler.BeginSection("Update \"quoted\"");
    clock.Advance(0.0025);
    profiler.EndSection();
    profiler.FinalizeFrame();
    profiler.Reset();
    profiler.BeginSection("second");
    profiler.EndSection();
    profiler.FinalizeFrame(); // fourth run: the buffer of three is full

    const auto json = Orvel::Json::Parse(writer.ToJson());
    ASSERT_TRUE(json.has_value());
    const auto& events = (*json)["traceEvents"];
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "Update \"quoted\"");
    EXPECT_EQ(events[0]["ph"], "X");
    // Times are written in microseconds: a start at 1.0 s is 1000000 and a length of 0.0025 s is
    // 2500.
    EXPECT_DOUBLE_EQ(events[0]["ts"].get<double>(), 1000000.0);
    EXPECT_DOUBLE_EQ(events[0]["dur"].get<double>(), 2500.0);
    // An event is added when its section ends, so a child comes before its root. The buffer holds
    // the first frame's two events and "second", and the second frame's root is dropped.
    EXPECT_EQ(events[1]["name"], "root");
    EXPECT_EQ((*json)["otherData"]["droppedEvents"], 1);
    EXPECT_EQ((*json)["otherData"]["frames"], 2);
    EXPECT_EQ(log.Count("Trace buffer full"), 1);
}

TEST(RealTimeClockTest, KeepsPaceWithTheMonotonicClock)
{
    using Steady = std::chrono::steady_clock;
    auto seconds = [](Steady::duration d) { return std::chrono::duration<double>(d).count(); };
    KorvaEngine::RealTimeClock::Now(); // the first call measures the counter's rate
    // Each read is bracketed by steady-clock reads, so being descheduled between reads (a loaded machine)
    // only widens the interval the clock must fall in.
    const auto before0 = Steady::now();
    const double real0 = KorvaEngine::RealTimeClock::Now();
    const auto after0 = Steady::now();
    // The sleep lasts at least 30 ms, so the lower bound below is at least 27 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto before1 = Steady::now();
    const double real1 = KorvaEngine::RealTimeClock::Now();
    const auto after1 = Steady::now();
    const double elapsed = real1 - real0;
    EXPECT_GT(elapsed, 0.0);
    // The shortest span between the two reads is after0 to before1 and the longest is before0 to
    // after1. The 10 percent on either side allows for an error in the measured rate.
    EXPECT_GE(elapsed, 0.9 * seconds(before1 - after0));
    EXPECT_LE(elapsed, 1.1 * seconds(after1 - before0));
}
