/*
 * Checks that physics components can be set up from scene JSON and that joints hold, swing and let
 * go. The file tests load a scene from text and read the values back through the components'
 * getters, then step once to see the joints take hold. The joint tests build their bodies in code
 * and judge a joint by where its body is after many steps.
 */
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/LogCapture.h"

#include <nlohmann/json.hpp>

namespace
{
using KfTest::PhysicsFixture;

class PhysicsSceneFileTest : public PhysicsFixture
{
protected:
    bool Load(const char* text)
    {
        // Adds the objects to the fixture's scene instead of replacing it. Malformed text makes
        // parse throw, so false can come only from LoadJson.
        return scene().LoadJson(nlohmann::json::parse(text), "physics_test.json", Orvel::LoadMode::Additive);
    }
};

TEST_F(PhysicsSceneFileTest, EveryComponentIsConfiguredFromTheFile)
{
    ASSERT_TRUE(Load(R"({"objects":[
        {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[50,1,50],"friction":0.2}]},
        {"name":"Ball","position":[0,4,0],"layer":8,"components":[
            {"type":"Rigidbody","mass":2.5,"drag":0.5,"angularDrag":0.2,"useGravity":false,"isKinematic":false},
            {"type":"SphereCollider","radius":0.75,"center":[0,0.1,0],"bounciness":0.4,"friction":0.3}]},
        {"name":"Pickup","components":[{"type":"SphereCollider","radius":2,"isTrigger":true}]},
        {"name":"Post","components":[{"type":"Rigidbody","isKinematic":true},
            {"type":"CapsuleCollider","radius":0.3,"height":3,"direction":2}]},
        {"name":"Door","components":[{"type":"Rigidbody"},{"type":"BoxCollider"},
            {"type":"HingeJoint","connectedBody":"Post","anchor":[0,1,0],"axis":[0,1,0],"useLimits":true,
             "minAngle":-30,"maxAngle":45}]},
        {"name":"Lid","components":[{"type":"Rigidbody"},{"type":"BoxCollider"},{"type":"FixedJoint"}]}
    ]})"));
    auto* body = scene().Find("Ball")->GetComponent<Orvel::Rigidbody>();
    EXPECT_FLOAT_EQ(body->Mass(), 2.5f);
    EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 0.2f);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_FALSE(body->IsKinematic());
    auto* sphere = scene().Find("Ball")->GetComponent<Orvel::SphereCollider>();
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.75f);
    EXPECT_EQ(sphere->Center(), glm::vec3(0.0f, 0.1f, 0.0f));
    EXPECT_FLOAT_EQ(sphere->Bounciness(), 0.4f);
    EXPECT_FLOAT_EQ(sphere->Friction(), 0.3f);
    // The collider must find the body that the same file put on its object.
    EXPECT_EQ(sphere->AttachedRigidbody(), body);
    EXPECT_TRUE(scene().Find("Pickup")->GetComponent<Orvel::SphereCollider>()->IsTrigger());
    auto* capsule = scene().Find("Post")->GetComponent<Orvel::CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule->Height(), 3.0f);
    EXPECT_EQ(capsule->Direction(), 2);
    EXPECT_TRUE(scene().Find("Post")->GetComponent<Orvel::Rigidbody>()->IsKinematic());
    auto* hinge = scene().Find("Door")->GetComponent<Orvel::HingeJoint>();
    // The file names the connected body by its object, "Post", and loading must turn that name
    // into the Rigidbody itself.
    EXPECT_EQ(hinge->ConnectedBody(), scene().Find("Post")->GetComponent<Orvel::Rigidbody>());
    EXPECT_EQ(hinge->Axis(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(hinge->UseLimits());
    EXPECT_FLOAT_EQ(hinge->MaxAngle(), 45.0f);
    // A joint without a connectedBody has null here and is tied to the world. It still counts as
    // holding after the step below.
    EXPECT_EQ(scene().Find("Lid")->GetComponent<Orvel::FixedJoint>()->ConnectedBody(), nullptr);

    // The joints are asked whether they hold only after a step has run with the loaded bodies.
    Steps(1);
    EXPECT_TRUE(hinge->IsHolding());
    EXPECT_TRUE(scene().Find("Lid")->GetComponent<Orvel::FixedJoint>()->IsHolding());
}

TEST_F(PhysicsSceneFileTest, RefusedValuesInAFileWarnAndKeepTheDefaults)
{
    KfTest::LogCapture log;
    ASSERT_TRUE(Load(R"({"objects":[{"name":"Bad","components":[
        {"type":"Rigidbody","mass":0,"drag":-2},{"type":"SphereCollider","radius":-1}]}]})"));
    // One warning for each refused value: the mass of 0, the drag of -2 and the radius of -1. The
    // load as a whole still succeeds.
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 3) << log.Dump();
    auto* body = scene().Find("Bad")->GetComponent<Orvel::Rigidbody>();
    EXPECT_FLOAT_EQ(body->Mass(), 1.0f);
    EXPECT_FLOAT_EQ(body->Drag(), 0.0f);
    EXPECT_FLOAT_EQ(scene().Find("Bad")->GetComponent<Orvel::SphereCollider>()->Radius(), 0.5f);
}

