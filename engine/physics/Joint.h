#pragma once
// The base of the joints: holds the rigid body on its own object to a connected body, or to the fixed
// world when there is none. The joint takes hold, with the bodies where they are, once both are in the
// physics world, and lets go while either is not.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace Orvel
{
class PhysicsWorld;
class Rigidbody;

class Joint : public Component
{
    ORVEL_REFLECT(Joint)
public:
    Joint();
    ~Joint() override;

    /// The body at the other end, or null for a joint to the fixed world.
    Rigidbody* ConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    /// The joint's point in the own object's local space.
    const glm::vec3& Anchor() const { return _anchor; }
    /// False (warning, unchanged) when not finite.
    bool SetAnchor(const glm::vec3& anchor);
    /// Whether the two bodies still collide with each other.
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);
    /// The joint holds in the physics world now.
    bool IsHolding() const { return _constraint != nullptr; }

    void OnEnabled() override;
    void OnDisabled() override;

protected:
    /// Rotation of the joint's frame in the own object's space (the frame's z axis is a hinge's axis).
    virtual glm::quat FrameRotation() const { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
    /// The Bullet constraint between the bodies, with the joint's frame in each body's space.
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                                const btTransform& frameInOwn,
                                                                const btTransform& frameInOther) const = 0;
    /// The joint's settings changed: it is built again before the next step.
    void Changed();
    btTypedConstraint* Constraint() const { return _constraint.get(); }

private:
    friend class PhysicsWorld;

    std::unique_ptr<btTypedConstraint> _constraint;
    /// The bodies the constraint was built between (the other is null for the fixed world).
    Rigidbody* _own = nullptr;
    Rigidbody* _other = nullptr;
    PhysicsWorld* _world = nullptr;
    int _worldIndex = -1;
    bool _dirty = true;

    Ref<Rigidbody> _connectedBody;
    glm::vec3 _anchor{0.0f};
    bool _enableCollision = false;
};

} // namespace Orvel
