/*
 * Steps an engine through a set number of frames and checks how many fixed physics steps it runs
 * in each. A frame that would need more steps than the cap runs the cap, drops the remaining time
 * and logs a warning the first time only. A table of cases varies step length, frame length, time
 * scale and cap; a separate test sets the cap through the physics settings and through Time, which
 * holds it as shared static state.
 */
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
// Part of the engine's warning text, matched as a substring, so it must change together with that
// message.
constexpr const char* kCapWarning = "physics steps; the rest of its time was dropped";

// One row of the table. The defaults describe one second of play, 60 frames of 1/60 s, so a row
// names only what it changes.
struct CapCase
{
    const char* name;
    float fixed = 0.02f;
    float frame = 1.0f / 60.0f;
    float timeScale = 1.0f;
    int cap = 5;
    int frames = 60;
    int expectedTotal = 0;
    int expectedMostInAFrame = 0;
    int expectedWarnings = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it must share CapCase's namespace;
// without it a failure prints the raw bytes.
void PrintTo(const CapCase& c, std::ostream* os)
{
    *os << c.name;
}

class PhysicsStepCapTest : public ::testing::TestWithParam<CapCase>
{
};

TEST_P(PhysicsStepCapTest, AFrameRunsAtMostTheCapAndSaysSoOnce)
{
    const CapCase& c = GetParam();
    KfTest::LogCapture log;
    Orvel::EngineSettings settings;
    settings.fixedDeltaTime = c.fixed;
    settings.maximumPhysicsSteps = c.cap;
    Orvel::Engine engine(settings);
    Orvel::Time::SetTimeScale(c.timeScale);
    int total = 0;
    int most = 0;
    for (int i = 0; i < c.frames; ++i)
    {
        engine.Step(c.frame);
        total += engine.LastPhysicsSteps();
        most = std::max(most, engine.LastPhysicsSteps());
        EXPECT_GE(Orvel::Time::physicsStepFraction(), 0.0f);
        // What is left after a frame must be less than one step; a larger remainder would mean
        // dropped time was kept for the next frame.
        EXPECT_LT(Orvel::Time::physicsStepFraction(), 1.0f) << "whole steps are never carried over";
    }
    EXPECT_EQ(total, c.expectedTotal);
    EXPECT_EQ(most, c.expectedMostInAFrame);
    EXPECT_EQ(log.Count(kCapWarning), c.expectedWarnings) << log.Dump();
}

// Expected totals follow from scaled time over step length. A 0.001 s step needs about 16.7 steps
// a frame: the cap of 5 gives 60 x 5 = 300, while a cap of 20 lets all 1000 through with at most
// 17 in a frame. The lambda turns each name into a test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsStepCapTest,
    ::testing::Values(
        CapCase{.name = "sixty_hz_is_under_the_cap", .expectedTotal = 50, .expectedMostInAFrame = 1},
        // 1/6 s of scaled time a frame would be 8.3 steps; 5 run and the rest is dropped.
        CapCase{.name = "time_scale_ten",
                .timeScale = 10.0f,
                .expectedTotal = 300,
                .expectedMostInAFrame = 5,
                .expectedWarnings = 1},
        // A frame cut to the 0.1 s maximum, at time scale 10, would be 50 steps.
        CapCase{.name = "time_scale_ten_long_frames",
                .frame = 0.5f,
                .timeScale = 10.0f,
                .frames = 10,
                .expectedTotal = 50,
                .expectedMostInAFrame = 5,
                .expectedWarnings = 1},
        CapCase{.name = "millisecond_step",
                .fixed = 0.001f,
                .expectedTotal = 300,
                .expectedMostInAFrame = 5,
                .expectedWarnings = 1},
        CapCase{.name = "a_higher_cap_is_kept",
                .fixed = 0.001f,
                .cap = 20,
                .expectedTotal = 1000,
                .expectedMostInAFrame = 17},
        CapCase{.name = "time_scale_two_is_under_the_cap",
                .timeScale = 2.0f,
                .expectedTotal = 100,
                .expectedMostInAFrame = 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsStepCapSettingTest, TheSettingsFileSetsTheCapAndARefusedCapKeepsTheOldOne)
{
    Orvel::Engine engine;
    EXPECT_EQ(Orvel::Time::maximumPhysicsSteps(), 5) << "the default";

    Orvel::PhysicsSettings settings;
    ASSERT_TRUE(Orvel::PhysicsSettings::Parse(R"({"maximumStepsPerFrame": 8})", "physics.json", settings));
    // Building the world is what hands the parsed cap to Time.
    Orvel::PhysicsWorld world(settings);
    EXPECT_EQ(Orvel::Time::maximumPhysicsSteps(), 8);

    KfTest::LogCapture log;
    // Zero is refused on both routes, and the 8 set above stays in force.
    EXPECT_FALSE(Orvel::PhysicsSettings::Parse(R"({"maximumStepsPerFrame": 0})", "physics.json", settings));
    EXPECT_FALSE(Orvel::Time::SetMaximumPhysicsSteps(0));
    EXPECT_EQ(Orvel::Time::maximumPhysicsSteps(), 8);
    // The two refusals log one error and one warning between them.
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
}
} // namespace