class JointTest : public PhysicsFixture
{
};

TEST_F(JointTest, AFixedJointKeepsTheRelativePose)
{
    Orvel::GameObject* anchor = Ball("Anchor", {0.0f, 10.0f, 0.0f});
    // The anchor must not fall, or the joint would keep the relative pose while both bodies
    // dropped.
    BodyOf(anchor).SetKinematic(true);
    Orvel::GameObject* hanging = Box("Hanging", {2.0f, 10.0f, 0.0f}, glm::vec3(0.5f));
    auto* joint = hanging->AddComponent<Orvel::FixedJoint>();
    joint->SetConnectedBody(&BodyOf(anchor));
    // Two seconds, in which a loose box would fall almost 20 units.
    Steps(100);
    EXPECT_NEAR(hanging->transform().Position().x, 2.0f, 0.05f);
    EXPECT_NEAR(hanging->transform().Position().y, 10.0f, 0.05f);

    // Let go: it falls.
    joint->SetEnabled(false);
    Steps(50);
    // One second of free fall is about 4.9 units, which takes the box from 10 to near 5.1.
    EXPECT_LT(hanging->transform().Position().y, 6.0f);
    EXPECT_FALSE(joint->IsHolding());
}

TEST_F(JointTest, AHingeToTheWorldSwingsAboutItsPivot)
{
    Orvel::GameObject* bob = Box("Bob", {3.0f, 10.0f, 0.0f}, glm::vec3(0.3f));
    auto* hinge = bob->AddComponent<Orvel::HingeJoint>();
    // The anchor is given in the bob's own space, so the pivot lies at (3 - 3, 10, 0) = (0, 10, 0)
    // in the world.
    hinge->SetAnchor({-3.0f, 0.0f, 0.0f});
    hinge->SetAxis({0.0f, 0.0f, 1.0f});
    float lowest = 10.0f;
    for (int i = 0; i < 100; ++i)
    {
        Steps(1);
        const glm::vec3 p = bob->transform().Position();
        // Checked after each step, because a joint that stretches for a moment and then recovers
        // would pass a check at the end.
        EXPECT_NEAR(glm::length(p - glm::vec3(0.0f, 10.0f, 0.0f)), 3.0f, 0.05f);
        EXPECT_NEAR(p.z, 0.0f, 1e-3f);
        lowest = std::min(lowest, p.y);
    }
    // The bob starts level with the pivot on an arm of 3, so the lowest point it can reach is y =
    // 7.
    EXPECT_LT(lowest, 7.5f) << "it swung down";
    EXPECT_GT(std::abs(hinge->Angle()), 10.0f);
}

TEST_F(JointTest, AJointLetsGoWhenItsBodyIsDestroyed)
{
    Orvel::GameObject* anchor = Ball("Anchor", {0.0f, 10.0f, 0.0f});
    BodyOf(anchor).SetKinematic(true);
    Orvel::GameObject* hanging = Box("Hanging", {2.0f, 10.0f, 0.0f}, glm::vec3(0.5f));
    auto* joint = hanging->AddComponent<Orvel::FixedJoint>();
    joint->SetConnectedBody(&BodyOf(anchor));
    Steps(5);
    ASSERT_TRUE(joint->IsHolding());
    // The joint is a component of this object and goes with it, so the joint pointer must not be
    // used from here on. The anchor is destroyed later, after steps have run without the joint.
    scene().DestroyImmediate(hanging);
    Steps(5);
    scene().DestroyImmediate(anchor);
    Steps(5);
    EXPECT_EQ(physics().BodyCount(), 0);
}

} // namespace
