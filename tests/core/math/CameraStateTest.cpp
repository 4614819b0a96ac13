/*
 * Covers camera states, timed blends between them, and rays from view points onto a plane.
 * PlainCamera is a set of plain values behind the ICamera interface that logs each setter call,
 * and MakeState builds the states to blend. A CameraBlend writes its start state when it is
 * constructed; each Update then moves its clock, writes the eased state to the camera and runs the
 * completion once the duration is reached. The camera's 90 degree view and 200 by 100 pixels keep
 * the expected hit points simple enough to work out by hand.
 */
#include "core/math/CameraState.h"
#include "core/math/CameraBlend.h"
#include "core/math/CameraUtils.h"
#include "core/math/ICamera.h"
#include "core/math/Plane.h"
#include "tests/support/LogCapture.h"

#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using KorvaEngine::CameraBlend;
using KorvaEngine::CameraState;
using KorvaEngine::CameraUtils;
using KorvaEngine::Easing;
using KorvaEngine::Plane;

// Each axis is checked on its own and without stopping the test, so a failure shows which
// components are off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A camera of plain values that records the order of writes.
class PlainCamera : public KorvaEngine::ICamera
{
public:
    glm::vec3 Position() const override { return position; }
    // The comma runs two steps in order: store the value, then log the name. Tests that assign the
    // public fields directly leave no entry in writes.
    void SetPosition(const glm::vec3& value) override { position = value, writes.push_back("position"); }
    glm::quat Rotation() const override { return rotation; }
    void SetRotation(const glm::quat& value) override { rotation = value, writes.push_back("rotation"); }
    float NearClip() const override { return nearClip; }
    void SetNearClip(float value) override { nearClip = value, writes.push_back("near"); }
    float FarClip() const override { return farClip; }
    void SetFarClip(float value) override { farClip = value, writes.push_back("far"); }
    float FieldOfView() const override { return fieldOfView; }
    void SetFieldOfView(float value) override { fieldOfView = value, writes.push_back("fov"); }
    int PixelWidth() const override { return width; }
    int PixelHeight() const override { return height; }

    glm::vec3 position{0.0f};
    // This constructor takes w first, so the value is the identity rotation.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float nearClip = 0.5f;
    float farClip = 100.0f;
    float fieldOfView = 90.0f;
    // Twice as wide as high. With a 90 degree vertical view, one unit ahead the view reaches 1
    // unit up and 2 units sideways.
    int width = 200;
    int height = 100;
    std::vector<std::string> writes;
};

// The rotation is a turn about +y only, which lets Yaw read the angle back. The _p names are
// setters when given an argument and getters when given none.
CameraState MakeState(const glm::vec3& position, float yawDegrees, float nearClip, float farClip, float fov)
{
    CameraState state;
    state._pPosition(position);
    state._pRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    state._pNearClip(nearClip);
    state._pFarClip(farClip);
    state._pFieldOfView(fov);
    return state;
}

