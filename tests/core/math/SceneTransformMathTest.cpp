// Math helpers, records and the rotation wrapper working on the engine's scene transforms.
#include "core/math/Bounds.h"
#include "core/math/MathHelper.h"
#include "core/math/OrvelTransformRotationWrapper.h"
#include "core/math/Plane.h"
#include "core/math/Rotation3d.h"
#include "core/math/SimpleTransform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace
{
using KorvaEngine::Bounds;
using KorvaEngine::MathHelper;
using KorvaEngine::Plane;

// Compares one component at a time without stopping the test, so a failure names the component
// that is off. The default tolerance of 1e-4 leaves room for float error from the turns.
void ExpectNearPoint(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SceneTransformMathTest : public KfTest::EngineFixture
{
protected:
    /// A child at (1, 0, 0) of a parent at (10, 0, 0) turned a quarter about y, with the given scale.
    Orvel::Transform& MakeChild(const glm::vec3& scale = glm::vec3(1.0f))
    {
        // The parent's turn carries local x to world -z and local z to world +x, so the child ends
        // up at (10, 0, -1) facing +x. World and local values differ, which exposes a result built
        // from the local ones.
        Orvel::GameObject* parent = scene().CreateObject("Parent");
        parent->transform().SetPosition(glm::vec3(10.0f, 0.0f, 0.0f));
        parent->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        Orvel::GameObject* child = scene().CreateObject("Child", &parent->transform());
        child->transform().SetLocalPosition(glm::vec3(1.0f, 0.0f, 0.0f));
        // The scale sits on the child, below the parent's rotation, so no shear arises: sizes are
        // scaled first and turned afterwards.
        child->transform().SetLocalScale(scale);
        return child->transform();
    }
};

TEST_F(SceneTransformMathTest, RecordsTakeTheWorldPlacement)
{
    Orvel::Transform& child = MakeChild();
    const KorvaEngine::Rotation3d rotation(child);
    ExpectNearPoint(rotation._pForward(), glm::vec3(1, 0, 0));
    const SimpleTransform simple = child; // the implicit conversion
    ExpectNearPoint(simple.position(), glm::vec3(10.0f, 0.0f, -1.0f));
    // Both sides map (0, 0, 2) to (12, 0, -1), two units along the child's forward.
    ExpectNearPoint(simple.TransformPoint(glm::vec3(0, 0, 2)), child.TransformPoint(glm::vec3(0, 0, 2)));
}

TEST_F(SceneTransformMathTest, ExtentsAndBoundsThroughRotationAndScale)
{
    Orvel::Transform& child = MakeChild(glm::vec3(2.0f, 1.0f, 3.0f));
    // Scaled by (2, 1, 3) these become (2, 2, 1.5) before the turn.
    const glm::vec3 extents(1.0f, 2.0f, 0.5f);
    // A quarter turn about y swaps the x and z extents after scaling.
    ExpectNearPoint(MathHelper::TransformExtents(child, extents), glm::vec3(1.5f, 2.0f, 2.0f));
    // The centre is scaled to (0, 0, 3), turned to (3, 0, 0) and moved to (13, 0, -1). The extents
    // take the scale and the turn but not the position.
    const Bounds world = MathHelper::TransformBounds(child, Bounds{glm::vec3(0, 0, 1), extents});
    ExpectNearPoint(world.center, child.TransformPoint(glm::vec3(0, 0, 1)));
    ExpectNearPoint(world.extents, glm::vec3(1.5f, 2.0f, 2.0f));
    const Bounds local = MathHelper::InverseTransformBounds(child, world);
    ExpectNearPoint(local.center, glm::vec3(0, 0, 1));

    // For a pure rotation the inverse undoes the forward carry.
    const SimpleTransform rotated(glm::vec3(1, 2, 3),
                                  glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    // This turn sends x to y and y to -x. Extents are half sizes and stay positive, so x and y
    // just trade places, and the position (1, 2, 3) plays no part.
    const glm::vec3 turned = MathHelper::TransformExtents(rotated, extents);
    ExpectNearPoint(turned, glm::vec3(2.0f, 1.0f, 0.5f));
    ExpectNearPoint(MathHelper::InverseTransformExtents(rotated, turned), extents);
    // The centre does take the position: (1, 0, 0) turns to (0, 1, 0) and then moves to (1, 3, 3).
    const Bounds box = MathHelper::TransformBounds(rotated, Bounds{glm::vec3(1, 0, 0), extents});
    ExpectNearPoint(box.center, glm::vec3(1, 3, 3));
    ExpectNearPoint(MathHelper::InverseTransformBounds(rotated, box).center, glm::vec3(1, 0, 0));

    // A 45 degree turn grows the enclosing box.
    const glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 0, 1));
    const float r = std::sqrt(0.5f);
    // A resulting extent adds up the absolute contributions of the local axes, which gives r + r,
    // about 1.414, on x and y. Adding signed values would give r - r = 0 on x.
    ExpectNearPoint(MathHelper::TransformExtents(m, glm::vec3(1, 1, 1)), glm::vec3(2 * r, 2 * r, 1));
    // The inverse turn takes x to (r, -r, 0); the minus sign drops out because extents are sizes.
    ExpectNearPoint(MathHelper::InverseTransformExtents(m, glm::vec3(1, 0, 0)), glm::vec3(r, r, 0));
    // Multiplying from the left applies the translation after the turn, so a box centred at the
    // origin lands at (5, 0, 0) whatever the angle.
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0)) * m;
    ExpectNearPoint(MathHelper::TransformBounds(moved, Bounds{glm::vec3(0.0f), glm::vec3(1.0f)}).center,
                    glm::vec3(5, 0, 0));
    ExpectNearPoint(
        MathHelper::InverseTransformBounds(moved, Bounds{glm::vec3(5, 0, 0), glm::vec3(1.0f)}).center,
        glm::vec3(0.0f));
}

