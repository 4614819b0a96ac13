/*
 * Checks the figures reported about the machine and its graphics, and how the screen sleep setting
 * reaches the window system. Both classes keep their state for the whole process, so the tests put
 * back what they change. A sleep timeout set before SDL video is up is only recorded; Apply hands
 * it over later.
 */
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/ScreenSleep.h"

#include "tests/support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
using Orvel::DeviceInfo;
using Orvel::ScreenSleep;

TEST(DeviceInfoTest, ReadsTheMachinesFigures)
{
    const auto system = DeviceInfo::GetSystem();
    EXPECT_GT(system.processorCount, 0);
    EXPECT_GT(system.systemMemoryMB, 0);
    EXPECT_FALSE(system.processorType.empty());
    // Ties this test to Linux hosts.
    EXPECT_NE(system.operatingSystem.find("Linux"), std::string::npos) << system.operatingSystem;
    EXPECT_FALSE(system.deviceName.empty());
    EXPECT_STREQ(DeviceInfo::DeviceTypeName(system.deviceType), "Desktop");
}

TEST(DeviceInfoTest, GraphicsAreUnknownUntilTheRendererReportsThem)
{
    EXPECT_FALSE(DeviceInfo::GetGraphics().known);
    EXPECT_EQ(DeviceInfo::GetGraphics().memoryMB, 0);

    DeviceInfo::Graphics graphics;
    graphics.deviceName = "Test renderer";
    graphics.memoryMB = 2048;
    DeviceInfo::SetGraphics(graphics);
    EXPECT_TRUE(DeviceInfo::GetGraphics().known);
    EXPECT_EQ(DeviceInfo::GetGraphics().memoryMB, 2048);

    // Back to the unknown state, which this test also needs at its start.
    DeviceInfo::ClearGraphics();
    EXPECT_FALSE(DeviceInfo::GetGraphics().known);
}

TEST(ScreenSleepTest, WithoutAWindowSystemTheTimeoutIsOnlyRecorded)
{
    // An earlier test that left video running would void everything below, so stop here.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    KfTest::LogCapture log;
    EXPECT_FALSE(ScreenSleep::SetTimeout(ScreenSleep::NEVER_SLEEP));
    EXPECT_EQ(ScreenSleep::Timeout(), ScreenSleep::NEVER_SLEEP);
    // The false result comes with one log line saying so.
    EXPECT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_FALSE(ScreenSleep::IsScreenSaverDisabled());
    ScreenSleep::SetTimeout(ScreenSleep::SYSTEM_SETTING);
}

TEST(ScreenSleepTest, NeverSleepDisablesTheScreenSaverOnceTheWindowSystemIsUp)
{
    ScreenSleep::SetTimeout(ScreenSleep::NEVER_SLEEP); // recorded before any window system
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_EnableScreenSaver(); // whatever the start-up default, the recorded value must win
    EXPECT_TRUE(ScreenSleep::Apply());
    EXPECT_TRUE(ScreenSleep::IsScreenSaverDisabled());

    // With video up, SetTimeout takes effect at once and needs no separate Apply.
    EXPECT_TRUE(ScreenSleep::SetTimeout(ScreenSleep::SYSTEM_SETTING));
    EXPECT_FALSE(ScreenSleep::IsScreenSaverDisabled());
    EXPECT_TRUE(ScreenSleep::SetTimeout(ScreenSleep::NEVER_SLEEP));
    EXPECT_TRUE(ScreenSleep::IsScreenSaverDisabled());
    // Video goes down again because the test above requires it to be off when it runs in the same
    // process.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ScreenSleep::SetTimeout(ScreenSleep::SYSTEM_SETTING);
}
} // namespace
