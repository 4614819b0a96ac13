/*
 * Reads the PhysicsProxy behind each broadphase entry and lets Pairs decide by body, layer and
 * mobility whether the two may meet. An entry without a collision object or a proxy pairs with
 * nothing.
 */
#include "engine/physics/CollisionFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace Orvel
{

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const auto* pa = a ? static_cast<const PhysicsProxy*>(a->getUserPointer()) : nullptr;
    const auto* pb = b ? static_cast<const PhysicsProxy*>(b->getUserPointer()) : nullptr;
    return pa && pb && Pairs(*pa, *pb);
}

bool CollisionFilter::Pairs(const PhysicsProxy& a, const PhysicsProxy& b) const
{
    // Two static colliders both have a null body, so equal pointers count only when there is a
    // body.
    if (a.body && a.body == b.body)
        return false;
    if (!_matrix.Collides(a.layer, b.layer))
        return false;
    if (a.trigger || b.trigger)
        return a.mobility != Mobility::Static || b.mobility != Mobility::Static;
    return a.mobility == Mobility::Dynamic || b.mobility == Mobility::Dynamic;
}

} // namespace Orvel
