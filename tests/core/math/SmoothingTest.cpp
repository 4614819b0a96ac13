/*
 * Checks smoothing and spring helpers that advance a value by one step. LambdaApproach covers a
 * share of 1 - 0.5^(dt / lambda), so a time span gives the same result however it is split.
 * EaseTowards uses a linear share instead, which suits small steps. StepSpring updates position
 * and velocity in place and returns the change in energy. Forms called without dt take the
 * engine's current step, so their test needs an engine that has advanced a frame.
 */
#include "core/math/MathHelper.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
using KorvaEngine::MathHelper;

TEST(LambdaDecayTest, ShareOfTheDistanceCoveredInAStep)
{
    EXPECT_FLOAT_EQ(MathHelper::LambdaDecay(1.0f, 1.0f), 0.5f);
    // Two half-lives leave 0.5 * 0.5 = 0.25 of the distance, so 0.75 is covered.
    EXPECT_FLOAT_EQ(MathHelper::LambdaDecay(1.0f, 2.0f), 0.75f);
    EXPECT_FLOAT_EQ(MathHelper::LambdaDecay(0.0f, 0.1f), 1.0f);
    // The plain formula would give 1 - 0.5^(-0.1), about -0.07, a step away from the target. A
    // half-life of zero or less therefore covers everything at once.
    EXPECT_FLOAT_EQ(MathHelper::LambdaDecay(-1.0f, 0.1f), 1.0f);
    // The form with three arguments works on a value: 8 over one half-life gives 4.
    EXPECT_FLOAT_EQ(MathHelper::LambdaDecay(8.0f, 1.0f, 1.0f), 4.0f);
}

TEST(LambdaApproachTest, HalfTheDistancePerHalfLifeAndJumpsWithoutOne)
{
    EXPECT_FLOAT_EQ(MathHelper::LambdaApproach(0.0f, 10.0f, 1.0f, 1.0f), 5.0f);
    EXPECT_FLOAT_EQ(MathHelper::LambdaApproach(0.0f, 10.0f, 0.0f, 1.0f), 10.0f);
    // Two half-lives cover 0.75 of each component's distance: 0 to 10 gives 7.5, -4 to 4 gives 2,
    // and y is already there.
    const glm::vec3 v =
        MathHelper::LambdaApproach(glm::vec3(0.0f, 2.0f, -4.0f), glm::vec3(10.0f, 2.0f, 4.0f), 0.5f, 1.0f);
    EXPECT_NEAR(v.x, 7.5f, 1e-5f);
    EXPECT_NEAR(v.y, 2.0f, 1e-5f);
    EXPECT_NEAR(v.z, 2.0f, 1e-5f);
}

struct StepCase
{
    float lambda;
    float dt;
};

// The point of the half-life form: the same time covers the same share, however it is cut into steps.
TEST(LambdaApproachTest, OneStepOfTwoDtEqualsTwoStepsOfDt)
{
    const StepCase cases[] = {
        {0.1f, 1.0f / 60.0f}, {0.25f, 1.0f / 30.0f}, {1.0f, 0.1f}, {2.0f, 0.5f}, {0.05f, 0.2f}};
    for (const StepCase& c : cases)
    {
        // For lambda 2 and dt 0.5, one long step leaves 0.5^0.5 = 0.707 of the distance 8. Two
        // short ones leave 0.841 * 0.841, the same 0.707, so both end near 5.34.
        const float once = MathHelper::LambdaApproach(3.0f, 11.0f, c.lambda, 2.0f * c.dt);
        const float twice = MathHelper::LambdaApproach(
            MathHelper::LambdaApproach(3.0f, 11.0f, c.lambda, c.dt), 11.0f, c.lambda, c.dt);
        EXPECT_NEAR(once, twice, 1e-5f) << "lambda " << c.lambda << " dt " << c.dt;

        const glm::vec3 from(1.0f, -2.0f, 5.0f);
        const glm::vec3 to(-3.0f, 4.0f, 5.5f);
        const glm::vec3 vOnce = MathHelper::LambdaApproach(from, to, c.lambda, 2.0f * c.dt);
        const glm::vec3 vTwice = MathHelper::LambdaApproach(
            MathHelper::LambdaApproach(from, to, c.lambda, c.dt), to, c.lambda, c.dt);
        EXPECT_LT(glm::length(vOnce - vTwice), 1e-5f) << "lambda " << c.lambda << " dt " << c.dt;
    }
}

TEST(LambdaApproachTest, SixtyFramesCoverWhatOneSecondDoes)
{
    float value = 0.0f;
    for (int i = 0; i < 60; ++i)
        value = MathHelper::LambdaApproach(value, 100.0f, 0.5f, 1.0f / 60.0f);
    // One second is two half-lives, which leaves a quarter of 100 to go.
    EXPECT_NEAR(value, 75.0f, 1e-3f);
}

TEST(LambdaApproachTest, RotationsBlendTheShortWayAndStayUnit)
{
    const glm::quat from = glm::angleAxis(0.0f, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat to = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    // -to is the same rotation; the blend must not pass through a zero quaternion or turn the long way.
    for (const glm::quat& target : {to, -to})
    {
        const glm::quat half = MathHelper::LambdaApproach(from, target, 1.0f, 1.0f);
        EXPECT_NEAR(glm::length(half), 1.0f, 1e-6f);
        const glm::vec3 forward = half * glm::vec3(0.0f, 0.0f, 1.0f);
        // Turning +z about y gives (sin, 0, cos) of the angle, so atan2(x, z) reads it back.
        EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 45.0f, 1e-3f);
    }
    // These two are exact opposites, so adding equal parts of them without a sign flip would give
    // zero, which has no direction to normalise.
    const glm::quat same = MathHelper::LambdaApproach(to, -to, 1.0f, 1.0f);
    EXPECT_NEAR(std::fabs(glm::dot(same, to)), 1.0f, 1e-6f);
    const glm::quat jump = MathHelper::LambdaApproach(from, to, 0.0f, 0.016f);
    EXPECT_NEAR(std::fabs(glm::dot(jump, to)), 1.0f, 1e-6f);
}

