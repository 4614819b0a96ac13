/*
 * Keeps a collider's settings and its place in the physics world in step. Enabling hands the
 * collider to the PhysicsWorld instance, and disabling or destruction takes it out through _world,
 * the pointer that also tells the setters whether there is a world to notify. The checked setters
 * refuse bad values first, then store, then notify. Shape edits also set _shapeDirty, which
 * EnsureShape clears when it makes the shape anew.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace Orvel
{

Collider::Collider()
{
    // Lets ContactTracker::ColliderOf get from the proxy to this collider directly, without a
    // child index.
    _proxy.collider = this;
}

Collider::~Collider()
{
    // A collider destroyed while _world is set has to leave it here, before its shape and
    // collision object go with the other members.
    if (_world)
        _world->RemoveCollider(*this);
}

void Collider::OnEnabled()
{
    if (PhysicsWorld* world = PhysicsWorld::Instance())
        world->AddCollider(*this);
}

void Collider::OnDisabled()
{
    if (_world)
        _world->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger)
{
    if (trigger == _isTrigger)
        return;
    // The world hears of the change before the flag flips, while StandAlone() still answers for
    // the old kind.
    if (_world)
        _world->ColliderKindChanging(*this);
    _isTrigger = trigger;
    // The broadphase filter and the contact tracker read this copy, so both flags must agree
    // before the attachment is resolved.
    _proxy.trigger = trigger;
    if (_world)
        _world->ResolveAttachment(*this);
}

bool Collider::SetFriction(float friction)
{
    if (!IsFinite(friction) || friction < 0.0f)
    {
        Refuse("refused friction " + std::to_string(friction) + " (it must be finite and not negative)");
        return false;
    }
    _friction = friction;
    MaterialChanged();
    return true;
}

bool Collider::SetBounciness(float bounciness)
{
    if (!IsFinite(bounciness) || bounciness < 0.0f || bounciness > 1.0f)
    {
        Refuse("refused bounciness " + std::to_string(bounciness) + " (it must be from 0 to 1)");
        return false;
    }
    _bounciness = bounciness;
    MaterialChanged();
    return true;
}

bool Collider::SetCenter(const glm::vec3& center)
{
    if (!IsFinite(center))
    {
        Refuse("refused a centre that is not finite");
        return false;
    }
    _center = center;
    ShapeChanged();
    return true;
}

Rigidbody* Collider::AttachedRigidbody() const
{
    // A hierarchy version that differs from the synced one means the nearest body may be another
    // by now, so the attachment is resolved before answering; this is why a const getter casts
    // const away.
    if (_world && transform().HierarchyVersion() != _syncedHierarchy)
        _world->ResolveAttachment(const_cast<Collider&>(*this));
    return _attached;
}

void Collider::ShapeChanged()
{
    _shapeDirty = true;
    if (_world)
        _world->ColliderChanged(*this);
}

// Friction and bounciness do not alter the geometry, so _shapeDirty stays as it is and the shape
// is kept.
void Collider::MaterialChanged()
{
    if (_world)
        _world->ColliderChanged(*this);
}

void Collider::Refuse(const std::string& what) const
{
    LogWarning((Type() ? Type()->name : std::string("Collider")) + " '" + Name() + "': " + what);
}

bool Collider::EnsureShape(const glm::vec3& scale)
{
    if (_shape && !_shapeDirty && scale == _shapeScale)
        return true;
    // CreateShape gets magnitudes, so a mirrored scale of -2 makes the same shape as 2; the signed
    // scale is what the next call compares.
    _shape = CreateShape(glm::abs(scale));
    _shapeScale = scale;
    // Cleared even when no shape could be made: the null _shape by itself makes the next call try
    // again.
    _shapeDirty = false;
    return _shape != nullptr;
}

ORVEL_REGISTER_TYPE(Collider, Component)
{
    type.Property<bool>(
            "isTrigger", [](const Collider& c) { return c.IsTrigger(); },
            [](Collider& c, bool v) { c.SetTrigger(v); })
        .Property<glm::vec3>(
            "center", [](const Collider& c) { return c.Center(); },
            [](Collider& c, glm::vec3 v) { c.SetCenter(v); })
        .Property<float>(
            "friction", [](const Collider& c) { return c.Friction(); },
            [](Collider& c, float v) { c.SetFriction(v); })
        .Property<float>(
            "bounciness", [](const Collider& c) { return c.Bounciness(); },
            [](Collider& c, float v) { c.SetBounciness(v); });
}

} // namespace Orvel
