/*
 * Checks what raycasts report: the nearest collider, its body, the distance and the normal, with
 * layer masks, triggers and length limits applied. Further tests move bodies by simulation, by
 * transform writes or by moving single child colliders, and cast again to see whether the query
 * finds them at the new place. Colliders are told apart by their objects' names.
 */
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/LogCapture.h"

namespace
{
using KfTest::PhysicsFixture;

class QueryTest : public PhysicsFixture
{
};

TEST_F(QueryTest, RaycastFindsTheNearestColliderOnTheAskedLayers)
{
    // Along +z the ray meets Ghost at 1.5, Near at 4.5 and Far at 9.5. Each cast below changes one
    // condition, and with it which of the three comes first.
    Orvel::GameObject* near = StaticBox("Near", {0.0f, 0.0f, 5.0f}, glm::vec3(1.0f));
    near->SetLayer(2);
    Orvel::GameObject* far = Ball("Far", {0.0f, 0.0f, 10.0f});
    BodyOf(far).SetUseGravity(false);
    Orvel::GameObject* ghost = StaticBox("Ghost", {0.0f, 0.0f, 2.0f}, glm::vec3(1.0f));
    ghost->GetComponent<Orvel::BoxCollider>()->SetTrigger(true);

    Orvel::RaycastHit hit;
    ASSERT_TRUE(Orvel::Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Near") << "triggers are skipped unless asked for";
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // Near was built without a body, so a hit can name a collider and still have a null rigidbody.
    EXPECT_EQ(hit.rigidbody, nullptr);

    // The mask has one bit for each layer. Clearing bit 2 hides Near, and the ray goes on to the
    // ball behind it.
    ASSERT_TRUE(Orvel::Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, hit, 100.0f, ~(1u << 2)));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Far");
    EXPECT_EQ(hit.rigidbody, &BodyOf(far));
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);

    ASSERT_TRUE(Orvel::Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, hit, 100.0f,
                                        Orvel::Physics::kAllLayers, true));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Ghost");

    // Near begins at 4.5, just past the length of 4, and the closer Ghost is a trigger and is
    // skipped.
    EXPECT_FALSE(Orvel::Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 4.0f)) << "too short";
    EXPECT_FALSE(Orvel::Physics::Raycast(glm::vec3(0.0f), {0.0f, 1.0f, 0.0f}));
    EXPECT_FALSE(Orvel::Physics::Raycast(glm::vec3(0.0f), glm::vec3(0.0f))) << "no direction";
}

