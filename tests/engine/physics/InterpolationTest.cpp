/*
 * Checks that objects are drawn moving evenly when frames are shorter than physics steps. Frames
 * of 1/60 s run against steps of 0.02 s, and each test compares DrawPoses, the drawn pose, with
 * the transform, the stepped pose. Bodies get this from the physics world, while an object moved
 * by a behaviour gets it from a StepInterpolator. Jumps, resting bodies and kinematic bodies must
 * be drawn at their transforms.
 */
#include "engine/physics/StepInterpolator.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawPoses.h"
#include "engine/time/Time.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <cmath>

namespace
{
using KfTest::PhysicsFixture;

// Shorter than the 0.02 s step: six frames last 0.1 s and hold five steps, so some frames run
// without a step.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpeed = 3.0f;

/// Moves its object along +x at kSpeed in physics steps, as a camera rig following a body does.
class StepMover : public Orvel::Behaviour
{
    ORVEL_REFLECT(StepMover)
public:
    void OnPhysicsStep() override
    {
        // One step adds 3 * 0.02 = 0.06 units. Using the fixed step time keeps the speed
        // independent of the frame rate.
        transform().Translate({kSpeed * Orvel::Time::fixedDeltaTime(), 0.0f, 0.0f});
    }
};
ORVEL_REGISTER_PLAIN_TYPE(StepMover, Orvel::Behaviour);

class InterpolationTest : public PhysicsFixture
{
protected:
    /// A ball gliding along +x at kSpeed, without gravity or drag.
    Orvel::GameObject* Glider()
    {
        Orvel::GameObject* ball = Ball("Glider", {0.0f, 5.0f, 0.0f});
        Orvel::Rigidbody& body = BodyOf(ball);
        body.SetUseGravity(false);
        body.SetVelocity({kSpeed, 0.0f, 0.0f});
        return ball;
    }
};

TEST_F(InterpolationTest, ABodyAtConstantSpeedIsDrawnAdvancingEvenlyAtFiftyHertzUnderSixty)
{
    Orvel::GameObject* ball = Glider();
    Orvel::GameObject* child = scene().CreateObject("Decal", &ball->transform());
    // The child sits 1 above the ball's height of 5, hence the drawn height of 6 expected below.
    child->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    Step(6, kFrame); // the body has moved for a few steps

    float drawnBefore = Orvel::DrawPoses::Position(ball->transform()).x;
    float truthBefore = ball->transform().Position().x;
    int framesWithoutAStep = 0;
    for (int frame = 0; frame < 60; ++frame)
    {
        Step(1, kFrame);
        const float drawn = Orvel::DrawPoses::Position(ball->transform()).x;
        // Even motion means 3 / 60 = 0.05 units in each frame, also in the frames that run no
        // step.
        EXPECT_NEAR(drawn - drawnBefore, kSpeed * kFrame, 1e-3f) << "frame " << frame;
        const glm::vec3 childDrawn = Orvel::DrawPoses::Position(child->transform());
        EXPECT_NEAR(childDrawn.x, drawn, 1e-4f) << "what hangs below a body is drawn with it";
        EXPECT_NEAR(childDrawn.y, 6.0f, 1e-4f);
        // Game code still reads the pose of the last step: it moves by whole steps, or not at all.
        const float truth = ball->transform().Position().x;
        // Measures the transform's move in units of one step, 0.06. A value near a whole number
        // shows that the interpolated pose did not leak into the transform.
        const float steps = (truth - truthBefore) / (kSpeed * 0.02f);
        EXPECT_NEAR(steps, std::round(steps), 1e-2f);
        framesWithoutAStep += engine().LastPhysicsSteps() == 0 ? 1 : 0;
        drawnBefore = drawn;
        truthBefore = truth;
    }
    // Sixty frames last one second and hold 50 steps, which leaves 10 frames without one.
    EXPECT_EQ(framesWithoutAStep, 10) << "one frame in six has no step";
}

TEST_F(InterpolationTest, WhatGameCodeMovesOrTeleportsIsDrawnWhereItWasPut)
{
    Orvel::GameObject* ball = Glider();
    // Seven frames last about 0.117 s: five steps run and some time is left over. The frame
    // therefore ends between two steps, where the drawn and stepped poses differ.
    Step(7, kFrame);
    ASSERT_GT(Orvel::DrawPoses::Count(), 0);
    ASSERT_GT(std::abs(Orvel::DrawPoses::Position(ball->transform()).x - ball->transform().Position().x),
              1e-3f)
        << "between steps the drawn pose trails the stepped one";

    ball->transform().SetPosition({-4.0f, 5.0f, 0.0f});
    EXPECT_FLOAT_EQ(Orvel::DrawPoses::Position(ball->transform()).x, -4.0f) << "a written transform";

    // After the teleport's step the body is drawn from there on, not swept across from where it was.
    Step(1, kFrame);
    ASSERT_EQ(engine().LastPhysicsSteps(), 1);
    const float x = ball->transform().Position().x;
    // The drawn pose may trail by at most one step's travel, 0.06 units. Sweeping in from the old
    // place would leave a far larger gap.
    EXPECT_NEAR(Orvel::DrawPoses::Position(ball->transform()).x, x, kSpeed * 0.02f + 1e-4f);
    EXPECT_LT(Orvel::DrawPoses::Position(ball->transform()).x, -3.0f);

    BodyOf(ball).SetPosition({10.0f, 5.0f, 0.0f});
    // A frame of exactly one step's length, so that the teleport goes through a physics step
    // before the pose is read.
    Step(1, 0.02f);
    EXPECT_NEAR(Orvel::DrawPoses::Position(ball->transform()).x, ball->transform().Position().x, 1e-4f)
        << "a body teleported through its own API is not drawn sliding from the old place";
}

TEST_F(InterpolationTest, ResolvedBodiesAndKinematicOnesAreDrawnAtTheirTransforms)
{
    StaticBox("Floor");
    Orvel::GameObject* resting = Ball("Resting", {0.0f, 0.5f, 0.0f});
    Orvel::GameObject* pusher = Box("Pusher", {5.0f, 0.5f, 0.0f}, glm::vec3(1.0f));
    BodyOf(pusher).SetKinematic(true);
    RunFor(2.0f, kFrame);
    // The resting case needs a sleeping body, so the two seconds above must be enough for the ball
    // to settle.
    ASSERT_TRUE(BodyOf(resting).IsSleeping());
    pusher->transform().SetPosition({5.1f, 0.5f, 0.0f});
    // Gives the pusher's written position a few steps to be taken over, so that the exact
    // comparison sees a kinematic body that has stopped.
    RunFor(0.1f, kFrame);
    EXPECT_EQ(Orvel::DrawPoses::Position(resting->transform()), resting->transform().Position());
    EXPECT_EQ(Orvel::DrawPoses::Position(pusher->transform()), pusher->transform().Position());

    // Seven frames would again end between steps, so equal poses below can come only from the
    // switch.
    physics().SetInterpolation(false);
    Orvel::GameObject* ball = Glider();
    Step(7, kFrame);
    EXPECT_EQ(Orvel::DrawPoses::Position(ball->transform()), ball->transform().Position()) << "switched off";
}

TEST_F(InterpolationTest, AnObjectMovedInPhysicsStepsIsDrawnEvenlyWithAStepInterpolator)
{
    Orvel::GameObject* rig = scene().CreateObject("Rig");
    rig->AddComponent<StepMover>();
    rig->AddComponent<Orvel::StepInterpolator>();
    Orvel::GameObject* eye = scene().CreateObject("Eye", &rig->transform());
    eye->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    Orvel::Camera* camera = eye->AddComponent<Orvel::Camera>();
    Step(6, kFrame);

    float before = Orvel::DrawPoses::Position(eye->transform()).x;
    for (int frame = 0; frame < 30; ++frame)
    {
        Step(1, kFrame);
        const float drawn = Orvel::DrawPoses::Position(eye->transform()).x;
        EXPECT_NEAR(drawn - before, kSpeed * kFrame, 1e-3f) << "frame " << frame;
        // The drawn view looks from the drawn place: the drawn eye sits at the view's origin.
        const glm::vec4 inView = camera->DrawnViewMatrix() * glm::vec4(drawn, 2.0f, 0.0f, 1.0f);
        EXPECT_NEAR(glm::length(glm::vec3(inView)), 0.0f, 1e-3f);
        before = drawn;
    }

    rig->transform().SetPosition({50.0f, 0.0f, 0.0f}); // a jump between frames is drawn at once
    EXPECT_FLOAT_EQ(Orvel::DrawPoses::Position(rig->transform()).x, 50.0f);
    Step(1, kFrame);
    EXPECT_NEAR(Orvel::DrawPoses::Position(rig->transform()).x, rig->transform().Position().x, 1e-4f)
        << "and not swept across afterwards";
}
} // namespace
