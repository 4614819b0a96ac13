/*
 * Wraps a Bullet body that exists for as long as the component does and joins the physics world
 * while enabled. Setters check their input, store the value, write it to the Bullet body and wake
 * it, so they work with or without a world. The pose lives in two places, the transform and the
 * Bullet body; comparing the transform's version with _syncedVersion tells which one to read.
 * BuildShape turns the attached solid colliders into one Bullet shape and derives inertia, surface
 * values and sweep settings from it, and ClearShape undoes that and marks the shape for
 * rebuilding.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Explosion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvel
{
namespace
{
// Friction of a body that has no usable collider to take it from.
constexpr float kDefaultFriction = 0.6f;
// Inertia per unit mass of a body without colliders: a solid ball of radius 0.5.
constexpr float kBareUnitInertia = 0.1f;

/// The shape of a body without colliders: it moves but touches nothing. Never freed, so that bodies
/// destroyed late at exit may still point at it.
btCompoundShape& EmptyShape()
{
    // Shared by the bodies without colliders, so nothing may add children to it. The arguments ask
    // for no bounds tree and no room for children.
    static btCompoundShape* shape = new btCompoundShape(false, 0);
    return *shape;
}

/// Bullet scales the velocity by (1 - damping)^dt each step; this makes it exp(-drag * dt).
float DampingFor(float drag)
{
    // (1 - (1 - e^-drag))^dt is e^(-drag * dt), so the loss does not depend on the step length. A
    // drag of 0.5 gives a damping of about 0.393, leaving 0.607 of the velocity after one second;
    // a drag of 0 gives no damping.
    return 1.0f - std::exp(-drag);
}
} // namespace

Rigidbody::Rigidbody()
{
    // There is no motion state (the null), so Bullet does not write poses to the transform by
    // itself; they have to be read from the body's world transform.
    btRigidBody::btRigidBodyConstructionInfo info(_mass, nullptr, &EmptyShape(), ToBt(_unitInertia * _mass));
    info.m_linearDamping = DampingFor(_drag);
    info.m_angularDamping = DampingFor(_angularDrag);
    info.m_friction = kDefaultFriction;
    _body = std::make_unique<btRigidBody>(info);
    // Leads from a Bullet object found in a contact or query back to this component. The proxy is
    // a member, so the pointer holds as long as the body does.
    _body->setUserPointer(&_proxy);
    _proxy.body = this;
    _proxy.mobility = Mobility::Dynamic;
}

Rigidbody::~Rigidbody()
{
    // The world keeps raw pointers to its bodies, so it has to let go while the Bullet body still
    // exists; members are destroyed after this.
    if (_world)
        _world->RemoveBody(*this);
}

void Rigidbody::OnEnabled()
{
    if (PhysicsWorld* world = PhysicsWorld::Instance())
        world->AddBody(*this);
}

void Rigidbody::OnDisabled()
{
    // Goes by the world this body belongs to, not by Instance(), which may be null or another
    // world by now.
    if (_world)
        _world->RemoveBody(*this);
}

// ---------------------------------------------------------------------------------------------------------
// Mass, damping and switches

bool Rigidbody::SetMass(float mass)
{
    // Zero is refused because Bullet reads a mass of 0 as immovable. While the body is kinematic
    // the new mass is just stored, and ApplyMobility hands it to Bullet when the body turns
    // dynamic again.
    if (!IsFinite(mass) || mass <= 0.0f)
    {
        Refuse("refused mass " + std::to_string(mass) + " (it must be positive and finite)");
        return false;
    }
    _mass = mass;
    ApplyMobility();
    WakeUp();
    return true;
}

bool Rigidbody::SetDrag(float drag)
{
    if (!IsFinite(drag) || drag < 0.0f)
    {
        Refuse("refused drag " + std::to_string(drag) + " (it must be finite and not negative)");
        return false;
    }
    _drag = drag;
    // Bullet takes both dampings in one call, so the unchanged one is passed again.
    _body->setDamping(DampingFor(_drag), DampingFor(_angularDrag));
    WakeUp();
    return true;
}

bool Rigidbody::SetAngularDrag(float drag)
{
    if (!IsFinite(drag) || drag < 0.0f)
    {
        Refuse("refused angular drag " + std::to_string(drag) + " (it must be finite and not negative)");
        return false;
    }
    _angularDrag = drag;
    _body->setDamping(DampingFor(_drag), DampingFor(_angularDrag));
    WakeUp();
    return true;
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    _useGravity = useGravity;
    ApplyGravity();
    WakeUp();
}

void Rigidbody::SetKinematic(bool kinematic)
{
    if (kinematic == _isKinematic)
        return;
    // The flag comes first because ApplyMobility reads it. Gravity follows mobility because Bullet
    // turns an acceleration into a force through the mass, and skips that while the mass is zero.
    _isKinematic = kinematic;
    ApplyMobility();
    ApplyGravity();
    // The next kinematic step measures its motion from here, not from a stale pose.
    _body->setInterpolationWorldTransform(_body->getWorldTransform());
    // Bullet sorts bodies into static and moving when they are added, so a change of kind needs
    // the body to be added again.
    _readd = true;
    WakeUp();
}

void Rigidbody::ApplyMobility()
{
    // Read before setMassProps, which changes the static flag itself; the value worked out here is
    // written back last and decides.
    int flags = _body->getCollisionFlags();
    if (_isKinematic)
    {
        // Zero mass and inertia give zero inverses, so contacts and forces cannot move the body.
        _body->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
        _proxy.mobility = Mobility::Kinematic;
    }
    else
    {
        // Inertia grows in proportion to mass, so the value for unit mass is just scaled: 0.1 per
        // axis at mass 2 gives 0.2. Bullet also rescales its gravity force here, which is why
        // SetMass does not call ApplyGravity.
        _body->setMassProps(_mass, ToBt(_unitInertia * _mass));
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        _proxy.mobility = Mobility::Dynamic;
    }
    _body->setCollisionFlags(flags);
    // Recomputes the world-space inverse inertia, which AddTorque reads and which would otherwise
    // still belong to the old mass.
    _body->updateInertiaTensor();
}

void Rigidbody::ApplyGravity()
{
    // Outside a world the default settings stand in for the world's gravity.
    const glm::vec3 gravity = _world ? _world->Gravity() : PhysicsSettings{}.gravity;
    const int flags = _body->getFlags();
    if (_useGravity)
    {
        _body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        _body->setGravity(ToBt(gravity));
    }
    else
    {
        // Without this flag Bullet would give the body the world's gravity again when it is added
        // or when the world's gravity changes.
        _body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        _body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Motion

glm::vec3 Rigidbody::Velocity() const
{
    return ToGlm(_body->getLinearVelocity());
}
glm::vec3 Rigidbody::AngularVelocity() const
{
    return ToGlm(_body->getAngularVelocity());
}

bool Rigidbody::SetVelocity(const glm::vec3& velocity)
{
    if (RefuseIfNotFinite(velocity, "velocity"))
        return false;
    _body->setLinearVelocity(ToBt(velocity));
    WakeUp();
    return true;
}

bool Rigidbody::SetAngularVelocity(const glm::vec3& velocity)
{
    if (RefuseIfNotFinite(velocity, "angular velocity"))
        return false;
    _body->setAngularVelocity(ToBt(velocity));
    WakeUp();
    return true;
}

bool Rigidbody::AddForce(const glm::vec3& force, ForceMode mode)
{
    if (RefuseIfNotFinite(force, "force"))
        return false;
    // A kinematic body accepts the call and ignores it: the result is true, and the body is not
    // woken.
    if (_isKinematic)
        return true;
    // For mass 2, a value of 10 and a step of 0.02 s, leaving drag aside, the speed gained is 0.1
    // as Force, 0.2 as Acceleration, 5 as Impulse and 10 as VelocityChange. The first two add to a
    // total that acts over the next step; the other two change the velocity at once.
    switch (mode)
    {
    case ForceMode::Force:
        _body->applyCentralForce(ToBt(force));
        break;
    case ForceMode::Acceleration:
        _body->applyCentralForce(ToBt(force * _mass));
        break;
    case ForceMode::Impulse:
        _body->applyCentralImpulse(ToBt(force));
        break;
    case ForceMode::VelocityChange:
        _body->setLinearVelocity(_body->getLinearVelocity() + ToBt(force));
        break;
    }
    WakeUp();
    return true;
}

bool Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode)
{
    if (RefuseIfNotFinite(torque, "torque"))
        return false;
    if (_isKinematic)
        return true;
    switch (mode)
    {
    case ForceMode::Force:
        _body->applyTorque(ToBt(torque));
        break;
    case ForceMode::Acceleration:
        // Inverting the inverse inertia gives the world-space inertia, and inertia times angular
        // acceleration is torque. The kinematic check above matters here, as that body's inverse
        // is zero and cannot be inverted.
        _body->applyTorque(_body->getInvInertiaTensorWorld().inverse() * ToBt(torque));
        break;
    case ForceMode::Impulse:
        _body->applyTorqueImpulse(ToBt(torque));
        break;
    case ForceMode::VelocityChange:
        _body->setAngularVelocity(_body->getAngularVelocity() + ToBt(torque));
        break;
    }
    WakeUp();
    return true;
}

bool Rigidbody::AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode)
{
    if (!IsFinite(force) || !IsFinite(center) || !IsFinite(radius) || !IsFinite(upwardsModifier) ||
        radius <= 0.0f)
    {
        Refuse("refused an explosion with values that are not finite or a radius that is not positive");
        return false;
    }
    // The push is worked out for the body's origin, not its nearest surface, and is applied
    // centrally, so an explosion adds no spin.
    const glm::vec3 push = ExplosionForceAt(force, center, radius, upwardsModifier, Position());
    // A body that gets no push is left asleep.
    if (push == glm::vec3(0.0f))
        return true;
    return AddForce(push, mode);
}

// ---------------------------------------------------------------------------------------------------------
// Pose

glm::vec3 Rigidbody::Position() const
{
    // A transform written since the last step is where the body goes before the next one.
    if (!_world || transform().Version() != _syncedVersion)
        return transform().Position();
    return ToGlm(_body->getWorldTransform().getOrigin());
}

glm::quat Rigidbody::Rotation() const
{
    // Has to make the same choice as Position(), so that a caller reading both gets one consistent
    // pose.
    if (!_world || transform().Version() != _syncedVersion)
        return transform().Rotation();
    return ToGlm(_body->getWorldTransform().getRotation());
}

bool Rigidbody::SetPosition(const glm::vec3& position)
{
    if (RefuseIfNotFinite(position, "position"))
        return false;
    // Taken before the write below raises the version. With both at 7, the write gives 8 and
    // _syncedVersion follows. If game code had already made it 8, _syncedVersion stays at 7, so
    // the next sync still sees that earlier change, which may include more than the pose.
    const bool synced = transform().Version() == _syncedVersion;
    const glm::quat rotation = Rotation();
    Place(position, rotation, false);
    transform().SetPositionAndRotation(position, rotation);
    if (synced)
        _syncedVersion = transform().Version();
    // A jump should not be drawn as a glide from the old place.
    _drawn.Snap();
    WakeUp();
    return true;
}

bool Rigidbody::SetRotation(const glm::quat& rotation)
{
    // Length need not be 1, since the rotation is normalized below: (2, 0, 0, 0) with w first
    // becomes the identity.
    if (!IsUsableRotation(rotation))
    {
        Refuse("refused a rotation that is not finite or has no length");
        return false;
    }
    const bool synced = transform().Version() == _syncedVersion;
    const glm::vec3 position = Position();
    const glm::quat q = glm::normalize(rotation);
    Place(position, q, false);
    transform().SetPositionAndRotation(position, q);
    if (synced)
        _syncedVersion = transform().Version();
    _drawn.Snap();
    WakeUp();
    return true;
}

bool Rigidbody::MovePosition(const glm::vec3& position)
{
    // A dynamic body is simply teleported; sweeping is for kinematic bodies.
    if (!_isKinematic)
        return SetPosition(position);
    if (RefuseIfNotFinite(position, "position"))
        return false;
    const bool synced = transform().Version() == _syncedVersion;
    const glm::quat rotation = Rotation();
    // Sweeping keeps the old start pose, so the step sees motion and not a jump: 0.1 units in a
    // step of 0.02 s counts as a speed of 5. Several calls before one step are measured from the
    // same start to the last target.
    Place(position, rotation, true);
    transform().SetPositionAndRotation(position, rotation);
    if (synced)
        _syncedVersion = transform().Version();
    _movedThisStep = true;
    WakeUp();
    return true;
}

void Rigidbody::Place(const glm::vec3& position, const glm::quat& rotation, bool sweep)
{
    const btTransform pose = ToBt(position, rotation);
    _body->setWorldTransform(pose);
    // With both poses equal, the step measures no motion, so a teleport gives a kinematic body no
    // velocity.
    if (!sweep)
        _body->setInterpolationWorldTransform(pose);
    // Refreshes the broadphase bounds at once, so that the body is looked for at its new place.
    // Outside the Bullet world it has no bounds to refresh.
    if (_inWorld)
        _world->_dynamics->updateSingleAabb(_body.get());
}

// ---------------------------------------------------------------------------------------------------------
// Sleeping

void Rigidbody::WakeUp()
{
    // The forced form is needed because Bullet otherwise ignores the call for static and kinematic
    // bodies.
    _body->activate(true);
}

bool Rigidbody::IsSleeping() const
{
    // A body that merely wants to sleep still counts as awake.
    return _body->getActivationState() == ISLAND_SLEEPING;
}

// ---------------------------------------------------------------------------------------------------------
// Shape

void Rigidbody::BuildShape()
{
    // Child offsets are measured from the Bullet pose, so it must already match the transform when
    // this runs.
    const btTransform& pose = _body->getWorldTransform();
    const glm::vec3 position = ToGlm(pose.getOrigin());
    const glm::quat toLocal = glm::inverse(ToGlm(pose.getRotation()));
    // Holds the solids that have a shape, in compound order. ColliderAt and FollowChild rely on an
    // index here being the child index in Bullet.
    _children.clear();
    float inner = std::numeric_limits<float>::infinity();
    for (Collider* c : _solids)
    {
        const glm::vec3 scale = c->transform().LossyScale();
        if (!c->EnsureShape(scale))
            continue;
        _children.push_back(c);
        inner = std::min(inner, c->InnerRadius(glm::abs(scale)));
    }

    // Keeps the old compound alive until the body points at its new shape; it is freed when the
    // function returns.
    std::unique_ptr<btCompoundShape> previous = std::move(_compound);
    btCollisionShape* shape = &EmptyShape();
    _proxy.collider = nullptr;
    // One collider on the body's own object with no offset needs no compound. The body then
    // borrows the collider's shape, so ClearShape must run before that shape goes away. The proxy
    // names the collider directly, as a plain shape has no children to tell apart.
    if (_children.size() == 1 && &_children[0]->transform() == &transform() &&
        _children[0]->Center() == glm::vec3(0.0f))
    {
        shape = _children[0]->_shape.get();
        _proxy.collider = _children[0];
    }
    else if (!_children.empty())
    {
        // The first argument asks for a bounds tree over the children: four are tested one by one,
        // five get a tree.
        _compound =
            std::make_unique<btCompoundShape>(_children.size() > 4, static_cast<int>(_children.size()));
        for (Collider* c : _children)
        {
            const Transform& t = c->transform();
            // Bullet transforms carry no scale, so it goes into the shape and, through
            // TransformPoint, into the center. With an unrotated body at x = 10 and a child at x =
            // 12 with scale 2 and center 0.5, the center lies at 13 and the local offset is 3.
            const glm::vec3 center = t.TransformPoint(c->Center());
            const btTransform local(ToBt(glm::normalize(toLocal * t.Rotation())),
                                    ToBt(toLocal * (center - position)));
            _compound->addChildShape(local, c->_shape.get());
        }
        shape = _compound.get();
    }
    _body->setCollisionShape(shape);

    _unitInertia = glm::vec3(kBareUnitInertia);
    if (!_children.empty())
    {
        btVector3 inertia;
        // Computed for mass 1, so that SetMass can rescale it without a rebuild. The body turns
        // about its transform's origin, wherever the colliders sit.
        shape->calculateLocalInertia(1.0f, inertia);
        const glm::vec3 unit = ToGlm(inertia);
        // Bullet takes a zero inertia as an axis that cannot turn, so a flat or broken result
        // keeps the bare-body value.
        if (IsFinite(unit) && unit.x > 0.0f && unit.y > 0.0f && unit.z > 0.0f)
            _unitInertia = unit;
    }
    ApplyMobility();

    // A Bullet body has one friction and one restitution, so the first usable collider sets them
    // for the whole body.
    const Collider* first = _children.empty() ? nullptr : _children.front();
    _body->setFriction(first ? first->Friction() : kDefaultFriction);
    _body->setRestitution(first ? first->Bounciness() : 0.0f);
    // Fast bodies sweep a sphere that fits inside them, so that they do not pass through thin things.
    if (IsFinite(inner) && inner > 0.0f)
    {
        // With an inner radius of 0.5, sweeping starts when the body moves more than 0.5 in a
        // step, which is 25 units per second at 0.02 s, and uses a sphere of radius 0.45.
        _body->setCcdMotionThreshold(inner);
        _body->setCcdSweptSphereRadius(0.9f * inner);
    }
    else
    {
        // A threshold of zero turns sweeping off; without usable colliders the radius is still
        // infinite and ends up here.
        _body->setCcdMotionThreshold(0.0f);
        _body->setCcdSweptSphereRadius(0.0f);
    }
    _shapeDirty = false;
}

void Rigidbody::FollowChild(const Collider& collider)
{
    // A borrowed shape has no child offset to update, and a dirty shape will be rebuilt with
    // current offsets anyway.
    if (!_compound || _shapeDirty)
        return;
    const auto found = std::find(_children.begin(), _children.end(), &collider);
    if (found == _children.end())
        return;
    const int index = static_cast<int>(found - _children.begin());
    // Relative to the body's transform, which is where game code and the last step left it.
    const Transform& own = transform();
    const glm::quat toLocal = glm::inverse(own.Rotation());
    const Transform& t = collider.transform();
    const glm::vec3 offset = toLocal * (t.TransformPoint(collider.Center()) - own.Position());
    const glm::quat turn = glm::normalize(toLocal * t.Rotation());
    const btTransform& current = _compound->getChildTransform(index);
    // A body moved as a whole leaves its parts where they are on it, up to rounding.
    constexpr float kMoved = 1e-5f;
    // A quaternion and its negative are the same turn, hence the absolute value. The limit lets
    // turns below about half a degree pass. The comparison is with the stored child pose, so slow
    // drift adds up until it is applied.
    if (glm::distance(offset, ToGlm(current.getOrigin())) < kMoved &&
        std::abs(glm::dot(turn, ToGlm(current.getRotation()))) > 1.0f - kMoved)
        return;
    // The last argument recomputes the compound's bounds. The inertia stays as BuildShape set it.
    _compound->updateChildTransform(index, btTransform(ToBt(turn), ToBt(offset)), true);
    _body->activate(true);
}

void Rigidbody::ClearShape()
{
    // The body must stop pointing at the compound before that is freed. Mass, friction and sweep
    // settings keep their old values until the next BuildShape.
    _body->setCollisionShape(&EmptyShape());
    _compound.reset();
    _children.clear();
    _proxy.collider = nullptr;
    _shapeDirty = true;
}

Collider* Rigidbody::ColliderAt(int childIndex) const
{
    if (_children.empty())
        return nullptr;
    // A negative index means the contact named no child, as with a borrowed shape, so the first
    // collider answers. With two children, index 1 gives the second and index 2 gives null.
    if (childIndex < 0)
        return _children.front();
    return static_cast<std::size_t>(childIndex) < _children.size()
               ? _children[static_cast<std::size_t>(childIndex)]
               : nullptr;
}

glm::vec3 Rigidbody::StepVelocityAt(const glm::vec3& point) const
{
    const glm::vec3 arm = point - ToGlm(_body->getWorldTransform().getOrigin());
    // A point's velocity is the linear part plus spin cross arm: a spin of 2 about z and an arm of
    // 3 along x add 6 along y. Kinematic bodies use Bullet's current velocities; dynamic ones use
    // the stored step velocities, since contacts change the current ones during a step.
    if (_isKinematic)
        return ToGlm(_body->getLinearVelocity()) + glm::cross(ToGlm(_body->getAngularVelocity()), arm);
    return _stepVelocity + glm::cross(_stepAngularVelocity, arm);
}

// ---------------------------------------------------------------------------------------------------------
// Refusals

bool Rigidbody::RefuseIfNotFinite(const glm::vec3& v, const char* what) const
{
    // True means refused, so callers return false on it before they have changed anything.
    if (IsFinite(v))
        return false;
    Refuse(std::string("refused a ") + what + " that is not finite");
    return true;
}

void Rigidbody::Refuse(const std::string& what) const
{
    LogWarning("Rigidbody '" + Name() + "': " + what);
}

ORVEL_REGISTER_TYPE(Rigidbody, Component)
{
    // Values go through the setters, so the same checks apply: a refused one logs a warning and
    // leaves the old value. Mass and isKinematic may arrive in either order, because the mass is
    // stored even while kinematic.
    type.Property<float>(
            "mass", [](const Rigidbody& r) { return r.Mass(); }, [](Rigidbody& r, float v) { r.SetMass(v); })
        .Property<float>(
            "drag", [](const Rigidbody& r) { return r.Drag(); }, [](Rigidbody& r, float v) { r.SetDrag(v); })
        .Property<float>(
            "angularDrag", [](const Rigidbody& r) { return r.AngularDrag(); },
            [](Rigidbody& r, float v) { r.SetAngularDrag(v); })
        .Property<bool>(
            "useGravity", [](const Rigidbody& r) { return r.UseGravity(); },
            [](Rigidbody& r, bool v) { r.SetUseGravity(v); })
        .Property<bool>(
            "isKinematic", [](const Rigidbody& r) { return r.IsKinematic(); },
            [](Rigidbody& r, bool v) { r.SetKinematic(v); });
}

} // namespace Orvel
