/*
 * Checks Rotation3d, a rotation that offers its right, up and forward axes beside its quaternion,
 * and SimpleTransform, which adds a position. Fixed cases use numbers that can be read off
 * directly, while random trials compare the results with glm's own quaternion and matrix maths.
 * The rule tested throughout is that axes and quaternion stay in step: writing either one must
 * bring the other along and leave the axes at unit length and at right angles.
 */
#include "core/math/Rotation3d.h"
#include "core/math/SimpleTransform.h"
#include "engine/core/Random.h"
#include "tests/support/LogCapture.h"

#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <numbers>

namespace
{
using KorvaEngine::Rotation3d;

// Half a turn in radians, so random angles from minus to plus this value cover every turn about an
// axis.
constexpr float HALF_TURN = std::numbers::pi_v<float>;

void ExpectSameVector(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

glm::vec3 RandomVector()
{
    return {Orvel::Random::Range(-5.0f, 5.0f), Orvel::Random::Range(-5.0f, 5.0f),
            Orvel::Random::Range(-5.0f, 5.0f)};
}

glm::quat RandomRotation()
{
    // The small offset keeps a random vector of exactly zero from being normalised, which would
    // divide by zero.
    return glm::angleAxis(Orvel::Random::Range(-HALF_TURN, HALF_TURN),
                          glm::normalize(RandomVector() + glm::vec3(0.01f)));
}

void ExpectOrthonormal(const Rotation3d& r)
{
    EXPECT_NEAR(glm::length(r._pRight()), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(r._pUp()), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(r._pRight(), r._pUp()), 0.0f, 1e-5f);
    // Right cross up must give forward, not its opposite; lengths and right angles alone would
    // also pass for a mirrored set of axes.
    ExpectSameVector(glm::cross(r._pRight(), r._pUp()), r._pForward());
    // The axes belong to the stored quaternion.
    ExpectSameVector(r._pQuaternion() * glm::vec3(0, 0, 1), r._pForward());
}

TEST(Rotation3dTest, IdentityAxesAndIndexers)
{
    const Rotation3d r(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(r._pRight(), glm::vec3(1, 0, 0));
    EXPECT_EQ(r._pUp(), glm::vec3(0, 1, 0));
    EXPECT_EQ(r._pForward(), glm::vec3(0, 0, 1));
    EXPECT_EQ(r[0], glm::vec3(1, 0, 0));
    EXPECT_EQ(r[2], glm::vec3(0, 0, 1));
    // An index outside 0 to 2 gives a zero vector, not an error.
    EXPECT_EQ(r[3], glm::vec3(0.0f));
    EXPECT_EQ(r[-1], glm::vec3(0.0f));
    EXPECT_EQ(r(1, 1), 1.0f);
    EXPECT_EQ(r(0, 1), 0.0f);
    // With two indices, either one out of range gives 0.
    EXPECT_EQ(r(0, 3), 0.0f);
    EXPECT_EQ(r(5, 0), 0.0f);
    EXPECT_EQ(r.ToString(), "[(1.00, 0.00, 0.00),(0.00, 1.00, 0.00),(0.00, 0.00, 1.00)]");
}

TEST(Rotation3dTest, DefaultMadeIsAllZerosUntilSet)
{
    Rotation3d r;
    // A default-made rotation is not the identity. Its quaternion and axes are zero, so it turns
    // every vector into zero until it is set.
    EXPECT_EQ(r._pQuaternion(), glm::quat(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(r._pForward(), glm::vec3(0.0f));
    EXPECT_EQ(r.RotateVector(glm::vec3(1, 2, 3)), glm::vec3(0.0f));
    r.SetIdentity();
    EXPECT_EQ(r.RotateVector(glm::vec3(1, 2, 3)), glm::vec3(1, 2, 3));
}

TEST(Rotation3dTest, AxesAreTheColumnsAndRotationsMatchTheQuaternion)
{
    // A fixed seed makes all the trials repeat exactly, so a failure can be reproduced.
    Orvel::Random::Seed(21);
    for (int trial = 0; trial < 100; ++trial)
    {
        const glm::quat q = RandomRotation();
        Rotation3d r;
        r._pQuaternion(q);
        const glm::mat3 m = glm::mat3_cast(q);
        ExpectSameVector(r._pRight(), m[0]);
        ExpectSameVector(r._pUp(), m[1]);
        ExpectSameVector(r._pForward(), m[2]);
        // glm indexes a matrix by column first, so taking element 0 of each column gives the first
        // row, which is the transposed right axis.
        ExpectSameVector(r._pTransposedRight(), glm::vec3(m[0][0], m[1][0], m[2][0]));
        ExpectSameVector(r._pTransposedForward(), glm::vec3(m[0][2], m[1][2], m[2][2]));
        const glm::vec3 v = RandomVector();
        // Looser than the default tolerance, because components of up to 5 carry larger rounding
        // errors than unit axes do.
        ExpectSameVector(r.RotateVector(v), q * v, 1e-4f);
        ExpectSameVector(r.InverseRotateVector(v), glm::inverse(q) * v, 1e-4f);
        ExpectSameVector(r.InverseRotateVector(r.RotateVector(v)), v, 1e-4f);
    }
}

TEST(Rotation3dTest, SettingAnAxisKeepsTheRotationOrthonormal)
{
    Orvel::Random::Seed(23);
    for (int trial = 0; trial < 50; ++trial)
    {
        Rotation3d r(RandomRotation());
        const glm::vec3 direction = glm::normalize(RandomVector());
        const glm::vec3 oldUp = r._pUp();
        r._pForward(direction);
        ExpectSameVector(r._pForward(), direction);
        ExpectOrthonormal(r);
        // The up axis stays in the plane of the new forward and the old up.
        EXPECT_NEAR(glm::dot(r._pUp(), glm::cross(direction, oldUp)), 0.0f, 1e-4f);

        // Given at length 2 and read back at length 1: the setter normalises its argument.
        r._pUp(direction * 2.0f);
        ExpectSameVector(r._pUp(), direction);
        ExpectOrthonormal(r);

        const glm::vec3 other = glm::normalize(RandomVector());
        // A right axis along the current up cannot keep that up; pick one across it.
        const glm::vec3 right = glm::normalize(glm::cross(r._pUp(), other));
        r._pRight(right);
        ExpectSameVector(r._pRight(), right, 1e-4f);
        ExpectOrthonormal(r);
    }
}

TEST(Rotation3dTest, UnusableAxesAreRefused)
{
    KfTest::LogCapture log;
    Rotation3d r(glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
    const glm::quat before = r._pQuaternion();
    // A zero vector has no direction to turn towards.
    r._pForward(glm::vec3(0.0f));
    // A right or up along the axis that must be kept leaves no plane to turn in.
    r._pRight(r._pUp());
    r._pUp(r._pRight());
    // Compared exactly: a refused setter must leave the quaternion untouched, not just close to
    // what it was.
    EXPECT_EQ(r._pQuaternion(), before);
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 3) << log.Dump();
    EXPECT_TRUE(log.Contains("[Rotation3d] _pForward"));
}

TEST(SimpleTransformTest, MapsPointsAndDirectionsWithoutRotation)
{
    // With the identity rotation only the position matters: the point (1, 0, 0) moves to (2, 2,
    // 3), while a direction ignores the position and stays as it is.
    const SimpleTransform t(glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    ExpectSameVector(t.TransformPoint(glm::vec3(1, 0, 0)), glm::vec3(2, 2, 3));
    ExpectSameVector(t.TransformDirection(glm::vec3(1, 0, 0)), glm::vec3(1, 0, 0));
    ExpectSameVector(t.InverseTransformPoint(glm::vec3(2, 2, 3)), glm::vec3(1, 0, 0));
    EXPECT_EQ(t[1], glm::vec3(0, 1, 0));
    EXPECT_EQ(t(2, 2), 1.0f);
    // The three axes come first and the position last, each number with two decimals.
    EXPECT_EQ(t.ToString(), "[(1.00, 0.00, 0.00),(0.00, 1.00, 0.00),(0.00, 0.00, 1.00),(1.00, 2.00, 3.00)]");
}

TEST(SimpleTransformTest, RotatedTransformsRoundTrip)
{
    Orvel::Random::Seed(29);
    for (int trial = 0; trial < 50; ++trial)
    {
        const glm::vec3 position = RandomVector();
        const glm::quat rotation = RandomRotation();
        SimpleTransform t(position, rotation);
        const glm::vec3 p = RandomVector();
        // The point is rotated first and shifted afterwards; the other order would turn the
        // position as well.
        ExpectSameVector(t.TransformPoint(p), position + rotation * p, 1e-4f);
        // The inverse has to undo the steps in reverse: subtract the position, then rotate back.
        ExpectSameVector(t.InverseTransformPoint(t.TransformPoint(p)), p, 1e-4f);
        ExpectSameVector(t.InverseTransformDirection(t.TransformDirection(p)), p, 1e-4f);
        // Writing the rotation brings the axes along.
        t.rotation(glm::quat(1, 0, 0, 0));
        ExpectSameVector(t.forward(), glm::vec3(0, 0, 1));
        // The rotation is already the identity here, so the next check shows that SetIdentity
        // clears the position too.
        t.SetIdentity();
        ExpectSameVector(t.TransformPoint(p), p);
    }
}
} // namespace
