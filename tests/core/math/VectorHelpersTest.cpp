/*
 * Exercises the vector, angle and rotation helpers of MathHelper, with hand-computed values where
 * the answer is simple and random inputs where a rule must hold for many directions. The random
 * tests seed the generator first, so a failing trial can be repeated, then compare the helper with
 * the same result built from glm or check a property such as unit length. The draws share one
 * generator, so adding or reordering them changes the inputs that follow.
 */
#include "core/math/MathHelper.h"
#include "engine/core/Random.h"
#include "tests/support/LogCapture.h"

#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
using KorvaEngine::MathHelper;

constexpr float HALF_TURN = std::numbers::pi_v<float>;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance,
                const std::string& what = "")
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

glm::vec3 RandomVector(float extent = 5.0f)
{
    return {Orvel::Random::Range(-extent, extent), Orvel::Random::Range(-extent, extent),
            Orvel::Random::Range(-extent, extent)};
}

glm::quat RandomRotation()
{
    // The small offset keeps a zero draw from being normalised, which would divide by zero and
    // give NaN components.
    return glm::angleAxis(Orvel::Random::Range(-HALF_TURN, HALF_TURN),
                          glm::normalize(RandomVector() + glm::vec3(0.01f)));
}

TEST(ComparisonTest, ApproxEqualsIncludesTheTolerance)
{
    EXPECT_TRUE(MathHelper::ApproxEquals(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(MathHelper::ApproxEquals(1.0f, 1.6f, 0.5f));
    // The tolerance applies to the distance between the points, not to each component: (3, 4) is
    // exactly 5 away and passes, while the extra 0.1 in the next line makes it about 5.001 and
    // fails.
    EXPECT_TRUE(MathHelper::ApproxEquals(glm::vec2(0.0f), glm::vec2(3.0f, 4.0f), 5.0f));
    EXPECT_FALSE(MathHelper::ApproxEquals(glm::vec3(0.0f), glm::vec3(3.0f, 4.0f, 0.1f), 5.0f));
    EXPECT_TRUE(MathHelper::Approximately(1.0f, 1.0f + 1e-7f));
    // Near zero the margin must be below 1e-10, though 1e-7 is accepted next to 1, so one fixed
    // margin would not satisfy both lines.
    EXPECT_FALSE(MathHelper::Approximately(0.0f, 1e-10f));
}

TEST(ComparisonTest, RangesAndSides)
{
    EXPECT_TRUE(MathHelper::IsInOpenRange(0.5f, 0.0f, 1.0f));
    EXPECT_FALSE(MathHelper::IsInOpenRange(1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(MathHelper::IsInClosedRange(1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(MathHelper::IsBetween01(0.0f));
    EXPECT_TRUE(MathHelper::IsBetween01(0.999f));
    EXPECT_TRUE(MathHelper::SameSideOfZero(-1.0f, -2.0f));
    // Zero lies on neither side, so it fails both tests, even when compared with another zero.
    EXPECT_FALSE(MathHelper::SameSideOfZero(0.0f, 2.0f));
    EXPECT_FALSE(MathHelper::SameSideOfZero(0.0f, 0.0f));
    EXPECT_TRUE(MathHelper::OppositeSidesOfZero(-1.0f, 2.0f));
    EXPECT_FALSE(MathHelper::OppositeSidesOfZero(0.0f, -2.0f));
    EXPECT_FLOAT_EQ(MathHelper::Square(-3.0f), 9.0f);
}

TEST(CheckNanTest, LogsNonFiniteComponentsWithTheirName)
{
    KfTest::LogCapture log;
    MathHelper::CheckNan(1.0f, "fine");
    MathHelper::CheckNan(glm::vec3(1.0f), "fine");
    EXPECT_EQ(log.Lines().size(), 0u);
    MathHelper::CheckNan(std::nanf(""), "speed");
    MathHelper::CheckNan(glm::vec3(0.0f, std::numeric_limits<float>::infinity(), std::nanf("")), "velocity");
    MathHelper::CheckNan(glm::vec2(std::nanf(""), 0.0f));
    // One error per non-finite component: one for speed, two for velocity, whose y is infinite and
    // z NaN, and one for the unnamed vector. Infinity is reported under the same NaN text.
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 4);
    EXPECT_TRUE(log.Contains("NaN: speed"));
    EXPECT_TRUE(log.Contains("NaN: vec.y: velocity"));
    EXPECT_TRUE(log.Contains("NaN: vec.z: velocity"));
    EXPECT_TRUE(log.Contains("NaN: vec.x: "));
}

TEST(AngleTest, SignedAngleAboutANormal)
{
    EXPECT_NEAR(MathHelper::GetAngle(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)), 90.0f,
                1e-4f);
    EXPECT_NEAR(MathHelper::GetAngle(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, -1)), -90.0f,
                1e-4f);
    EXPECT_NEAR(MathHelper::GetAngle(glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1)), 180.0f,
                1e-4f);
}

TEST(AngleTest, AxisAndAngleBetweenTwoVectors)
{
    glm::vec3 axis;
    // The inputs have lengths 2 and 3, which must not affect the result. The angle is in radians,
    // unlike the degrees of GetAngle.
    EXPECT_NEAR(MathHelper::GetAxisAndAngle(glm::vec3(2, 0, 0), glm::vec3(0, 3, 0), axis), HALF_TURN / 2.0f,
                1e-6f);
    ExpectNear(axis, glm::vec3(0, 0, 1), 1e-6f);
    // Parallel, and zero, vectors: no turn.
    EXPECT_EQ(MathHelper::GetAxisAndAngle(glm::vec3(1, 1, 0), glm::vec3(2, 2, 0), axis), 0.0f);
    // With no turn to describe, the axis is still set to a unit vector, +x, so a caller can build
    // a rotation from it.
    ExpectNear(axis, glm::vec3(1, 0, 0), 0.0f);
    EXPECT_EQ(MathHelper::GetAxisAndAngle(glm::vec3(0.0f), glm::vec3(1, 0, 0), axis), 0.0f);
    ExpectNear(axis, glm::vec3(1, 0, 0), 0.0f);
    // Opposite vectors are half a turn apart, about an axis that actually turns one onto the other.
    EXPECT_NEAR(MathHelper::GetAxisAndAngle(glm::vec3(1, 0, 0), glm::vec3(-3, 0, 0), axis), HALF_TURN, 1e-6f);
    EXPECT_NEAR(glm::length(axis), 1.0f, 1e-6f);
    ExpectNear(glm::angleAxis(HALF_TURN, axis) * glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), 1e-5f);
}

TEST(AngleTest, AxisAndAngleRebuildTheRotationForRandomPairs)
{
    Orvel::Random::Seed(3);
    for (int trial = 0; trial < 100; ++trial)
    {
        const glm::vec3 a = RandomVector();
        const glm::vec3 b = RandomVector();
        glm::vec3 axis;
        const float angle = MathHelper::GetAxisAndAngle(a, b, axis);
        // Turning a by the returned angle about the returned axis must land on b. Both are
        // normalised because a rotation keeps length and the two draws differ in length.
        ExpectNear(glm::angleAxis(angle, axis) * glm::normalize(a), glm::normalize(b), 1e-4f,
                   "trial " + std::to_string(trial));
    }
}

TEST(LerpTest, ThroughTwoPointsUnclamped)
{
    // The arguments are two points and an x: the line through (0, 0) and (10, 100) is at 50 for x
    // = 5, and carries on to 150 for x = 15, outside the points.
    EXPECT_FLOAT_EQ(MathHelper::Lerp(0.0f, 0.0f, 10.0f, 100.0f, 5.0f), 50.0f);
    EXPECT_FLOAT_EQ(MathHelper::Lerp(0.0f, 0.0f, 10.0f, 100.0f, 15.0f), 150.0f);
    EXPECT_FLOAT_EQ(MathHelper::Lerp(2.0f, 1.0f, 4.0f, -1.0f, 3.0f), 0.0f);
    // Each component has its own line. For z the points are (0, 2) and (4, 4), so at 3 the result
    // is 2 + 2 * 3 / 4 = 3.5.
    const glm::vec3 v =
        MathHelper::LerpVector3(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 2.0f), glm::vec3(1.0f, 2.0f, 4.0f),
                                glm::vec3(10.0f, 3.0f, 4.0f), glm::vec3(0.5f, 1.0f, 3.0f));
    ExpectNear(v, glm::vec3(5.0f, 2.0f, 3.5f), 1e-6f);
    const glm::vec2 w = MathHelper::LerpVector2(glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(2.0f),
                                                glm::vec2(4.0f, -4.0f), glm::vec2(1.0f));
    EXPECT_FLOAT_EQ(w.x, 2.0f);
    EXPECT_FLOAT_EQ(w.y, -2.0f);
}

