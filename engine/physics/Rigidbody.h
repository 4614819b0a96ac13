#pragma once
// A rigid body: gives its object, and the colliders on it and below it, mass, velocity and a place in
// the physics world. Dynamic bodies are moved by the simulation, which writes their pose to the
// transform after each step; kinematic bodies follow their transform (game code moves them) and push
// dynamic ones. A transform write by game code between steps teleports the body before the next step.
// Writes that are not finite, and masses or drags out of range, are refused with one warning and leave
// the body as it was; any accepted write wakes a sleeping body.

#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/SteppedPose.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

class btRigidBody;
class btCompoundShape;

namespace Orvel
{
class Collider;
class PhysicsWorld;

class Rigidbody : public Component
{
    ORVEL_REFLECT(Rigidbody)
public:
    Rigidbody();
    ~Rigidbody() override;

    // Mass, damping and switches.
    float Mass() const { return _mass; }
    /// Sets the mass; false (warning, unchanged) unless it is a positive finite number.
    bool SetMass(float mass);
    float Drag() const { return _drag; }
    /// Sets the linear drag: without other forces the velocity decays as exp(-drag * seconds). False
    /// (warning, unchanged) when negative or not finite.
    bool SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    /// Same as SetDrag, for the angular velocity.
    bool SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return _isKinematic; }
    /// Kinematic bodies are moved only by their transform (or the pose writes here), never by forces.
    void SetKinematic(bool kinematic);

    // Motion.
    glm::vec3 Velocity() const;
    /// False (warning, unchanged) when not finite.
    bool SetVelocity(const glm::vec3& velocity);
    /// Radians per second about each world axis.
    glm::vec3 AngularVelocity() const;
    /// False (warning, unchanged) when not finite.
    bool SetAngularVelocity(const glm::vec3& velocity);
    /// Adds a force at the centre of mass, read as the mode says; false (warning) when not finite.
    /// Kinematic bodies ignore forces.
    bool AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque (radian units), read as the mode says; false (warning) when not finite.
    bool AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// Adds the push of an explosion at center: force × (1 − distance / radius), zero at and beyond the
    /// radius, along the direction from the centre lowered by upwardsModifier to the body. False
    /// (warning) for values that are not finite or a radius that is not positive.
    bool AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Pose (world space; the transform follows at once).
    glm::vec3 Position() const;
    /// Teleports the body (velocities kept); false (warning, unchanged) when not finite.
    bool SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    /// Teleports the body's rotation; false (warning, unchanged) when not finite or zero.
    bool SetRotation(const glm::quat& rotation);
    /// Moves a kinematic body to the position over the next step, pushing what it meets (a dynamic
    /// body is teleported). False (warning, unchanged) when not finite.
    bool MovePosition(const glm::vec3& position);

    // Sleeping.
    void WakeUp();
    bool IsSleeping() const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class Collider;

    bool RefuseIfNotFinite(const glm::vec3& v, const char* what) const;
    void Refuse(const std::string& what) const;
    /// Rebuilds the Bullet shape from the attached colliders (the body is out of the Bullet world).
    void BuildShape();
    /// Drops every reference to collider shapes (the body is out of the Bullet world).
    void ClearShape();
    /// Mass properties and flags for the kinematic switch.
    void ApplyMobility();
    void ApplyGravity();
    /// Puts the body at a pose; sweep keeps the old pose as the start of the next step's motion.
    void Place(const glm::vec3& position, const glm::quat& rotation, bool sweep);
    /// Moves a compound child to where its collider now is on the body (game code moved or turned the part).
    void FollowChild(const Collider& collider);
    /// The collider of a child of the compound shape (index -1: the first).
    Collider* ColliderAt(int childIndex) const;
    /// Velocity of the body's material at a world point, as it was at the start of the last step.
    glm::vec3 StepVelocityAt(const glm::vec3& point) const;

    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<btCompoundShape> _compound;
    /// Attached solid colliders, in the order they were attached.
    std::vector<Collider*> _solids;
    /// Attached trigger colliders (each keeps a collision object of its own).
    std::vector<Collider*> _triggers;
    /// The collider of each child of the compound shape.
    std::vector<Collider*> _children;
    PhysicsProxy _proxy;
    PhysicsWorld* _world = nullptr;
    int _worldIndex = -1;
    glm::vec3 _unitInertia{0.1f};
    glm::vec3 _stepVelocity{0.0f};
    glm::vec3 _stepAngularVelocity{0.0f};
    glm::vec3 _syncedScale{1.0f};
    unsigned _syncedVersion = 0;
    unsigned _syncedLayerVersion = 0;
    bool _shapeDirty = true;
    bool _readd = false;
    bool _inWorld = false;
    bool _wasActive = false;
    bool _movedThisStep = false;
    /// Poses at the ends of the last two steps, between which the body is drawn.
    SteppedPose _drawn;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
};

} // namespace Orvel