TEST_F(SceneTransformMathTest, PlanesIntoWorldAndBackAndWithoutAnObject)
{
    Orvel::Transform& child = MakeChild();
    // The local ground plane y = 0.5.
    const Plane local(glm::vec3(0, 1, 0), glm::vec3(0, 0.5f, 0));
    // The child sits at height 0 and the turn is about y, so the plane stays at world y = 0.5.
    const Plane world = MathHelper::TransformPlane(&child, local);
    ExpectNearPoint(world.normal(), glm::vec3(0, 1, 0));
    EXPECT_NEAR(world.GetDistanceToPoint(glm::vec3(10.0f, 0.5f, -1.0f)), 0.0f, 1e-5f);
    // A plane facing the child's local x faces world -z.
    const Plane side = MathHelper::TransformPlane(&child, Plane(glm::vec3(1, 0, 0), glm::vec3(2, 0, 0)));
    ExpectNearPoint(side.normal(), glm::vec3(0, 0, -1));
    // Moving along local y or z stays on this plane, so (2, 7, 3) must lie on it. That point is
    // (13, 7, -3) in the world, where the plane is z = -3.
    EXPECT_NEAR(side.GetDistanceToPoint(child.TransformPoint(glm::vec3(2, 7, 3))), 0.0f, 1e-4f);
    const Plane back = MathHelper::InverseTransformPlane(&child, side);
    ExpectNearPoint(back.normal(), glm::vec3(1, 0, 0));
    // The stored distance is minus the dot product of the normal and a point on the plane, here
    // -(1 * 2).
    EXPECT_NEAR(back.distance(), -2.0f, 1e-4f);

    // Without a transform the plane comes back as it went in, so the comparison is exact and needs
    // no tolerance.
    const Plane unchanged = MathHelper::TransformPlane(nullptr, side);
    EXPECT_EQ(unchanged.normal(), side.normal());
    EXPECT_EQ(unchanged.distance(), side.distance());
    EXPECT_EQ(MathHelper::InverseTransformPlane(nullptr, side).distance(), side.distance());
}