TEST_F(QueryTest, RaycastNamesTheChildColliderOfACompoundBody)
{
    Orvel::GameObject* root = scene().CreateObject("Root");
    root->AddComponent<Orvel::Rigidbody>()->SetUseGravity(false);
    for (float z : {4.0f, 8.0f})
    {
        Orvel::GameObject* part =
            scene().CreateObject("Part" + std::to_string(static_cast<int>(z)), &root->transform());
        part->transform().SetLocalPosition({0.0f, 0.0f, z});
        part->AddComponent<Orvel::BoxCollider>();
    }
    Orvel::RaycastHit hit;
    // The ray starts between the two parts, so its direction alone decides which one is hit. The
    // hit must name the part's collider but the root's body.
    ASSERT_TRUE(Orvel::Physics::Raycast({0.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 1.0f}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Part8");
    EXPECT_EQ(hit.rigidbody, root->GetComponent<Orvel::Rigidbody>());
    ASSERT_TRUE(Orvel::Physics::Raycast({0.0f, 0.0f, 6.0f}, {0.0f, 0.0f, -1.0f}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Part4");
}

TEST_F(QueryTest, ASecondBodyOnOneObjectIsIgnored)
{
    Orvel::GameObject* ball = Ball("Ball", {0.0f, 5.0f, 0.0f});
    // Capturing starts after the ball has its first body, so the one warning comes from adding the
    // second.
    KfTest::LogCapture log;
    ball->AddComponent<Orvel::Rigidbody>();
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
    EXPECT_EQ(physics().BodyCount(), 1);
    // The collider must stay with the first body, which is also the one GetComponent returns.
    EXPECT_EQ(ball->GetComponent<Orvel::SphereCollider>()->AttachedRigidbody(), &BodyOf(ball));
}

} // namespace

namespace
{
TEST_F(QueryTest, RaycastBetweenStepsSeesWhatTheStepAndGameCodeMoved)
{
    // A body carrying a solid child and a trigger child, moved by the simulation.
    Orvel::GameObject* root = scene().CreateObject("Carrier");
    root->transform().SetPosition({0.0f, 0.0f, 10.0f});
    Orvel::Rigidbody* body = root->AddComponent<Orvel::Rigidbody>();
    body->SetUseGravity(false);
    Orvel::GameObject* solid = scene().CreateObject("Solid", &root->transform());
    solid->AddComponent<Orvel::BoxCollider>();
    Orvel::GameObject* sensor = scene().CreateObject("Sensor", &root->transform());
    // The sensor rides at z = 10 - 3 = 7, so its front face is at 6.5, ahead of the solid box's
    // face at 9.5.
    sensor->transform().SetLocalPosition({0.0f, 0.0f, -3.0f});
    sensor->AddComponent<Orvel::BoxCollider>()->SetTrigger(true);
    body->SetVelocity({0.0f, 5.0f, 0.0f});
    // Ten steps of 0.02 s at speed 5.
    Steps(10); // up by 1 unit

    Orvel::RaycastHit hit;
    const glm::vec3 along{0.0f, 0.0f, 1.0f};
    ASSERT_TRUE(
        Orvel::Physics::Raycast({0.0f, 1.0f, 0.0f}, along, hit, 100.0f, Orvel::Physics::kAllLayers, true));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Sensor") << "the trigger rides with its body";
    EXPECT_NEAR(hit.point.z, 6.5f, 1e-3f);
    ASSERT_TRUE(Orvel::Physics::Raycast({0.0f, 1.0f, 0.0f}, along, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Solid");
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    // The boxes now span y from 0.5 to 1.5, so a ray along y = 0 passes below them.
    EXPECT_FALSE(Orvel::Physics::Raycast({0.0f, 0.0f, 0.0f}, along, 100.0f)) << "not where it started";

    // Game code moves the body between steps.
    root->transform().SetPosition({0.0f, 0.0f, 20.0f});
    // No step has run since the transform was written, so the query itself must take account of
    // the move. The write also put y back to 0, where this ray runs.
    ASSERT_TRUE(Orvel::Physics::Raycast({0.0f, 0.0f, 0.0f}, along, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Solid");
    EXPECT_NEAR(hit.point.z, 19.5f, 1e-3f);
}
} // namespace

namespace
{
// Game code moves and turns parts of a compound body (a door on a cart): the shape follows at the next step,
// while a body moved as a whole keeps its parts where they were on it.
TEST_F(QueryTest, AMovedOrTurnedPartOfACompoundBodyIsFoundWhereItNowIs)
{
    Orvel::GameObject* root = scene().CreateObject("Cart");
    Orvel::Rigidbody* body = root->AddComponent<Orvel::Rigidbody>();
    body->SetUseGravity(false);
    Orvel::GameObject* door = scene().CreateObject("Door", &root->transform());
    door->transform().SetLocalPosition({0.0f, 0.0f, 4.0f});
    // Wide along x and thin along z, so that a quarter turn clearly changes which rays meet it.
    door->AddComponent<Orvel::BoxCollider>()->SetSize({4.0f, 1.0f, 0.2f});
    Orvel::GameObject* seat = scene().CreateObject("Seat", &root->transform());
    seat->transform().SetLocalPosition({0.0f, 0.0f, -4.0f});
    seat->AddComponent<Orvel::BoxCollider>();
    Steps(1);

    struct Row
    {
        const char* what;
        glm::vec3 origin;
        glm::vec3 direction;
        const char* expected; // null: nothing is hit
    };
    auto check = [&](const Row& row)
    {
        Orvel::RaycastHit hit;
        // The short reach of 3 matters: it lets a ray end before a part that has moved further
        // away.
        const bool found = Orvel::Physics::Raycast(row.origin, row.direction, hit, 3.0f);
        if (row.expected == nullptr)
            EXPECT_FALSE(found) << row.what << ": hit " << hit.collider->gameObject().Name();
        else
        {
            ASSERT_TRUE(found) << row.what;
            EXPECT_EQ(hit.collider->gameObject().Name(), row.expected) << row.what;
        }
    };

    check({"the door where it was built", {1.5f, 0.0f, 2.0f}, {0.0f, 0.0f, 1.0f}, "Door"});

    door->transform().SetLocalPosition({0.0f, 0.0f, 6.0f});
    Steps(1);
    // The ray covers z from 2 to 5. The door's face was at 3.9 and is now at 5.9, out of reach.
    check({"the door's old place is empty", {1.5f, 0.0f, 2.0f}, {0.0f, 0.0f, 1.0f}, nullptr});
    check({"the door at its new place", {1.5f, 0.0f, 4.0f}, {0.0f, 0.0f, 1.0f}, "Door"});

    // Turned a quarter about y: the wide door now lies along z.
    door->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    Steps(1);
    check({"the turned door is not across x any more", {1.5f, 0.0f, 4.0f}, {0.0f, 0.0f, 1.0f}, nullptr});
    // The turned door spans z from 4 to 8 and only 0.1 to each side of x = 0. A ray along x at z =
    // 7.5 meets it after 1.9 units, while the one above at x = 1.5 runs past it.
    check({"the turned door lies along z", {-2.0f, 0.0f, 7.5f}, {1.0f, 0.0f, 0.0f}, "Door"});

    // The cart itself moved: its parts ride along and stay put on it.
    root->transform().SetPosition({10.0f, 0.0f, 0.0f});
    Steps(2);
    check({"the seat rides with the cart", {10.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}, "Seat"});
    // The same ray as before the move, shifted by the cart's 10 units, so the door must have kept
    // both its offset and its turn.
    check({"the door rides with the cart", {8.0f, 0.0f, 7.5f}, {1.0f, 0.0f, 0.0f}, "Door"});
}
} // namespace
