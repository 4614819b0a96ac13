/*
 * Checks a clock that takes its time from a web server's date header and keeps it as the device
 * clock changes. A local server answers on several paths, and the component is loaded from JSON
 * with one of those addresses, or none. Tests step frames while sleeping briefly, because the
 * transfer needs real time and the component needs frames. They then compare the static time
 * getters with the system clock and count server hits and log lines. The device clock override is
 * shared state, so the fixture resets it afterwards.
 */
#include "startup/InternetTime.h"

#include "tests/net/io/TimeRoutes.h"
#include "tests/startup/StartupFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace startup_test
{
namespace
{
using namespace std::chrono;
using namespace std::chrono_literals;

// Converts to fractional seconds, because the near comparisons need a plain double rather than
// clock ticks.
double Seconds(system_clock::duration d)
{
    return duration<double>(d).count();
}

// A scene with one InternetTime against a local time server whose dates are 10 minutes ahead.
class InternetTimeTest : public StartupFixture
{
protected:
    InternetTimeTest()
    {
        KfTest::AddTimeRoutes(_server);
        _server.Start();
    }
    // An override installed by a test is global and would otherwise shift the clock for the next
    // one.
    ~InternetTimeTest() override { DeviceClock::Reset(); }

    // Loads the component with the given fields (JSON members without braces).
    InternetTime* Make(const std::string& fields)
    {
        Load(R"({"objects":[{"name":"Time","components":[{"type":"InternetTime")" +
             (fields.empty() ? "" : "," + fields) + "}]}]}");
        return InternetTime::_pInstance();
    }
    // Returns a bare JSON member without a trailing comma, so a test can append further members
    // that start with one.
    std::string Address(const std::string& path)
    {
        return "\"_timeServerAddress\":\"" + _server.Url(path) + "\"";
    }

    // Runs frames of dt (and gives the transfer time) until done() or the real-time limit.
    template <typename F> bool StepUntil(F done, float dt = 1.0f / 60.0f, milliseconds limit = 8s)
    {
        // The limit is measured in real time and is independent of dt, which only sets how much
        // time each frame reports.
        const auto deadline = steady_clock::now() + limit;
        while (!done() && steady_clock::now() < deadline)
        {
            Step(1, dt);
            std::this_thread::sleep_for(2ms);
        }
        // The condition is evaluated once more, so success on the very last frame still counts.
        return done();
    }
    bool StartUpFinished() { return Facade()->_pHasFinished(); }

    KfTest::LocalHttpServer _server;
};

TEST_F(InternetTimeTest, HoldsTheServersOffsetAcrossFramesAndDeviceClockChanges)
{
    InternetTime* time = Make(Address("/time"));
    ASSERT_NE(time, nullptr);
    EXPECT_FALSE(InternetTime::_pHasInternetTime());
    ASSERT_TRUE(StepUntil([&] { return StartUpFinished(); })) << "start-up waits for the first fetch";
    EXPECT_TRUE(time->_pIsInitialised());
    ASSERT_TRUE(InternetTime::_pHasInternetTime());
    // The accepted range is 598 to 601 seconds. The server is 600 ahead, but an HTTP date has
    // whole seconds, so the offset can come out up to a second low.
    EXPECT_NEAR(Seconds(InternetTime::_pInternetNow() - InternetTime::_pDeviceNow()), 599.5, 1.5);

    Step(120);
    EXPECT_NEAR(Seconds(InternetTime::_pInternetNow() - InternetTime::_pDeviceNow()), 599.5, 1.5);

    // The user moves the device clock an hour on: the internet time does not move with it.
    DeviceClock::Override([] { return system_clock::now() + 1h; });
    Step(10);
    // Measured against the real system clock, since the overridden device clock is now 3600
    // seconds ahead and would hide a shift.
    EXPECT_NEAR(Seconds(InternetTime::_pInternetNow() - system_clock::now()), 599.5, 1.5);
    EXPECT_NEAR(Seconds(InternetTime::_pFallbackNow() - system_clock::now()), 599.5, 1.5);
    EXPECT_NEAR(Seconds(InternetTime::_pDeviceNow() - system_clock::now()), 3600.0, 1.0);
    EXPECT_EQ(_server.Hits("/time"), 1) << "no fetch before the sync period is over";
}

TEST_F(InternetTimeTest, ResyncsAfterThePeriodOfRealTimeAndAfterAResume)
{
    InternetTime* time = Make(Address("/time") + R"(,"_serverTimeSyncPeriodSecs":1.0)");
    ASSERT_TRUE(StepUntil([&] { return time->_pIsInitialised(); }));
    EXPECT_EQ(_server.Hits("/time"), 1);
    // Eight frames of 0.1 s make 0.8 s, still under the 1.0 s period, so the hit count must stay
    // at 1.
    Step(8, 0.1f);
    EXPECT_EQ(_server.Hits("/time"), 1);
    EXPECT_TRUE(StepUntil([&] { return _server.Hits("/time") == 2; }, 0.1f));

    // Resuming without an earlier pause asks for nothing; a pause and a resume do.
    const int before = _server.Hits("/time");
    time->OnApplicationPause(false);
    Step(1);
    time->OnApplicationPause(true);
    time->OnApplicationPause(false);
    // Frames of 0.001 s add little frame time: 100 of them make 0.1 s, a tenth of the sync period.
    EXPECT_TRUE(StepUntil([&] { return _server.Hits("/time") == before + 1; }, 0.001f, 3s));
}

TEST_F(InternetTimeTest, AGarbageDateIsAWarningAndNoTime)
{
    KfTest::LogCapture log;
    InternetTime* time = Make(Address("/garbage"));
    ASSERT_TRUE(StepUntil([&] { return StartUpFinished(); }));
    // A failed fetch still counts as initialised, so start-up goes on; whether a time is known is
    // a separate question, answered below.
    EXPECT_TRUE(time->_pIsInitialised());
    EXPECT_EQ(log.Count("[InternetTime] GetInternetTime: Error: The \"date\" header does not read as a date: "
                        "\"yesterday at noon\""),
              1)
        << log.Dump();
    EXPECT_FALSE(InternetTime::_pHasInternetTime());
    // NO_TIME marks the missing value, so callers must test for it before doing arithmetic with
    // the result.
    EXPECT_EQ(InternetTime::_pInternetNow(), InternetTime::NO_TIME);
    EXPECT_EQ(log.Count("[InternetTime] GetNow: No valid time data"), 1);
    EXPECT_NEAR(Seconds(InternetTime::_pFallbackNow() - system_clock::now()), 0.0, 1.0);
    EXPECT_EQ(InternetTime::_pInternetToday(), InternetTime::NO_TIME);
}

TEST_F(InternetTimeTest, StartUpIsNotHeldByASilentServer)
{
    KfTest::LogCapture log;
    // The sequencer's own limit ends the wait first; the fetch's time-out ends the fetch.
    InternetTime* time = Make(Address("/silent") + R"(,"_initWaitTimeout":0.5,"_fetchTimeoutSecs":1.0)");
    // The 0.5 s wait limit is shorter than the 1.0 s fetch time-out, so start-up finishes while
    // the fetch is still open and the component is not yet initialised.
    ASSERT_TRUE(StepUntil([&] { return StartUpFinished(); }, 0.1f, 3s));
    EXPECT_EQ(log.Count("[InternetTime] Initialization timed out after 0.5 seconds"), 1) << log.Dump();
    EXPECT_FALSE(time->_pIsInitialised());
    ASSERT_TRUE(StepUntil([&] { return time->_pIsInitialised(); }, 0.1f, 5s)) << "the fetch has a time-out";
    EXPECT_EQ(log.Count("[InternetTime] GetInternetTime: Error: "), 1) << log.Dump();
    EXPECT_FALSE(InternetTime::_pHasInternetTime());
}

TEST_F(InternetTimeTest, WithoutATimeServerItFollowsTheDeviceClockAndSaysSoOnce)
{
    const auto fixed = sys_days{2026y / March / 3} + 12h;
    // The clock is frozen, which allows the exact comparison at the end instead of a tolerance.
    DeviceClock::Override([fixed] { return fixed; });
    KfTest::LogCapture log;
    InternetTime* time = Make(R"("_serverTimeSyncPeriodSecs":0.1)");
    ASSERT_TRUE(StepUntil([&] { return StartUpFinished(); }));
    time->RequestServerTimeSync();
    // Twenty frames of 0.1 s cover 2 s, many times the 0.1 s period, and yet the message must
    // appear only once.
    Step(20, 0.1f);
    EXPECT_EQ(log.Count("No time server configured: following the device clock"), 1) << log.Dump();
    EXPECT_TRUE(InternetTime::_pHasInternetTime());
    EXPECT_EQ(InternetTime::_pInternetNow(), fixed);
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 0);
}

TEST_F(InternetTimeTest, WithoutAnInstanceTheFallbackIsTheDeviceClock)
{
    KfTest::LogCapture log;
    EXPECT_FALSE(InternetTime::_pHasInternetTime());
    // The static getters have to work with no component in the scene: the fallback gives device
    // time and the internet time gives NO_TIME.
    EXPECT_NEAR(Seconds(InternetTime::_pFallbackNow() - system_clock::now()), 0.0, 1.0);
    EXPECT_EQ(log.Count("[InternetTime] No InternetTime instance"), 1);
    EXPECT_EQ(InternetTime::_pInternetNow(), InternetTime::NO_TIME);
}
} // namespace
} // namespace startup_test