// Heading of the rotated +z axis in degrees, from -180 to 180: +z gives 0 and +x gives 90. It
// tells nothing useful for a camera looking straight up or down, where x and z are both near zero.
float Yaw(const glm::quat& q)
{
    const glm::vec3 forward = q * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

TEST(CameraStateTest, CopiesFromAndToACameraInOrder)
{
    PlainCamera camera;
    camera.position = glm::vec3(1, 2, 3);
    camera.fieldOfView = 40.0f;
    const CameraState state = camera; // the implicit conversion
    EXPECT_EQ(state._pPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(state._pNearClip(), 0.5f);
    EXPECT_EQ(state._pFieldOfView(), 40.0f);

    PlainCamera other;
    state.CopyTo(other);
    // Comparing the whole list fixes the order and also that each value is written exactly once.
    EXPECT_EQ(other.writes, (std::vector<std::string>{"position", "rotation", "near", "far", "fov"}));
    EXPECT_EQ(other.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(other.farClip, 100.0f);
}

TEST(CameraStateTest, LerpBlendsEveryValueAndClampsT)
{
    const CameraState start = MakeState(glm::vec3(0.0f), 0.0f, 0.1f, 100.0f, 60.0f);
    const CameraState end = MakeState(glm::vec3(10.0f, 0.0f, 0.0f), 90.0f, 0.3f, 200.0f, 40.0f);
    CameraState blend;
    blend.Lerp(start, end, 0.5f);
    ExpectNear(blend._pPosition(), glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_NEAR(Yaw(blend._pRotation()), 45.0f, 1e-3f);
    EXPECT_NEAR(blend._pNearClip(), 0.2f, 1e-6f);
    EXPECT_NEAR(blend._pFarClip(), 150.0f, 1e-4f);
    EXPECT_NEAR(blend._pFieldOfView(), 50.0f, 1e-4f);

    // t is held within 0 to 1, so 3 gives the end state and -1 the start state.
    blend.Lerp(start, end, 3.0f);
    ExpectNear(blend._pPosition(), glm::vec3(10.0f, 0.0f, 0.0f));
    blend.Lerp(start, end, -1.0f);
    ExpectNear(blend._pPosition(), glm::vec3(0.0f));
    // NaN compares false with every bound, so a clamp has to handle it on purpose; here it counts
    // as 0 and gives the start.
    blend.Lerp(start, end, std::nanf(""));
    ExpectNear(blend._pPosition(), glm::vec3(0.0f));

    // Blending a state with itself as the start works on the values it had.
    CameraState moving = start;
    moving.Lerp(moving, end, 0.5f);
    ExpectNear(moving._pPosition(), glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_NEAR(moving._pFieldOfView(), 50.0f, 1e-4f);
}

TEST(CameraStateTest, RotationsBlendTheShortWay)
{
    const CameraState start = MakeState(glm::vec3(0.0f), 170.0f, 0.1f, 100.0f, 60.0f);
    CameraState end = MakeState(glm::vec3(0.0f), -170.0f, 0.1f, 100.0f, 60.0f);
    CameraState blend;
    // From 170 to -170 degrees is 20 degrees through 180, but 340 degrees through 0. The short way
    // has its middle at 180, the long way at 0.
    blend.Lerp(start, end, 0.5f);
    // 180 and -180 are the same heading and rounding decides the sign, so the absolute value is
    // compared.
    EXPECT_NEAR(std::fabs(Yaw(blend._pRotation())), 180.0f, 1e-2f);
}

TEST(CameraBlendTest, MovesTheCameraAlongTheCurveAndCompletesAtTheEnd)
{
    PlainCamera camera;
    const CameraState start = MakeState(glm::vec3(0.0f), 0.0f, 0.1f, 100.0f, 60.0f);
    const CameraState target = MakeState(glm::vec3(8.0f, 0.0f, 0.0f), 0.0f, 0.1f, 100.0f, 20.0f);
    int completions = 0;
    CameraBlend blend(&camera, start, target, 2.0f, Easing::EaseType::EaseIn, [&] { ++completions; });
    // The start is written at once.
    EXPECT_EQ(camera.fieldOfView, 60.0f);

    blend.Update(1.0f);
    // EaseIn at half time: a quarter of the way.
    ExpectNear(camera.position, glm::vec3(2.0f, 0.0f, 0.0f));
    // A quarter of the way from 60 to 20 is 60 - 10 = 50.
    EXPECT_NEAR(camera.fieldOfView, 50.0f, 1e-4f);
    EXPECT_EQ(completions, 0);

    // The clock would reach 6 s but stops at the duration of 2 s, so the eased share does not run
    // past the end.
    blend.Update(5.0f);
    EXPECT_EQ(blend._pClock(), 2.0f);
    ExpectNear(camera.position, glm::vec3(8.0f, 0.0f, 0.0f));
    EXPECT_EQ(completions, 1);

    // Past the end the camera is held on the target and the completion runs again each time.
    camera.position = glm::vec3(-1.0f);
    blend.Update(0.1f);
    blend.Update(0.1f);
    ExpectNear(camera.position, glm::vec3(8.0f, 0.0f, 0.0f));
    EXPECT_EQ(completions, 3);
}

TEST(CameraBlendTest, FollowsAMovingTargetCamera)
{
    PlainCamera camera;
    PlainCamera goal;
    goal.position = glm::vec3(0.0f, 0.0f, 10.0f);
    CameraBlend blend(&camera, CameraState(camera), CameraState(goal), 1.0f, Easing::EaseType::Linear);
    // This overload takes the target from the goal camera as it is now: half of the way from 0 to
    // 10 is 5.
    blend.Update(&goal, 0.5f);
    ExpectNear(camera.position, glm::vec3(0.0f, 0.0f, 5.0f));
    goal.position = glm::vec3(0.0f, 0.0f, 20.0f);
    // The clock reaches the full 1 s, so the result is the goal's new position, 20, and its
    // earlier place leaves no trace.
    blend.Update(&goal, 0.5f);
    ExpectNear(camera.position, glm::vec3(0.0f, 0.0f, 20.0f));
    // A null goal keeps the last known target, and the finished blend goes on holding the camera
    // there.
    blend.Update(nullptr, 0.1f);
    ExpectNear(camera.position, glm::vec3(0.0f, 0.0f, 20.0f));
}

// The completion destroys the very blend whose Update is calling it, so Update must not touch its
// members once the completion has run.
TEST(CameraBlendTest, CompletionMayEndTheBlend)
{
    PlainCamera camera;
    std::unique_ptr<CameraBlend> blend;
    bool ended = false;
    blend = std::make_unique<CameraBlend>(&camera, CameraState(camera), CameraState(camera), 0.5f,
                                          Easing::EaseType::Linear,
                                          [&]
                                          {
                                              // Set before the reset, since destroying the blend
                                              // may also destroy this lambda and the references it
                                              // captured.
                                              ended = true;
                                              blend.reset();
                                          });
    blend->Update(1.0f);
    EXPECT_TRUE(ended);
    EXPECT_EQ(blend, nullptr);
}

TEST(CameraBlendTest, NoDurationJumpsToTheTargetAndNoCameraMovesNothing)
{
    PlainCamera camera;
    const CameraState target = MakeState(glm::vec3(3.0f, 0.0f, 0.0f), 0.0f, 0.1f, 100.0f, 30.0f);
    int completions = 0;
    CameraBlend instant(&camera, CameraState(camera), target, 0.0f, Easing::EaseType::EaseInOutExpo,
                        [&] { ++completions; });
    // A duration of 0 leaves no share of time to divide out. The first Update goes straight to the
    // target and completes, whatever the curve.
    instant.Update(0.016f);
    ExpectNear(camera.position, glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(camera.fieldOfView, 30.0f);
    EXPECT_EQ(completions, 1);

    KfTest::LogCapture log;
    // Without a camera the clock still runs and the completion still fires. The counter is shared
    // with the blend above, so it goes from 1 to 2.
    CameraBlend headless(nullptr, target, target, 1.0f, Easing::EaseType::Linear, [&] { ++completions; });
    headless.Update(2.0f);
    EXPECT_EQ(completions, 2);
    // Both the constructor and Update have a state to write, yet the message appears only once.
    EXPECT_EQ(log.Count("[CameraBlend] no camera"), 1) << log.Dump();
}

TEST(CameraUtilsTest, ViewPointsLandOnTheGround)
{
    PlainCamera camera;
    camera.position = glm::vec3(0.0f, 10.0f, 0.0f);
    // Looking straight down: forward -y, up +z, so right is -x.
    camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    // Confirms which way the turn about x goes before the hit points below depend on it.
    ExpectNear(camera.rotation * glm::vec3(0, 0, 1), glm::vec3(0, -1, 0));
    const Plane ground(glm::vec3(0, 1, 0), glm::vec3(0.0f));
    // Starts away from the expected origin, so a hit at zero proves that the function wrote it.
    glm::vec3 hit(-1.0f);
    ASSERT_TRUE(CameraUtils::ViewToWorldPositionOnPlane(&camera, glm::vec2(0.5f, 0.5f), ground, hit));
    ExpectNear(hit, glm::vec3(0.0f));
    // A 90 degree vertical view from height 10 reaches 10 units along the camera's up at the top edge,
    // and twice that along its right at the side edge (the view is twice as wide as high).
    ASSERT_TRUE(CameraUtils::ViewToWorldPositionOnPlane(&camera, glm::vec2(0.5f, 1.0f), ground, hit));
    ExpectNear(hit, glm::vec3(0.0f, 0.0f, 10.0f));
    ASSERT_TRUE(CameraUtils::ViewToWorldPositionOnPlane(&camera, glm::vec2(1.0f, 0.5f), ground, hit));
    // Height 10 times the half-height slope 1 times the aspect ratio 2 gives 20.
    ExpectNear(hit, (camera.rotation * glm::vec3(1, 0, 0)) * 20.0f);
    // The ray starts on the near plane.
    const KorvaEngine::Ray ray = CameraUtils::ViewportPointToRay(camera, glm::vec2(0.5f, 0.5f));
    // Height 10 less the near distance of 0.5, measured straight down.
    ExpectNear(ray.origin, glm::vec3(0.0f, 9.5f, 0.0f));
}

TEST(CameraUtilsTest, MissesGiveFalseAndZero)
{
    PlainCamera camera;
    camera.position = glm::vec3(0.0f, 10.0f, 0.0f);
    // Filled with 7 before each miss, so a zero afterwards shows that the output was cleared and
    // not merely left alone.
    glm::vec3 hit(7.0f);
    // Looking along +z at the view centre: parallel to the ground.
    EXPECT_FALSE(CameraUtils::ViewToWorldPositionOnPlane(&camera, glm::vec2(0.5f, 0.5f),
                                                         Plane(glm::vec3(0, 1, 0), glm::vec3(0.0f)), hit));
    EXPECT_EQ(hit, glm::vec3(0.0f));
    // A wall behind the camera.
    hit = glm::vec3(7.0f);
    // The line of sight does meet this plane, but at z = -5, behind the start of the ray, and that
    // counts as a miss.
    EXPECT_FALSE(CameraUtils::ViewToWorldPositionOnPlane(
        &camera, glm::vec2(0.5f, 0.5f), Plane(glm::vec3(0, 0, 1), glm::vec3(0, 0, -5)), hit));
    EXPECT_EQ(hit, glm::vec3(0.0f));
    // No camera.
    hit = glm::vec3(7.0f);
    EXPECT_FALSE(CameraUtils::ViewToWorldPositionOnPlane(nullptr, glm::vec2(0.5f, 0.5f),
                                                         Plane(glm::vec3(0, 0, 1), glm::vec3(0, 0, 5)), hit));
    EXPECT_EQ(hit, glm::vec3(0.0f));
    // A wall ahead is hit.
    ASSERT_TRUE(CameraUtils::ViewToWorldPositionOnPlane(&camera, glm::vec2(0.5f, 0.5f),
                                                        Plane(glm::vec3(0, 0, -1), glm::vec3(0, 0, 5)), hit));
    // The ray is level, so the hit keeps the camera's height of 10 and only z moves, to the wall
    // at 5.
    ExpectNear(hit, glm::vec3(0.0f, 10.0f, 5.0f));
}
} // namespace