TEST_F(SceneTransformMathTest, RotationWrapperReadsAndTurnsTheObject)
{
    Orvel::Transform& child = MakeChild();
    KorvaEngine::OrvelTransformRotationWrapper wrapper(child);
    // Getter and setter share a name: a call without an argument reads the axis, a call with one
    // turns the object.
    KorvaEngine::IRotation3D& rotation = wrapper;
    ExpectNearPoint(rotation._pForward(), glm::vec3(1, 0, 0));
    ExpectNearPoint(rotation._pRight(), glm::vec3(0, 0, -1));
    ExpectNearPoint(rotation._pUp(), glm::vec3(0, 1, 0));

    // Each setter turns the object onto the new axis and keeps the named other axis.
    rotation._pForward(glm::vec3(0, 0, -3));
    // The length 3 of the given axis drops out. Up is the kept axis, and right follows as up cross
    // forward.
    ExpectNearPoint(child.Forward(), glm::vec3(0, 0, -1));
    ExpectNearPoint(child.Up(), glm::vec3(0, 1, 0));
    ExpectNearPoint(child.Right(), glm::vec3(-1, 0, 0));

    // Setting up keeps right, not forward. Forward then follows as right cross up: (-1, 0, 0) x
    // (0, 0, 1) = (0, 1, 0).
    rotation._pUp(glm::vec3(0, 0, 1));
    ExpectNearPoint(child.Up(), glm::vec3(0, 0, 1));
    ExpectNearPoint(child.Right(), glm::vec3(-1, 0, 0));
    ExpectNearPoint(child.Forward(), glm::vec3(0, 1, 0));

    // Setting right keeps up at +z. The three setters build on one another's result, so reordering
    // them changes the expected axes.
    rotation._pRight(glm::vec3(0, 1, 0));
    ExpectNearPoint(child.Right(), glm::vec3(0, 1, 0));
    ExpectNearPoint(child.Up(), glm::vec3(0, 0, 1));
    ExpectNearPoint(child.Forward(), glm::vec3(1, 0, 0));

    const glm::quat q = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3)));
    rotation._pQuaternion(q);
    // q and -q are the same rotation, hence the absolute value. The parent is turned, so a match
    // here also shows that the setter writes the world rotation and not the local one.
    EXPECT_NEAR(std::fabs(glm::dot(child.Rotation(), q)), 1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(glm::dot(rotation._pQuaternion(), q)), 1.0f, 1e-5f);
}

TEST_F(SceneTransformMathTest, RotationWrapperOutlivingItsObject)
{
    Orvel::GameObject* object = scene().CreateObject("Short-lived");
    KorvaEngine::OrvelTransformRotationWrapper wrapper(object->transform());
    scene().DestroyImmediate(object);
    // The capture starts after the destruction, so the count covers the two reads and two writes
    // below. The reads fall back to the identity rotation, whose forward is (0, 0, 1).
    KfTest::LogCapture log;
    EXPECT_EQ(wrapper._pQuaternion(), glm::quat(1, 0, 0, 0));
    ExpectNearPoint(wrapper._pForward(), glm::vec3(0, 0, 1));
    wrapper._pForward(glm::vec3(1, 0, 0));
    wrapper._pQuaternion(glm::quat(1, 0, 0, 0));
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 2) << log.Dump();
}

TEST_F(SceneTransformMathTest, RotationWrapperRefusesAZeroAxis)
{
    Orvel::GameObject* object = scene().CreateObject("Turned");
    // Starting from a turned object makes a reset to identity visible: its dot product with q
    // would be cos(0.25), about 0.969.
    const glm::quat q = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    object->transform().SetRotation(q);
    KorvaEngine::OrvelTransformRotationWrapper wrapper(object->transform());
    KfTest::LogCapture log;
    // A zero vector has no direction to turn to, so the setter leaves the rotation as it was and
    // logs a message with its own name.
    wrapper._pForward(glm::vec3(0.0f));
    EXPECT_NEAR(std::fabs(glm::dot(object->transform().Rotation(), q)), 1.0f, 1e-6f);
    EXPECT_TRUE(log.Contains("[OrvelTransformRotationWrapper] _pForward")) << log.Dump();
}
} // namespace