TEST(EaseTowardsTest, LinearShareOfTheDistanceUnclamped)
{
    // 0.68520063 * dt / lambda of the distance.
    EXPECT_NEAR(MathHelper::EaseTowards(0.0f, 10.0f, 1.0f, 0.5f), 3.42600315f, 1e-5f);
    // Large steps overshoot: the approximation is only good while dt is small against lambda.
    EXPECT_NEAR(MathHelper::EaseTowards(0.0f, 10.0f, 1.0f, 2.0f), 13.7040126f, 1e-4f);
    EXPECT_FLOAT_EQ(MathHelper::EaseTowards(0.0f, 10.0f, 0.0f, 0.1f), 10.0f);
    EXPECT_FLOAT_EQ(MathHelper::HalfToPowerApprox(0.0f), 1.0f);

    float value = 0.0f;
    // The pointer form writes the result back through its argument. The null call after it has
    // nothing to compare and passes by returning.
    MathHelper::EaseTowards(&value, 10.0f, 1.0f, 0.5f);
    EXPECT_NEAR(value, 3.42600315f, 1e-5f);
    MathHelper::EaseTowards(static_cast<float*>(nullptr), 10.0f, 1.0f, 0.5f);

    glm::vec3 v(0.0f, 10.0f, 0.0f);
    MathHelper::EaseTowards(&v, glm::vec3(10.0f), 1.0f, 0.5f);
    EXPECT_NEAR(v.x, 3.42600315f, 1e-5f);
    EXPECT_NEAR(v.y, 10.0f, 1e-5f);
}

TEST(StepSpringTest, IntegratesOneStepAndReportsTheEnergyChange)
{
    float pos = 1.0f;
    float vel = 0.0f;
    // a = -4; pos' = 1 - 0.5 * 4 * 0.01; vel' = -0.4.
    const float change = MathHelper::StepSpring(pos, vel, 4.0f, 0.0f, 0.0f, 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(pos, 0.98f);
    EXPECT_FLOAT_EQ(vel, -0.4f);
    // Energy is (stiffness * pos² + mass * vel²) / 2, which goes from 2 to 2.0008. The small gain
    // without damping comes from holding the starting acceleration for the whole step.
    EXPECT_NEAR(change, (4.0f * 0.98f * 0.98f + 0.16f) / 2.0f - 2.0f, 1e-6f);

    // Damping and an outside force, heavier mass: a = (6 - 2*0.5 - 1*2) / 3 = 1.
    pos = 0.5f;
    vel = 2.0f;
    MathHelper::StepSpring(pos, vel, 2.0f, 1.0f, 6.0f, 3.0f, 0.5f);
    // The velocity before the step, 2, adds 2 * 0.5 = 1, and the acceleration adds 0.5 * 1 * 0.25
    // = 0.125.
    EXPECT_FLOAT_EQ(pos, 0.5f + 1.0f + 0.125f);
    EXPECT_FLOAT_EQ(vel, 2.5f);
}

TEST(StepSpringTest, DampedSpringSettlesAtRest)
{
    float pos = 1.0f;
    float vel = 0.0f;
    // This is 20 s in steps of 0.01 s. With damping 2 and mass 1 the swing shrinks roughly as
    // e^-t, far below the tolerance by then.
    for (int i = 0; i < 2000; ++i)
        MathHelper::StepSpring(pos, vel, 10.0f, 2.0f, 0.0f, 1.0f, 0.01f);
    EXPECT_NEAR(pos, 0.0f, 1e-4f);
    EXPECT_NEAR(vel, 0.0f, 1e-4f);
}

TEST(StepSpringTest, MassThatIsNotPositiveIsRefused)
{
    // NaN compares false with everything, so a check for mass <= 0 alone would let it through.
    for (float mass : {0.0f, -1.0f, std::nanf("")})
    {
        // A new capture per pass makes each mass account for its own single error.
        KfTest::LogCapture log;
        float pos = 1.0f;
        float vel = 2.0f;
        EXPECT_EQ(MathHelper::StepSpring(pos, vel, 4.0f, 0.0f, 0.0f, mass, 0.1f), 0.0f);
        EXPECT_EQ(pos, 1.0f);
        EXPECT_EQ(vel, 2.0f);
        EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    }
}
} // namespace

namespace
{
class CurrentStepTest : public KfTest::EngineFixture
{
};

TEST_F(CurrentStepTest, FormsWithoutDtUseTheEnginesStep)
{
    // This must come before the calls below, which read the length of the step. 0.0625 is a power
    // of two and exact in float, so dt / lambda is exactly 1.
    Step(1, 0.0625f);
    // One half-life per step.
    EXPECT_FLOAT_EQ(MathHelper::LambdaApproach(0.0f, 10.0f, 0.0625f), 5.0f);
    EXPECT_NEAR(MathHelper::LambdaApproach(glm::vec3(0.0f), glm::vec3(10.0f), 0.0625f).z, 5.0f, 1e-5f);
    // 0.0625 / 0.125 = 0.5, the same ratio and result as a dt of 0.5 with lambda 1.
    EXPECT_NEAR(MathHelper::EaseTowards(0.0f, 10.0f, 0.125f), 3.42600315f, 1e-5f);
    float value = 0.0f;
    MathHelper::EaseTowards(&value, 10.0f, 0.125f);
    EXPECT_NEAR(value, 3.42600315f, 1e-5f);
}
} // namespace
