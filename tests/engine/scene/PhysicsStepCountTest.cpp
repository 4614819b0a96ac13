/*
 * Runs an engine through a table of frame lengths and time scales and adds up the physics steps of
 * each frame. A case builds its own engine with a 0.02 s step and a 0.1 s limit on the frame.
 */
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

namespace
{
struct StepCase
{
    // Also the suffix of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    float frame;     // real seconds of each frame
    float timeScale; // applied before the frames
    int frames;
    int expectedSteps; // over all frames
};

// GoogleTest finds this by argument type and prints the case's name instead of its bytes.
void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class PhysicsStepCountTest : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(PhysicsStepCountTest, StepsPerFrame)
{
    const StepCase& c = GetParam();
    Orvel::EngineSettings settings;
    settings.fixedDeltaTime = 0.02f;
    settings.maximumDeltaTime = 0.1f;
    Orvel::Engine engine(settings);
    Orvel::Time::SetTimeScale(c.timeScale);
    int total = 0;
    for (int i = 0; i < c.frames; ++i)
    {
        engine.Step(c.frame);
        total += engine.LastPhysicsSteps();
    }
    EXPECT_EQ(total, c.expectedSteps);
}

// Two cases worked out: a 2 s frame is cut to 0.1 s and gives 5 steps, and ten 0.02 s frames at
// half speed make 0.1 s, also 5.
INSTANTIATE_TEST_SUITE_P(Table, PhysicsStepCountTest,
                         ::testing::Values(StepCase{"exact", 0.02f, 1.0f, 10, 10},
                                           StepCase{"sixty_hz", 1.0f / 60.0f, 1.0f, 60, 50},
                                           StepCase{"half_step_frames", 0.01f, 1.0f, 10, 5},
                                           StepCase{"three_steps_per_frame", 0.06f, 1.0f, 5, 15},
                                           StepCase{"long_frame_is_cut_to_the_maximum", 2.0f, 1.0f, 1, 5},
                                           StepCase{"time_scale_zero_runs_none", 0.02f, 0.0f, 50, 0},
                                           StepCase{"half_speed", 0.02f, 0.5f, 10, 5},
                                           StepCase{"zero_frame", 0.0f, 1.0f, 10, 0}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
