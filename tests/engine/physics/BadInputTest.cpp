/*
 * Feeds invalid numbers and settings to the physics code and checks that they are reported once
 * and leave the state as it was. Tables of small lambdas drive the writes to bodies and colliders,
 * and a table of JSON texts drives the settings parser; these calls answer false when they refuse.
 * A transform takes a bad position without an answer, so those tests look for the warning in the
 * next step. Most tests then step on, because a NaN that got into the simulation would spread and
 * show up there.
 */
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <limits>

namespace
{
using KfTest::LogCapture;
using KfTest::PhysicsFixture;
using Orvel::ForceMode;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// False for NaN as well as for both infinities, in any of the three components.
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One row of the table. `write` makes the bad call and passes on its result, where false means
// refused. `name` becomes part of the test name, so it must be unique in the table and hold just
// letters, digits and underscores.
struct BodyWrite
{
    const char* name;
    std::function<bool(Orvel::Rigidbody&)> write;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of the raw bytes of
// the struct.
void PrintTo(const BodyWrite& c, std::ostream* os) { *os << c.name; }

// Takes WithParamInterface rather than TestWithParam, because PhysicsFixture already brings in the
// ::testing::Test base and a second one would make it ambiguous.
class RefusedBodyWriteTest : public PhysicsFixture, public ::testing::WithParamInterface<BodyWrite>
{
};

TEST_P(RefusedBodyWriteTest, IsRefusedWithOneWarningAndChangesNothing)
{
    Orvel::GameObject* ball = Ball("Ball", {1.0f, 10.0f, 2.0f}, 0.5f, 2.0f);
    Orvel::Rigidbody& body = BodyOf(ball);
    // Values other than zero, so that a refused write that cleared something would show.
    body.SetVelocity({1.0f, 2.0f, 3.0f});
    body.SetAngularVelocity({0.5f, 0.0f, 0.0f});
    body.SetDrag(0.1f);
    // Gets the body moving first. The state to compare with is read after these steps, because
    // gravity and drag have changed the velocity set above.
    Steps(2);
    const glm::vec3 position = body.Position();
    const glm::quat rotation = body.Rotation();
    const glm::vec3 velocity = body.Velocity();
    const glm::vec3 angular = body.AngularVelocity();
    {
        // The capture covers the write alone, so a message from the later steps cannot change the
        // count.
        LogCapture log;
        EXPECT_FALSE(GetParam().write(body));
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
        EXPECT_TRUE(log.Contains("Rigidbody 'Ball'")) << log.Dump();
    }
    // No step lies between the two readings, so exact equality is right here and needs no
    // tolerance.
    EXPECT_EQ(body.Position(), position);
    EXPECT_EQ(body.Rotation(), rotation);
    EXPECT_EQ(body.Velocity(), velocity);
    EXPECT_EQ(body.AngularVelocity(), angular);
    EXPECT_EQ(body.Mass(), 2.0f);
    EXPECT_EQ(body.Drag(), 0.1f);
    // A force or torque need not show in the velocity until a step applies it. These steps bring
    // out a bad one that was stored in spite of the false result.
    Steps(10);
    EXPECT_TRUE(Finite(body.Position()));
    EXPECT_TRUE(Finite(body.Velocity()));
    EXPECT_TRUE(Finite(ball->transform().Position()));
}

// NaN makes every ordered comparison false, so a test such as `mass <= 0` lets it through, and
// infinity passes that test too. This is why mass has rows for zero, negative, NaN and infinity.
// The zero quaternion is finite but has length 0, so it cannot be normalised into a rotation.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedBodyWriteTest,
    ::testing::Values(
        BodyWrite{"zero_mass", [](Orvel::Rigidbody& b) { return b.SetMass(0.0f); }},
        BodyWrite{"negative_mass", [](Orvel::Rigidbody& b) { return b.SetMass(-3.0f); }},
        BodyWrite{"nan_mass", [](Orvel::Rigidbody& b) { return b.SetMass(kNaN); }},
        BodyWrite{"infinite_mass", [](Orvel::Rigidbody& b) { return b.SetMass(kInf); }},
        BodyWrite{"negative_drag", [](Orvel::Rigidbody& b) { return b.SetDrag(-1.0f); }},
        BodyWrite{"nan_angular_drag", [](Orvel::Rigidbody& b) { return b.SetAngularDrag(kNaN); }},
        BodyWrite{"nan_velocity", [](Orvel::Rigidbody& b) { return b.SetVelocity({kNaN, 0.0f, 0.0f}); }},
        BodyWrite{"infinite_velocity", [](Orvel::Rigidbody& b) { return b.SetVelocity({0.0f, kInf, 0.0f}); }},
        BodyWrite{"nan_angular_velocity",
                  [](Orvel::Rigidbody& b) { return b.SetAngularVelocity({0.0f, 0.0f, kNaN}); }},
        BodyWrite{"nan_force", [](Orvel::Rigidbody& b) { return b.AddForce({kNaN, 0.0f, 0.0f}); }},
        BodyWrite{"infinite_impulse",
                  [](Orvel::Rigidbody& b) { return b.AddForce({0.0f, -kInf, 0.0f}, ForceMode::Impulse); }},
        BodyWrite{"nan_torque", [](Orvel::Rigidbody& b) { return b.AddTorque({kNaN, 0.0f, 0.0f}); }},
        BodyWrite{"nan_position", [](Orvel::Rigidbody& b) { return b.SetPosition({0.0f, kNaN, 0.0f}); }},
        BodyWrite{"infinite_move", [](Orvel::Rigidbody& b) { return b.MovePosition({kInf, 0.0f, 0.0f}); }},
        BodyWrite{"zero_rotation", [](Orvel::Rigidbody& b) { return b.SetRotation(glm::quat(0.0f, 0.0f, 0.0f, 0.0f)); }},
        BodyWrite{"nan_rotation", [](Orvel::Rigidbody& b) { return b.SetRotation(glm::quat(kNaN, 0.0f, 0.0f, 0.0f)); }},
        BodyWrite{"explosion_with_zero_radius",
                  [](Orvel::Rigidbody& b) { return b.AddExplosionForce(10.0f, glm::vec3(0.0f), 0.0f); }},
        BodyWrite{"explosion_with_nan_force",
                  [](Orvel::Rigidbody& b) { return b.AddExplosionForce(kNaN, glm::vec3(0.0f), 5.0f); }},
        BodyWrite{"explosion_with_infinite_centre",
                  [](Orvel::Rigidbody& b) { return b.AddExplosionForce(1.0f, glm::vec3(kInf), 5.0f); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Like BodyWrite, but it gets the whole object, because the rows pick different colliders of the
// same compound.
struct ColliderWrite
{
    const char* name;
    std::function<bool(Orvel::GameObject&)> write;
};

void PrintTo(const ColliderWrite& c, std::ostream* os) { *os << c.name; }

class RefusedColliderWriteTest : public PhysicsFixture, public ::testing::WithParamInterface<ColliderWrite>
{
};

// Compares the object that got the bad write with an untouched twin, so the test needs no figure
// for the pose in which the compound comes to rest.
TEST_P(RefusedColliderWriteTest, IsRefusedAndTheShapeStays)
{
    StaticBox("Floor");
    // The same compound twice, side by side; only the first gets the bad write.
    Orvel::GameObject* things[2];
    for (int i = 0; i < 2; ++i)
    {
        Orvel::GameObject* thing = things[i] = scene().CreateObject("Thing" + std::to_string(i));
        // 20 units apart in x, so the twins fall from the same height without touching each other.
        thing->transform().SetPosition({20.0f * static_cast<float>(i), 3.0f, 0.0f});
        thing->AddComponent<Orvel::Rigidbody>();
        thing->AddComponent<Orvel::SphereCollider>();
        // The box and the capsule sit 5 units to either side of the sphere along z. A shape that
        // was changed or lost would alter how the compound falls and rests.
        thing->AddComponent<Orvel::BoxCollider>()->SetCenter({0.0f, 0.0f, 5.0f});
        thing->AddComponent<Orvel::CapsuleCollider>()->SetCenter({0.0f, 0.0f, -5.0f});
    }
    {
        LogCapture log;
        EXPECT_FALSE(GetParam().write(*things[0]));
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
    }
    Steps(150);
    EXPECT_NEAR(things[0]->transform().Position().y, things[1]->transform().Position().y, 1e-4f);
    // For unit quaternions the dot product is the cosine of half the angle between them, so 1
    // means the same orientation.
    EXPECT_NEAR(glm::dot(things[0]->transform().Rotation(), things[1]->transform().Rotation()), 1.0f, 1e-4f);
    // Without this, twins that both hung in the air would pass the two checks above.
    EXPECT_LT(things[0]->transform().Position().y, 1.5f) << "it came down and rests on the floor";
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedColliderWriteTest,
    ::testing::Values(
        ColliderWrite{"zero_radius", [](Orvel::GameObject& o) { return o.GetComponent<Orvel::SphereCollider>()->SetRadius(0.0f); }},
        ColliderWrite{"negative_radius",
                      [](Orvel::GameObject& o) { return o.GetComponent<Orvel::SphereCollider>()->SetRadius(-1.0f); }},
        ColliderWrite{"nan_radius",
                      [](Orvel::GameObject& o) { return o.GetComponent<Orvel::CapsuleCollider>()->SetRadius(kNaN); }},
        ColliderWrite{"zero_box_edge",
                      [](Orvel::GameObject& o) { return o.GetComponent<Orvel::BoxCollider>()->SetSize({1.0f, 0.0f, 1.0f}); }},
        ColliderWrite{"negative_box_edge",
                      [](Orvel::GameObject& o) { return o.GetComponent<Orvel::BoxCollider>()->SetSize({-1.0f, 1.0f, 1.0f}); }},
        ColliderWrite{"zero_capsule_height",
                      [](Orvel::GameObject& o) { return o.GetComponent<Orvel::CapsuleCollider>()->SetHeight(0.0f); }},
        ColliderWrite{"bad_capsule_direction",
                      [](Orvel::GameObject& o) { return o.GetComponent<Orvel::CapsuleCollider>()->SetDirection(3); }},
        ColliderWrite{"nan_centre",
                      [](Orvel::GameObject& o) { return o.GetComponent<Orvel::BoxCollider>()->SetCenter(glm::vec3(kNaN)); }},
        ColliderWrite{"bounciness_above_one",
                      [](Orvel::GameObject& o) { return o.GetComponent<Orvel::BoxCollider>()->SetBounciness(1.5f); }},
        ColliderWrite{"negative_friction",
                      [](Orvel::GameObject& o) { return o.GetComponent<Orvel::SphereCollider>()->SetFriction(-0.1f); }}),
    [](const auto& info) { return std::string(info.param.name); });

class BadTransformTest : public PhysicsFixture
{
};

TEST_F(BadTransformTest, ANonFiniteTransformWriteIsUndoneAndTheWorldStaysFinite)
{
    StaticBox("Floor");
    Orvel::GameObject* ball = Ball("Ball", {0.0f, 3.0f, 0.0f});
    // Its centre is 0.6 to the side, less than the two radii of 0.5 together, so it drops onto the
    // ball. A NaN in the ball could reach it through that contact.
    Orvel::GameObject* neighbour = Ball("Neighbour", {0.6f, 5.0f, 0.0f});
    Steps(10);
    const glm::vec3 before = BodyOf(ball).Position();
    // Made outside the capture below: the warning has to come from the step that picks the
    // transform up.
    ball->transform().SetPosition({kNaN, 1.0f, 0.0f});
    {
        LogCapture log;
        Steps(1);
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
    }
    EXPECT_TRUE(Finite(ball->transform().Position()));
    // The y of 1 was finite, but it is undone along with the NaN: the ball goes on from its old
    // height. The 0.2 leaves room for the fall during one step.
    EXPECT_NEAR(ball->transform().Position().y, before.y, 0.2f);
    Steps(200);
    for (auto* o : {ball, neighbour})
    {
        EXPECT_TRUE(Finite(o->transform().Position()));
        EXPECT_TRUE(Finite(BodyOf(o).Velocity()));
    }
    // Resting height is the radius, 0.5, above the floor's top at y = 0.
    EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.05f);
}

TEST_F(BadTransformTest, AStaticColliderMovedToNowhereStaysWhereItWas)
{
    Orvel::GameObject* floor = StaticBox("Floor");
    Orvel::GameObject* ball = Ball("Ball", {0.0f, 2.0f, 0.0f});
    Steps(5);
    floor->transform().SetPosition(glm::vec3(kInf));
    {
        LogCapture log;
        Steps(1);
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
    }
    // The ball can come to rest at 0.5 only if the floor's shape is still in its old place.
    Steps(100);
    EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.05f);
}

TEST_F(BadTransformTest, ABodyWithoutCollidersStillFalls)
{
    Orvel::GameObject* bare = scene().CreateObject("Bare");
    bare->transform().SetPosition({0.0f, 10.0f, 0.0f});
    auto* body = bare->AddComponent<Orvel::Rigidbody>();
    StaticBox("Floor");
    Steps(100);
    // Well below the floor's top at 0, so the floor did not stop it.
    EXPECT_LT(body->Position().y, -5.0f) << "it touches nothing";
    EXPECT_TRUE(Finite(body->Velocity()));
}

// The parameter is a pair: the name of the row, then the text to parse.
class SettingsFileTest : public ::testing::TestWithParam<std::pair<const char*, const char*>>
{
};

TEST_P(SettingsFileTest, BadSettingsAreRefusedWithOneErrorAndChangeNothing)
{
    Orvel::PhysicsSettings settings;
    // A value that none of the texts contains, so any change to it can be seen.
    settings.gravity = {1.0f, 2.0f, 3.0f};
    LogCapture log;
    EXPECT_FALSE(Orvel::PhysicsSettings::Parse(GetParam().second, "test.json", settings));
    ASSERT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    EXPECT_TRUE(log.Contains("test.json")) << log.Dump();
    // The last row has a valid gravity next to a bad list of pairs. That gravity must not arrive
    // here either, so nothing may be stored until the whole text has been accepted.
    EXPECT_EQ(settings.gravity, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(settings.ignoreCollisions.empty());
}

// Covers text that does not parse, a wrong top-level type, wrong lengths and element types, and
// numbers out of range. In [8, 32] it is the 32 that is refused as a layer.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFileTest,
    ::testing::Values(std::pair{"not_json", "{ gravity"}, std::pair{"not_an_object", "[1, 2]"},
                      std::pair{"short_gravity", R"({"gravity": [0, -9.81]})"},
                      std::pair{"text_gravity", R"({"gravity": ["down", 0, 0]})"},
                      std::pair{"negative_step", R"({"fixedDeltaTime": -0.02})"},
                      std::pair{"zero_iterations", R"({"solverIterations": 0})"},
                      std::pair{"layer_out_of_range", R"({"ignoreCollisions": [[8, 32]]})"},
                      std::pair{"pair_of_three", R"({"ignoreCollisions": [[1, 2, 3]]})"},
                      std::pair{"pairs_not_a_list", R"({"gravity": [0, 1, 0], "ignoreCollisions": 8})"}),
    [](const auto& info) { return std::string(info.param.first); });

TEST(SettingsFileParseTest, ReadsEveryKey)
{
    Orvel::PhysicsSettings settings;
    ASSERT_TRUE(Orvel::PhysicsSettings::Parse(
        R"({"gravity": [0, -20, 1], "fixedDeltaTime": 0.01, "solverIterations": 4, "sleepLinearVelocity": 0.5,
            "sleepAngularVelocity": 0.25, "kinematicTeleportDistance": 2, "ignoreCollisions": [[1, 2], [3, 3]]})",
        "ok.json", settings));
    EXPECT_EQ(settings.gravity, glm::vec3(0.0f, -20.0f, 1.0f));
    EXPECT_FLOAT_EQ(settings.fixedDeltaTime, 0.01f);
    EXPECT_EQ(settings.solverIterations, 4);
    EXPECT_FLOAT_EQ(settings.sleepLinearVelocity, 0.5f);
    EXPECT_FLOAT_EQ(settings.sleepAngularVelocity, 0.25f);
    EXPECT_FLOAT_EQ(settings.kinematicTeleportDistance, 2.0f);
    // The pair [3, 3] is valid: a layer may ignore itself.
    EXPECT_EQ(settings.ignoreCollisions, (std::vector<std::pair<int, int>>{{1, 2}, {3, 3}}));
}

TEST(SettingsFileParseTest, AMissingFileIsAnError)
{
    Orvel::Engine engine;
    auto* world = engine.AddSystem(std::make_unique<Orvel::PhysicsWorld>(Orvel::PhysicsSettings{}));
    LogCapture log;
    EXPECT_FALSE(world->LoadSettings("settings/none.json"));
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1);
    // A failed load does not keep the world from taking a good file afterwards. The next check
    // rests on the project file keeping layers 8 and 9 apart, so changing that pair there breaks
    // this test.
    EXPECT_TRUE(world->LoadSettings(Orvel::PhysicsSettings::kProjectFile));
    EXPECT_FALSE(world->LayerCollides(8, 9));
}

} // namespace
