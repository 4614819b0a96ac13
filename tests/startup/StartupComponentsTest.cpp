/*
 * Checks three small start-up components against a running engine: a flag raised by an object's
 * existence, a sleep timeout applied on creation, and a per-frame callback that outlives a scene
 * load. Each test adds its component through scene JSON or directly, then reads the resulting
 * global state or counter.
 */
#include "engine/platform/ScreenSleep.h"
#include "startup/RunFromMain.h"
#include "startup/SetScreenSleepTimeout.h"
#include "startup/UpdateForwarder.h"
#include "tests/startup/StartupFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace startup_test
{
namespace
{
using StartupComponentsTest = StartupFixture;

TEST_F(StartupComponentsTest, RunFromMainIsWarnedAboutUntilItsObjectExists)
{
    KfTest::LogCapture log;
    EXPECT_FALSE(RunFromMain::_pDidRunFromMain());
    EXPECT_EQ(log.Count("[RunFromMain] Did not run from Main"), 1);
    Load(R"({"objects":[{"name":"Main","components":[{"type":"RunFromMain"}]}]})");
    EXPECT_TRUE(RunFromMain::_pDidRunFromMain());
    // Still one: the query made after the object exists adds no warning.
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
}

TEST_F(StartupComponentsTest, ScreenSleepTimeOutIsSetWhenCreated)
{
    Load(
        R"({"objects":[{"name":"Sleep","components":[{"type":"SetScreenSleepTimeout","_sleepTimeout":"NEVER_SLEEP"}]}]})");
    EXPECT_EQ(Orvel::ScreenSleep::Timeout(), Orvel::ScreenSleep::NEVER_SLEEP);
    // Loading the default second shows that the component writes the system setting, since
    // NEVER_SLEEP was in force before.
    Load(R"({"objects":[{"name":"Default","components":[{"type":"SetScreenSleepTimeout"}]}]})");
    EXPECT_EQ(Orvel::ScreenSleep::Timeout(), Orvel::ScreenSleep::SYSTEM_SETTING);
}

TEST_F(StartupComponentsTest, UpdateForwarderCallsItsFunctionEachFrameAndSurvivesSceneLoads)
{
    auto* forwarder = scene().CreateObject("Forwarder")->AddComponent<UpdateForwarder>();
    int calls = 0;
    // A frame with no function assigned must pass without a call.
    Step(1);
    forwarder->OnUpdateFunction = [&] { ++calls; };
    Step(3);
    ASSERT_TRUE(scene().LoadJson(nlohmann::json::parse(R"({"objects":[]})"), "next.json"));
    Step(2);
    // 3 frames before the load plus 2 after it; the first frame had no function.
    EXPECT_EQ(calls, 5);
    EXPECT_NE(scene().Find("Forwarder"), nullptr);
}
} // namespace
} // namespace startup_test