TEST(ProjectionTest, ProjectAndClipSplitAVector)
{
    const glm::vec3 v(3.0f, 4.0f, 5.0f);
    const glm::vec3 axis(0.0f, 1.0f, 0.0f);
    ExpectNear(MathHelper::ProjectVector3(v, axis), glm::vec3(0, 4, 0), 1e-6f);
    ExpectNear(MathHelper::ClipVector3(v, axis), glm::vec3(3, 0, 5), 1e-6f);
    const glm::vec2 p = MathHelper::ProjectVector2(glm::vec2(3.0f, 4.0f), glm::vec2(1.0f, 0.0f));
    const glm::vec2 c = MathHelper::ClipVector2(glm::vec2(3.0f, 4.0f), glm::vec2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(c.x, 0.0f);
    EXPECT_FLOAT_EQ(c.y, 4.0f);
}

TEST(RotateTest, RotateVector3MatchesTheQuaternionRotation)
{
    Orvel::Random::Seed(5);
    for (int trial = 0; trial < 100; ++trial)
    {
        const glm::vec3 v = RandomVector();
        const glm::vec3 axis = glm::normalize(RandomVector() + glm::vec3(0.01f));
        const float angle = Orvel::Random::Range(-2.0f * HALF_TURN, 2.0f * HALF_TURN);
        ExpectNear(MathHelper::RotateVector3(v, axis, angle), glm::angleAxis(angle, axis) * v, 1e-4f,
                   "trial " + std::to_string(trial));
    }
}

TEST(RotateTest, TwoDimensionalRotationsAndExtents)
{
    const glm::vec2 turned = MathHelper::RotateVector2(glm::vec2(1.0f, 0.0f), HALF_TURN / 2.0f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    const glm::vec2 quarter = MathHelper::RotateExtents2(glm::vec2(2.0f, 1.0f), HALF_TURN / 2.0f);
    EXPECT_NEAR(quarter.x, 1.0f, 1e-6f);
    EXPECT_NEAR(quarter.y, 2.0f, 1e-6f);
    // The enclosing box adds up absolute contributions, so the negative angle does not shrink it:
    // 2 * 0.7071 + 1 * 0.7071 = 2.1213 on both axes.
    const glm::vec2 eighth = MathHelper::RotateExtents2(glm::vec2(2.0f, 1.0f), -HALF_TURN / 4.0f);
    EXPECT_NEAR(eighth.x, 3.0f / std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(eighth.y, 3.0f / std::sqrt(2.0f), 1e-5f);
    // Signs in the direction are dropped and it is not normalised: 1 * 1 + 2 * 0.5 + 3 * 0 = 2.
    EXPECT_FLOAT_EQ(MathHelper::ExtentInDirection(glm::vec3(1, 2, 3), glm::vec3(-1.0f, 0.5f, 0.0f)), 2.0f);
    EXPECT_FLOAT_EQ(MathHelper::ExtentInDirection(glm::vec2(1, 2), glm::vec2(-1.0f, -1.0f)), 3.0f);
    EXPECT_FLOAT_EQ(MathHelper::Vector2Cross(glm::vec2(1, 0), glm::vec2(0, 1)), 1.0f);
    EXPECT_EQ(MathHelper::Vector2Perp(glm::vec2(2, 3)), glm::vec2(-3, 2));
}

TEST(PerpendicularTest, UnitAndPerpendicularForEveryDominantAxis)
{
    // The cases cover each axis as the largest component, ties, negative values and a very short
    // vector. Crossing with one fixed axis would fail for inputs parallel to it.
    const glm::vec3 cases[] = {{1, 0, 0},     {0, 1, 0},    {0, 0, 1}, {1, 0, 2}, {3, 1, 2},
                               {0.1f, 5, -2}, {-1, -1, -1}, {2, 2, 0}, {0, 3, 3}, {1e-3f, 0, 0}};
    for (const glm::vec3& a : cases)
    {
        const glm::vec3 p = MathHelper::GeneratePerpVector3(a);
        EXPECT_NEAR(glm::length(p), 1.0f, 1e-5f) << a.x << "," << a.y << "," << a.z;
        EXPECT_NEAR(glm::dot(p, glm::normalize(a)), 0.0f, 1e-5f) << a.x << "," << a.y << "," << a.z;
    }
    // Zero has no direction to be perpendicular to, so it comes back as zero rather than as NaN.
    EXPECT_EQ(MathHelper::GeneratePerpVector3(glm::vec3(0.0f)), glm::vec3(0.0f));
}

TEST(VectorTest, TripleProductIsTheDoubleCross)
{
    Orvel::Random::Seed(9);
    for (int trial = 0; trial < 20; ++trial)
    {
        const glm::vec3 a = RandomVector(), b = RandomVector(), c = RandomVector();
        // The tolerance is looser because the three lengths can multiply to about 650, and float
        // rounding errors grow with them.
        ExpectNear(MathHelper::TripleProduct(a, b, c), glm::cross(a, glm::cross(b, c)), 1e-3f);
    }
}

TEST(VectorTest, UphillPointsUpTheSlope)
{
    const float tilt = glm::radians(30.0f);
    // Ground rising towards +x.
    const glm::vec3 normal(-std::sin(tilt), std::cos(tilt), 0.0f);
    // The normal is about (-0.5, 0.866, 0), so the unit uphill direction is (0.866, 0.5, 0).
    const glm::vec3 uphill = MathHelper::GetUphillVector(normal);
    EXPECT_NEAR(glm::length(uphill), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(uphill, normal), 0.0f, 1e-5f);
    EXPECT_GT(uphill.x, 0.0f);
    EXPECT_GT(uphill.y, 0.0f);
    EXPECT_EQ(MathHelper::GetUphillVector(glm::vec3(0, 1, 0)), glm::vec3(0.0f));
}

TEST(VectorTest, RandomPointsLieOnTheUnitCircle)
{
    Orvel::Random::Seed(1);
    for (int i = 0; i < 20; ++i)
    {
        const glm::vec3 p = MathHelper::RandomOnUnitCircle();
        EXPECT_NEAR(glm::length(p), 1.0f, 1e-5f);
        EXPECT_EQ(p.z, 0.0f);
    }
}

TEST(RotationHelpersTest, AxesCornersAndRelativeRotations)
{
    Orvel::Random::Seed(13);
    for (int trial = 0; trial < 50; ++trial)
    {
        const glm::quat q = RandomRotation();
        glm::vec3 right, up, forward;
        MathHelper::GetAxesFromQuaternion(q, right, up, forward);
        ExpectNear(right, q * glm::vec3(1, 0, 0), 1e-5f);
        ExpectNear(up, q * glm::vec3(0, 1, 0), 1e-5f);
        ExpectNear(forward, q * glm::vec3(0, 0, 1), 1e-5f);

        const glm::quat to = RandomRotation();
        const glm::quat relative = MathHelper::GetRelativeQuaternion(q, to);
        // The relative rotation is applied on the right, in q's own frame; the other order would
        // not give the target rotation in general.
        ExpectNear((q * relative) * glm::vec3(1, 2, 3), to * glm::vec3(1, 2, 3), 1e-4f);

        // A transform combined with its inverse is the identity.
        const glm::vec3 pos = RandomVector();
        glm::vec3 invPos, combinedPos;
        glm::quat invRot, combinedRot;
        MathHelper::InvertTransform(pos, q, invPos, invRot);
        MathHelper::CombineTransforms(pos, q, invPos, invRot, combinedPos, combinedRot);
        ExpectNear(combinedPos, glm::vec3(0.0f), 1e-4f);
        // A quaternion and its negative are the same rotation, so w may come out as 1 or -1.
        EXPECT_NEAR(std::fabs(combinedRot.w), 1.0f, 1e-5f);
        // And placing a point through A then B matches the combined transform.
        const glm::vec3 posB = RandomVector();
        MathHelper::CombineTransforms(pos, q, posB, to, combinedPos, combinedRot);
        ExpectNear(combinedPos + combinedRot * glm::vec3(1, 0, 0), pos + q * (posB + to * glm::vec3(1, 0, 0)),
                   1e-4f);
    }
    // Each result component is the sign of the direction along one box axis. Zero counts as
    // positive, so z gives 1.
    EXPECT_EQ(MathHelper::GetBoxMaxCorner(glm::quat(1, 0, 0, 0), glm::vec3(1, -1, 0)), glm::vec3(1, -1, 1));
    // For the turned box the direction tested below has -0.2 along right, 0.5 along up and 1 along
    // forward, giving (-1, 1, 1).
    const glm::quat turned = glm::angleAxis(HALF_TURN / 2.0f, glm::vec3(0, 1, 0));
    // Turned to face +x: its forward axis points along +x and its right axis along -z.
    EXPECT_EQ(MathHelper::GetBoxMaxCorner(turned, glm::vec3(1.0f, 0.5f, 0.2f)), glm::vec3(-1, 1, 1));
}

TEST(LookRotationTest, ForwardAlongTheDirectionUpTowardsUp)
{
    Orvel::Random::Seed(17);
    for (int trial = 0; trial < 50; ++trial)
    {
        const glm::vec3 forward = RandomVector();
        const glm::vec3 up = RandomVector();
        glm::quat q;
        ASSERT_TRUE(MathHelper::LookRotation(forward, up, q));
        ExpectNear(q * glm::vec3(0, 0, 1), glm::normalize(forward), 1e-4f);
        const glm::vec3 newUp = q * glm::vec3(0, 1, 0);
        // The new up lies in the plane of forward and up, on up's side.
        EXPECT_NEAR(glm::dot(newUp, glm::cross(forward, up)), 0.0f, 1e-3f);
        // The dot product nears zero when up is almost parallel to forward, so rounding may push
        // it slightly negative.
        EXPECT_GE(glm::dot(newUp, up), -1e-4f);
    }
    glm::quat q(0.5f, 0.5f, 0.5f, 0.5f);
    // A refused call must leave the output as it was, so a caller can keep its last rotation.
    EXPECT_FALSE(MathHelper::LookRotation(glm::vec3(0.0f), glm::vec3(0, 1, 0), q));
    EXPECT_EQ(q, glm::quat(0.5f, 0.5f, 0.5f, 0.5f));
    // An up along forward still turns forward onto the direction.
    ASSERT_TRUE(MathHelper::LookRotation(glm::vec3(0, 2, 0), glm::vec3(0, 1, 0), q));
    ExpectNear(q * glm::vec3(0, 0, 1), glm::vec3(0, 1, 0), 1e-5f);
}
} // namespace
