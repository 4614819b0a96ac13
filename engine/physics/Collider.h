#pragma once
// The base of the collision shapes (sphere, box, capsule). A collider belongs to the rigid body on its
// object or on the nearest ancestor; without one it is static. Several colliders of one body form one
// compound shape. A trigger collider reports objects entering it instead of stopping them. Sizes follow
// the object's lossy scale. Refused writes (sizes that are not positive, values that are not finite)
// leave the collider as it was and log one warning.

#include "engine/physics/PhysicsProxy.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>

class btCollisionShape;
class btCollisionObject;

namespace Orvel
{
class PhysicsWorld;
class Rigidbody;

class Collider : public Component
{
    ORVEL_REFLECT(Collider)
public:
    Collider();
    ~Collider() override;

    // Material and kind.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    float Friction() const { return _friction; }
    /// Sets the friction coefficient; false (warning, unchanged) when negative or not finite.
    bool SetFriction(float friction);
    float Bounciness() const { return _bounciness; }
    /// Sets the bounciness, 0 (none) to 1 (no loss); false (warning, unchanged) outside that range.
    bool SetBounciness(float bounciness);
    /// The shape's centre in the object's local space.
    const glm::vec3& Center() const { return _center; }
    /// Moves the centre; false (warning, unchanged) when not finite.
    bool SetCenter(const glm::vec3& center);

    /// The rigid body this collider belongs to, or null when it is static or not in a physics world.
    Rigidbody* AttachedRigidbody() const;

    void OnEnabled() override;
    void OnDisabled() override;

protected:
    /// A new shape for the given world scale, or null when the collider's size cannot make one.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
    /// Radius of the largest sphere about the centre that fits inside the shape at this scale.
    virtual float InnerRadius(const glm::vec3& scale) const = 0;
    /// Tells the physics world that the shape changed; it is rebuilt before the next step.
    void ShapeChanged();
    /// Logs one refused write: "<Type> '<object>': <what>".
    void Refuse(const std::string& what) const;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class ContactTracker;

    /// Builds the shape for the scale when it is missing or out of date; false when there is none.
    bool EnsureShape(const glm::vec3& scale);
    /// Stand-alone colliders have a collision object of their own: static colliders and triggers.
    bool StandAlone() const { return _isTrigger || !_attached; }
    void MaterialChanged();

    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;
    PhysicsProxy _proxy;
    PhysicsWorld* _world = nullptr;
    Rigidbody* _attached = nullptr;
    glm::vec3 _shapeScale{0.0f};
    std::uint32_t _serial = 0;
    int _worldIndex = -1;
    unsigned _syncedVersion = 0;
    unsigned _syncedLayerVersion = 0;
    unsigned _syncedHierarchy = 0;
    bool _shapeDirty = true;
    bool _objectDirty = true;
    bool _inWorld = false;

    glm::vec3 _center{0.0f};
    float _friction = 0.6f;
    float _bounciness = 0.0f;
    bool _isTrigger = false;
};

} // namespace Orvel
