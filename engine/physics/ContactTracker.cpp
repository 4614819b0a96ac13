/*
 * Compares the pairs touching after a step with those of the step before and turns the new ones
 * into calls on game objects. Gather passes the manifolds to Consider, which records a pair's key
 * in _current and queues an event when the key is not in _previous; the sorted _current then
 * becomes _previous. Deliver is a separate call, so callbacks do not run while the manifolds are
 * being read. Gather empties the queue first, so events must be delivered before the next Gather
 * or they are lost.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

namespace Orvel
{
namespace
{
// Gives one key for a pair in either order, with the smaller serial in the high half: (7, 3) and
// (3, 7) both give (3 << 32) | 7.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b)
{
    if (a > b)
        std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}
} // namespace

ContactTracker::ContactTracker()
{
    _previous.reserve(256);
    _current.reserve(256);
    _events.reserve(64);
}

// A proxy that names a collider answers at once; a body's proxy needs the child index to tell
// which of its colliders was hit.
Collider* ContactTracker::ColliderOf(const PhysicsProxy& proxy, int childIndex)
{
    if (proxy.collider)
        return proxy.collider;
    return proxy.body ? proxy.body->ColliderAt(childIndex) : nullptr;
}

void ContactTracker::Gather(btCollisionDispatcher& dispatcher, const DynamicsWorld& world)
{
    _current.clear();
    _events.clear();
    _order = 0;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i)
        Consider(*dispatcher.getManifoldByIndexInternal(i), false);
    const int predicted = world.PredictiveManifoldCount();
    for (int i = 0; i < predicted; ++i)
        Consider(*world.PredictiveManifold(i), true);

    // Sorted because Consider looks keys up in _previous by binary search, and rid of duplicates
    // so that TouchingCount counts pairs. The swap below lets both buffers keep their memory.
    std::sort(_current.begin(), _current.end());
    _current.erase(std::unique(_current.begin(), _current.end()), _current.end());
    _previous.swap(_current);
    _current.clear();

    // A pair found by several manifolds is reported once, in the order it was first found.
    std::sort(_events.begin(), _events.end(),
              [](const PendingEvent& a, const PendingEvent& b)
              { return a.key != b.key ? a.key < b.key : a.order < b.order; });
    _events.erase(std::unique(_events.begin(), _events.end(),
                              [](const PendingEvent& a, const PendingEvent& b) { return a.key == b.key; }),
                  _events.end());
    // Sorting by key served only to bring duplicates together; this puts the events back in the
    // order they were found.
    std::sort(_events.begin(), _events.end(),
              [](const PendingEvent& a, const PendingEvent& b) { return a.order < b.order; });
}

void ContactTracker::Consider(const btPersistentManifold& manifold, bool predictive)
{
    // A manifold without points does not keep its pair touching, so unless another manifold holds
    // the pair, its period ends and it can begin again later.
    const int count = manifold.getNumContacts();
    if (count == 0)
        return;
    const auto* pa = static_cast<const PhysicsProxy*>(manifold.getBody0()->getUserPointer());
    const auto* pb = static_cast<const PhysicsProxy*>(manifold.getBody1()->getUserPointer());
    if (!pa || !pb)
        return;
    // Distances are negative where shapes overlap, so the smallest is the deepest. That point
    // names the two colliders and gives the event its position and normal, while an impulse at any
    // point sets pushed.
    int deepest = 0;
    bool pushed = false;
    for (int k = 0; k < count; ++k)
    {
        const btManifoldPoint& p = manifold.getContactPoint(k);
        if (p.getDistance() < manifold.getContactPoint(deepest).getDistance())
            deepest = k;
        pushed = pushed || p.getAppliedImpulse() > 0.0f;
    }
    const btManifoldPoint& point = manifold.getContactPoint(deepest);
    Collider* ca = ColliderOf(*pa, point.m_index0);
    Collider* cb = ColliderOf(*pb, point.m_index1);
    if (!ca || !cb)
        return;
    const std::uint64_t key = PairKey(ca->_serial, cb->_serial);
    // _previous does not change during the pass, so a new pair with two manifolds queues two
    // events, and Gather drops the second.
    const bool touching = std::binary_search(_previous.begin(), _previous.end(), key);
    // Only new pairs take the distance test: an ordinary contact 0.01 apart does not begin, but a
    // pair already touching goes on at 0.01.
    if (!touching)
    {
        // A predicted contact counts once the solver acted on it: the bodies meet by the end of the step.
        const bool begins = predictive ? pushed : point.getDistance() <= kBeginDistance;
        if (!begins)
            return;
    }
    // Recorded for continuing pairs too, or the next step would take them for new ones.
    _current.push_back(key);
    if (touching)
        return;

    PendingEvent event;
    event.colliderA = ca;
    event.colliderB = cb;
    event.bodyA = pa->body;
    event.bodyB = pb->body;
    // A predicted contact's first point is the fast body's centre; its second is where it will touch.
    event.point = predictive
                      ? ToGlm(point.getPositionWorldOnB())
                      : 0.5f * (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB()));
    event.normal = ToGlm(point.m_normalWorldOnB);
    // A party without a body is static and counts as still. With A falling at (0, -3, 0) onto a
    // static B, the relative velocity vb - va is (0, 3, 0).
    const glm::vec3 va = pa->body ? pa->body->StepVelocityAt(event.point) : glm::vec3(0.0f);
    const glm::vec3 vb = pb->body ? pb->body->StepVelocityAt(event.point) : glm::vec3(0.0f);
    event.relativeVelocity = vb - va;
    event.key = key;
    event.order = _order++;
    event.trigger = pa->trigger || pb->trigger;
    _events.push_back(event);
}

void ContactTracker::Deliver()
{
    for (std::size_t i = 0; i < _events.size(); ++i)
    {
        const PendingEvent& event = _events[i];
        DeliverSide(event, true);
        DeliverSide(event, false);
    }
    _events.clear();
}

void ContactTracker::DeliverSide(const PendingEvent& event, bool sideA)
{
    const Ref<Collider>& self = sideA ? event.colliderA : event.colliderB;
    const Ref<Collider>& other = sideA ? event.colliderB : event.colliderA;
    const Ref<Rigidbody>& selfBody = sideA ? event.bodyA : event.bodyB;
    const Ref<Rigidbody>& otherBody = sideA ? event.bodyB : event.bodyA;
    // The first round serves the collider's own object, the second its body's object when that is
    // a different one, as for a collider on a child of the body.
    for (int receiverIndex = 0; receiverIndex < 2; ++receiverIndex)
    {
        // Re-read the handles before each call: the previous call may have destroyed either side.
        Collider* mine = self.Get();
        Collider* theirs = other.Get();
        if (!mine || !theirs)
            return;
        GameObject* receiver = &mine->gameObject();
        if (receiverIndex == 1)
        {
            Rigidbody* body = selfBody.Get();
            if (!body || &body->gameObject() == receiver)
                return;
            receiver = &body->gameObject();
        }
        // Skips this receiver only: an inactive collider object must not keep its body's object
        // from being told.
        if (!receiver->ActiveInHierarchy() || receiver->IsDestroying())
            continue;
        if (event.trigger)
        {
            receiver->SendTriggerEnter(*theirs);
            continue;
        }
        Contact contact;
        contact.other = &theirs->gameObject();
        contact.otherCollider = theirs;
        contact.otherBody = otherBody.Get();
        contact.thisCollider = mine;
        // The event holds B's velocity relative to A and a normal toward A, so side B gets both
        // negated.
        contact.relativeVelocity = sideA ? event.relativeVelocity : -event.relativeVelocity;
        contact.point = event.point;
        contact.normal = sideA ? event.normal : -event.normal;
        receiver->SendContactBegin(contact);
    }
}

// _order needs no reset here, since Gather starts it from 0.
void ContactTracker::Clear()
{
    _previous.clear();
    _current.clear();
    _events.clear();
}

} // namespace Orvel
