/*
 * Checks which contacts and trigger entries the physics world reports, to whom, how often and with
 * what velocity and normal. The tests place balls and boxes, attach a ContactRecorder to the
 * objects of interest, run a number of steps and then read the recorded lists. Both sides of a
 * contact get their own report, seen from their own side. Breaker destroys or deactivates objects
 * from inside the callbacks, to check that the remaining reports of that step cope with objects
 * that have gone.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <cmath>

namespace
{
using KfTest::ContactRecorder;
using KfTest::PhysicsFixture;

class ContactTest : public PhysicsFixture
{
};

TEST_F(ContactTest, BeginsOncePerTouchingPeriodWithTheImpactSpeed)
{
    Orvel::GameObject* floor = StaticBox("Floor");
    // With a radius of 0.5 the lowest point starts at y = 5, which is the height of the fall used
    // below.
    Orvel::GameObject* ball = Ball("Ball", {0.0f, 5.5f, 0.0f});
    auto* floorLog = floor->AddComponent<ContactRecorder>();
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    Steps(200);
    ASSERT_EQ(ballLog->contacts.size(), 1u) << "resting on the floor is one touching period";
    ASSERT_EQ(floorLog->contacts.size(), 1u);
    EXPECT_EQ(ballLog->contacts[0].other, "Floor");
    EXPECT_EQ(floorLog->contacts[0].other, "Ball");
    // Dropped 5 units: about sqrt(2 g h) downward at impact.
    const float impact = std::sqrt(2.0f * 9.81f * 5.0f);
    // sqrt(2 * 9.81 * 5) is about 9.9. The relative velocity is the other object's minus one's
    // own: for the ball 0 - (-9.9) = 9.9, for the floor -9.9 - 0 = -9.9. The 5 percent allows for
    // the simulation moving in steps.
    EXPECT_NEAR(ballLog->contacts[0].relativeVelocity.y, impact, 0.05f * impact) << "the floor rises toward it";
    EXPECT_NEAR(floorLog->contacts[0].relativeVelocity.y, -impact, 0.05f * impact) << "the ball comes down";
    EXPECT_NEAR(ballLog->contacts[0].normal.y, 1.0f, 1e-3f) << "from the floor toward the ball";
    EXPECT_NEAR(floorLog->contacts[0].normal.y, -1.0f, 1e-3f);

    // Lifted off and dropped again: a second period.
    BodyOf(ball).SetPosition({0.0f, 3.0f, 0.0f});
    Steps(200);
    EXPECT_EQ(ballLog->contacts.size(), 2u);
    EXPECT_EQ(floorLog->contacts.size(), 2u);
}

TEST_F(ContactTest, FastBallsHitThinWallsInsteadOfPassingThrough)
{
    // The wall reaches from z = 19.9 to 20.1. At 140 units a second the ball, 1 unit across, needs
    // about 9 ms to pass from touching one side to clear of the other, so a longer step could jump
    // the wall if just its end positions were tested.
    Orvel::GameObject* wall = StaticBox("Wall", {0.0f, 0.0f, 20.0f}, {10.0f, 10.0f, 0.2f});
    auto* wallLog = wall->AddComponent<ContactRecorder>();
    Orvel::GameObject* ball = Ball("Ball", {0.0f, 0.0f, 0.0f}, 0.5f);
    BodyOf(ball).SetUseGravity(false);
    BodyOf(ball).SetVelocity({0.0f, 0.0f, 140.0f});
    Steps(20);
    EXPECT_LT(ball->transform().Position().z, 20.0f);
    ASSERT_EQ(wallLog->contacts.size(), 1u);
    EXPECT_NEAR(glm::length(wallLog->contacts[0].relativeVelocity), 140.0f, 1.0f);
}

TEST_F(ContactTest, TwoBodiesMeetingHeadOnSeeTheirClosingSpeed)
{
    Orvel::GameObject* a = Ball("A", {-3.0f, 1.0f, 0.0f});
    Orvel::GameObject* b = Ball("B", {3.0f, 1.0f, 0.0f});
    for (auto* o : {a, b})
        BodyOf(o).SetUseGravity(false);
    BodyOf(a).SetVelocity({4.0f, 0.0f, 0.0f});
    BodyOf(b).SetVelocity({-6.0f, 0.0f, 0.0f});
    auto* aLog = a->AddComponent<ContactRecorder>();
    auto* bLog = b->AddComponent<ContactRecorder>();
    Steps(60);
    ASSERT_EQ(aLog->contacts.size(), 1u);
    ASSERT_EQ(bLog->contacts.size(), 1u);
    // B's velocity minus A's is -6 - 4 = -10 as seen from A, and 10 as seen from B.
    EXPECT_NEAR(aLog->contacts[0].relativeVelocity.x, -10.0f, 1e-3f);
    EXPECT_NEAR(bLog->contacts[0].relativeVelocity.x, 10.0f, 1e-3f);
    EXPECT_EQ(aLog->contacts[0].frame, bLog->contacts[0].frame);
}

TEST_F(ContactTest, TriggersReportOnlyTheObjectThatEntersThemOnce)
{
    // The box spans -1 to 1 in x and z. The bystander's nearest point is at z = 1.52 - 0.5 = 1.02,
    // which leaves a gap of 0.02.
    Orvel::GameObject* pickup = StaticBox("Pickup", {0.0f, 1.0f, 0.0f}, glm::vec3(2.0f));
    pickup->GetComponent<Orvel::BoxCollider>()->SetTrigger(true);
    auto* pickupLog = pickup->AddComponent<ContactRecorder>();
    Orvel::GameObject* runner = Ball("Runner", {-4.0f, 1.0f, 0.0f});
    Orvel::GameObject* bystander = Ball("Bystander", {0.0f, 1.0f, 1.52f}, 0.5f);
    for (auto* o : {runner, bystander})
        BodyOf(o).SetUseGravity(false);
    BodyOf(runner).SetVelocity({2.0f, 0.0f, 0.0f});
    auto* runnerLog = runner->AddComponent<ContactRecorder>();
    auto* bystanderLog = bystander->AddComponent<ContactRecorder>();
    Steps(150);
    EXPECT_EQ(pickupLog->triggers, std::vector<std::string>{"Runner"});
    EXPECT_EQ(runnerLog->triggers, std::vector<std::string>{"Pickup"});
    EXPECT_TRUE(bystanderLog->triggers.empty()) << "2 cm away is not touching";
    EXPECT_TRUE(pickupLog->contacts.empty());
    EXPECT_TRUE(runnerLog->contacts.empty());
    EXPECT_NEAR(runner->transform().Position().y, 1.0f, 1e-4f) << "a trigger does not stop anything";
    // Beyond 1 + 0.5 the runner has left the box on the far side, so the single entry above covers
    // the whole passage.
    EXPECT_GT(runner->transform().Position().x, 1.5f);
}

TEST_F(ContactTest, BodiesCarryTheirTriggers)
{
    // A trigger on a moving body meets a static object it moves into.
    Orvel::GameObject* post = StaticBox("Post", {5.0f, 1.0f, 0.0f}, glm::vec3(1.0f));
    auto* postLog = post->AddComponent<ContactRecorder>();
    Orvel::GameObject* carrier = Ball("Carrier", {0.0f, 1.0f, 0.0f});
    // The ball's own collider is the trigger here, so the carrier passes on as a trigger would and
    // the post is told of it by name.
    carrier->GetComponent<Orvel::SphereCollider>()->SetTrigger(true);
    BodyOf(carrier).SetUseGravity(false);
    BodyOf(carrier).SetVelocity({3.0f, 0.0f, 0.0f});
    Steps(100);
    EXPECT_EQ(postLog->triggers, std::vector<std::string>{"Carrier"});
}

/// Destroys or deactivates an object from inside its callbacks.
class Breaker : public Orvel::Behaviour
{
public:
    // What to do to the scene when a callback arrives. The two actions on the other object do
    // nothing if it is null.
    enum class Action
    {
        DestroySelf,
        DestroyOther,
        DeactivateOther,
    };
    Action action = Action::DestroySelf;
    // Counts contact and trigger callbacks together.
    int calls = 0;
    void OnContactBegin(const Orvel::Contact& contact) override
    {
        // Counted before Act(), because DestroySelf destroys the object this component belongs to.
        // No member should be touched once Act() has returned.
        ++calls;
        Act(contact.other.Get());
    }
    void OnTriggerEnter(Orvel::Collider& other) override
    {
        ++calls;
        Act(&other.gameObject());
    }
    // Runs inside a physics callback and changes the scene there and then, not after the step.
    // This is the situation the tests below are about.
    void Act(Orvel::GameObject* other)
    {
        Orvel::Scene& s = scene();
        switch (action)
        {
        case Action::DestroySelf:
            s.DestroyImmediate(&gameObject());
            break;
        case Action::DestroyOther:
            if (other)
                s.DestroyImmediate(other);
            break;
        case Action::DeactivateOther:
            if (other)
                other->SetActive(false);
            break;
        }
    }
};

TEST_F(ContactTest, ObjectsDestroyedInsideTheirCallbacksGetNoMoreCalls)
{
    Orvel::GameObject* floor = StaticBox("Floor");
    auto* floorLog = floor->AddComponent<ContactRecorder>();
    for (int i = 0; i < 4; ++i)
    {
        Orvel::GameObject* ball = Ball("Ball" + std::to_string(i), {2.0f * static_cast<float>(i), 1.0f, 0.0f});
        ball->AddComponent<Breaker>()->action = Breaker::Action::DestroySelf;
    }
    Steps(100);
    // The floor is still in the scene, so a static box does not count as a body.
    EXPECT_EQ(physics().BodyCount(), 0);
    // An upper bound, because a ball may be gone before the floor's own callback for that contact
    // is due. More than four would mean that a ball was reported twice.
    EXPECT_LE(floorLog->contacts.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(scene().Find("Ball" + std::to_string(i)), nullptr);
}

TEST_F(ContactTest, DestroyingTheOtherObjectInsideACallbackIsSafe)
{
    Orvel::GameObject* floor = StaticBox("Floor");
    floor->AddComponent<Breaker>()->action = Breaker::Action::DestroyOther;
    std::vector<ContactRecorder*> logs;
    for (int i = 0; i < 4; ++i)
    {
        Orvel::GameObject* ball = Ball("Ball" + std::to_string(i), {2.0f * static_cast<float>(i), 1.0f, 0.0f});
        logs.push_back(ball->AddComponent<ContactRecorder>());
    }
    Steps(100);
    // The floor destroys each ball at its first touch, so four balls give exactly four calls.
    EXPECT_EQ(floor->GetComponent<Breaker>()->calls, 4);
    EXPECT_EQ(physics().BodyCount(), 0);
}

TEST_F(ContactTest, DeactivatingAPickupInsideTheCallbackRemovesItFromTheWorld)
{
    Orvel::GameObject* pickup = StaticBox("Pickup", {0.0f, 1.0f, 0.0f}, glm::vec3(1.0f));
    pickup->GetComponent<Orvel::BoxCollider>()->SetTrigger(true);
    auto* pickupLog = pickup->AddComponent<ContactRecorder>();
    Orvel::GameObject* player = Ball("Player", {-3.0f, 1.0f, 0.0f});
    player->AddComponent<Breaker>()->action = Breaker::Action::DeactivateOther;
    BodyOf(player).SetUseGravity(false);
    BodyOf(player).SetVelocity({2.0f, 0.0f, 0.0f});
    Steps(100);
    EXPECT_EQ(player->GetComponent<Breaker>()->calls, 1);
    EXPECT_FALSE(pickup->ActiveSelf());
    // The player may switch the pickup off before the pickup's own callback is due, so both 0 and
    // 1 are accepted.
    EXPECT_LE(pickupLog->triggers.size(), 1u);

    // Back on, in the way of a second pass: it reports again.
    pickupLog->triggers.clear();
    pickup->SetActive(true);
    // No velocity is set for the second pass: it relies on the player still moving at 2 units a
    // second along x after SetPosition.
    BodyOf(player).SetPosition({-3.0f, 1.0f, 0.0f});
    Steps(100);
    EXPECT_EQ(player->GetComponent<Breaker>()->calls, 2);
}

TEST_F(ContactTest, KinematicBodiesTouchingKinematicOrStaticOnesReportNothing)
{
    StaticBox("Floor");
    // A spans x from -0.5 to 0.5 and B from 0.4 to 1.4, so they overlap by 0.1, and both stand on
    // the floor. A thus touches a kinematic and a static object at once.
    Orvel::GameObject* a = Box("A", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f));
    Orvel::GameObject* b = Box("B", {0.9f, 0.5f, 0.0f}, glm::vec3(1.0f));
    BodyOf(a).SetKinematic(true);
    BodyOf(b).SetKinematic(true);
    auto* aLog = a->AddComponent<ContactRecorder>();
    Steps(20);
    EXPECT_TRUE(aLog->contacts.empty());
    // A dynamic body touching it does.
    Ball("Ball", {0.0f, 2.0f, 0.0f});
    Steps(60);
    // The ball lands on A's top at y = 1. Its entry is the first in the list, so the silence
    // before was not due to the recorder.
    ASSERT_EQ(aLog->contacts.size(), 1u);
    EXPECT_EQ(aLog->contacts[0].other, "Ball");
}

} // namespace
