#include "core/math/MathHelper.h"

#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
using KorvaEngine::MathHelper;

const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
const float ROOT2 = std::sqrt(2.0f);

TEST(TurningCircleTest, RadiusCentreAndArcForADestinationAtFortyFiveDegrees)
{
    const glm::vec3 origin(0.0f);
    // Forward is +z and right is +x; the destination lies ahead and to the right.
    const glm::vec3 right(1.0f, 0.0f, 1.0f);
    EXPECT_NEAR(MathHelper::GetCircleRadius(origin, IDENTITY, right), ROOT2, 1e-5f);
    const glm::vec3 centre = MathHelper::GetCircleCenter(origin, IDENTITY, right);
    EXPECT_NEAR(centre.x, ROOT2, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.z, 0.0f, 1e-6f);
    // The centre sees origin and destination 67.5 degrees apart.
    EXPECT_NEAR(MathHelper::GetArcDistance(origin, IDENTITY, right), 1.66608110f, 1e-4f);

    // Mirrored destination: the centre moves to the left side.
    const glm::vec3 leftCentre = MathHelper::GetCircleCenter(origin, IDENTITY, glm::vec3(-1.0f, 0.0f, 1.0f));
    EXPECT_NEAR(leftCentre.x, -ROOT2, 1e-5f);
}

TEST(TurningCircleTest, FollowsTheOriginsRotationAndPosition)
{
    // Turned to face +x: its right is -z.
    const glm::quat facingX = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 origin(5.0f, 1.0f, 5.0f);
    const glm::vec3 destination = origin + glm::vec3(1.0f, 0.0f, -1.0f);
    EXPECT_NEAR(MathHelper::GetCircleRadius(origin, facingX, destination), ROOT2, 1e-5f);
    const glm::vec3 centre = MathHelper::GetCircleCenter(origin, facingX, destination);
    EXPECT_NEAR(centre.x, 5.0f, 1e-5f);
    EXPECT_NEAR(centre.z, 5.0f - ROOT2, 1e-5f);
    EXPECT_NEAR(MathHelper::GetArcDistance(origin, facingX, destination), 1.66608110f, 1e-4f);
}

TEST(TurningCircleTest, StraightAheadHasNoFiniteCircle)
{
    const glm::vec3 ahead(0.0f, 0.0f, 10.0f);
    EXPECT_TRUE(std::isinf(MathHelper::GetCircleRadius(glm::vec3(0.0f), IDENTITY, ahead)));
    EXPECT_TRUE(std::isinf(MathHelper::GetArcDistance(glm::vec3(0.0f), IDENTITY, ahead)));
    // At the destination itself the radius is NaN, which the arc treats like infinity.
    EXPECT_TRUE(std::isinf(MathHelper::GetArcDistance(glm::vec3(0.0f), IDENTITY, glm::vec3(0.0f))));
}

TEST(TurningCircleTest, SpeedAndRadiusOfGrip)
{
    EXPECT_FLOAT_EQ(MathHelper::GetCircleRadius(10.0f, 0.5f, -10.0f), 20.0f);
    EXPECT_FLOAT_EQ(MathHelper::GetMaxSpeed(20.0f, 0.5f, -10.0f), 10.0f);
    const float unbounded = std::sqrt(10000.0f * 0.5f * 10.0f);
    EXPECT_FLOAT_EQ(MathHelper::GetMaxSpeed(std::numeric_limits<float>::infinity(), 0.5f, 10.0f), unbounded);
    EXPECT_FLOAT_EQ(MathHelper::GetMaxSpeed(std::nanf(""), 0.5f, 10.0f), unbounded);
}

TEST(TurningCircleTest, MaxSpeedTowardsADestination)
{
    const glm::vec3 origin(0.0f);
    const glm::vec3 destination(1.0f, 0.0f, 1.0f);
    // Cornering on the radius sqrt(2) is slower than braking over the arc would need.
    EXPECT_NEAR(MathHelper::GetMaxSpeed(origin, IDENTITY, destination, 0.5f, 1.0f, 2.0f, 9.81f), 3.72470603f,
                1e-4f);
    // Arc 1.666 at deceleration 1 plus 0.5: braking is the limit.
    EXPECT_NEAR(MathHelper::GetMaxSpeed(origin, IDENTITY, destination, 0.5f, 1.0f, 1.0f, 9.81f), 2.16608110f,
                1e-4f);
    // Never below 1.
    EXPECT_FLOAT_EQ(MathHelper::GetMaxSpeed(origin, IDENTITY, destination, 0.2f, 1.0f, 0.0f, 9.81f), 1.0f);
    // Straight ahead only the grip limit at radius 10000 applies.
    EXPECT_NEAR(MathHelper::GetMaxSpeed(origin, IDENTITY, glm::vec3(0, 0, 9), 0.0f, 1.0f, 1.0f, 10.0f),
                std::sqrt(1e5f), 1e-2f);
}
} // namespace
