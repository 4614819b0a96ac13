/*
 * Checks a 2D frame made of a position, an angle in radians and a mirror flag: how it maps points
 * and directions, what its axes read and how it resets. Points are turned and then shifted by the
 * position, while directions only turn, so the two are tested separately along with their
 * inverses. Comparisons allow a small tolerance because the axes come from sine and cosine.
 */
#include "core/math/Transform2d.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
constexpr float PI = std::numbers::pi_v<float>;

void ExpectNear(const glm::vec2& actual, const glm::vec2& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(Transform2dTest, QuarterTurnMapsXOntoY)
{
    const Transform2d t(glm::vec2(3.0f, -1.0f), PI / 2.0f);
    // The quarter turn takes (1, 0) to (0, 1), and adding the position (3, -1) gives (3, 0).
    ExpectNear(t.TransformPoint(glm::vec2(1.0f, 0.0f)), glm::vec2(3.0f, 0.0f));
    ExpectNear(t.TransformDirection(glm::vec2(0.0f, 1.0f)), glm::vec2(-1.0f, 0.0f));
    ExpectNear(t.InverseTransformPoint(glm::vec2(3.0f, 0.0f)), glm::vec2(1.0f, 0.0f));
    ExpectNear(t.InverseTransformDirection(glm::vec2(-1.0f, 0.0f)), glm::vec2(0.0f, 1.0f));
    EXPECT_TRUE(t.IsRotated());
}

TEST(Transform2dTest, MirroredFrameAxes)
{
    const float angle = 0.4f;
    Transform2d t(glm::vec2(0.0f), angle);
    // The flag negates the x of both rotated axes: (c, s) becomes (-c, s) and (-s, c) becomes (s,
    // c). Right() is then the opposite of t[0], while Left() equals it.
    t.IsRightHanded(true);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    ExpectNear(t[0], glm::vec2(-c, s));
    ExpectNear(t[1], glm::vec2(s, c));
    ExpectNear(t.Right(), glm::vec2(c, -s));
    ExpectNear(t.Left(), glm::vec2(-c, s));
    ExpectNear(t.Up(), glm::vec2(s, c));
    EXPECT_FLOAT_EQ(t(1, 1), c);
    EXPECT_EQ(t(1, 2), 0.0f);
    EXPECT_EQ(t[2], glm::vec2(0.0f));
    // Mirrored even without rotation: the plain shortcut must not apply.
    Transform2d flat(glm::vec2(1.0f, 1.0f), 0.0f);
    flat._setIsRightHanded(true);
    // The mirror acts before the position is added: (2, 3) becomes (-2, 3), then (-1, 4).
    ExpectNear(flat.TransformPoint(glm::vec2(2.0f, 3.0f)), glm::vec2(-1.0f, 4.0f));
}

TEST(Transform2dTest, EveryFrameRoundTrips)
{
    Orvel::Random::Seed(31);
    for (int trial = 0; trial < 100; ++trial)
    {
        // Every fifth trial has no rotation and every even one is mirrored, so trial 0 is
        // unrotated and mirrored while trial 5 is unrotated and plain.
        Transform2d t(glm::vec2(Orvel::Random::Range(-9.0f, 9.0f), Orvel::Random::Range(-9.0f, 9.0f)),
                      trial % 5 == 0 ? 0.0f : Orvel::Random::Range(-PI, PI));
        t.IsRightHanded(trial % 2 == 0);
        const glm::vec2 p(Orvel::Random::Range(-5.0f, 5.0f), Orvel::Random::Range(-5.0f, 5.0f));
        ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p, 1e-4f);
        ExpectNear(t.InverseTransformDirection(t.TransformDirection(p)), p, 1e-4f);
        // The transposed axes are the rows of the axis matrix.
        EXPECT_FLOAT_EQ(t._transposedXaxis().y, t[1].x);
        EXPECT_FLOAT_EQ(t._transposedYaxis().x, t[0].y);
    }
}

TEST(Transform2dTest, IsRotatedOnlyClears)
{
    Transform2d t(glm::vec2(0.0f), 0.0f);
    // Passing true cannot invent an angle, so the rotation stays 0 here and stays 1 below; only
    // false resets it.
    t.IsRotated(true);
    EXPECT_EQ(t.Rotation(), 0.0f);
    EXPECT_FALSE(t.IsRotated());
    t.Rotation(1.0f);
    t.IsRotated(true);
    EXPECT_EQ(t.Rotation(), 1.0f);
    t.IsRotated(false);
    EXPECT_EQ(t.Rotation(), 0.0f);
    ExpectNear(t[0], glm::vec2(1.0f, 0.0f));
}

TEST(Transform2dTest, IdentityAndSetIdentity)
{
    const Transform2d identity = Transform2d::Identity();
    ExpectNear(identity[0], glm::vec2(1.0f, 0.0f));
    ExpectNear(identity[1], glm::vec2(0.0f, 1.0f));
    EXPECT_FALSE(identity.IsRightHanded());
    EXPECT_EQ(identity.ToString(), "[(0.00, 0.00),0.00]");

    Transform2d t(glm::vec2(4.0f, 5.0f), 2.0f);
    t.SetIdentity();
    ExpectNear(t.TransformPoint(glm::vec2(1.0f, 2.0f)), glm::vec2(1.0f, 2.0f));
    ExpectNear(t[0], glm::vec2(1.0f, 0.0f));
}
} // namespace
