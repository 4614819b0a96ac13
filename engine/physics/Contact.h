#pragma once
// What a component learns about a contact that began: the other party and the contact's geometry. Built
// by the physics world after the step that found the contact and handed to OnContactBegin; the pointers
// are valid during the call only (hold a Ref to keep one).

#include "engine/scene/Object.h"

#include <glm/glm.hpp>

namespace Orvel
{
class GameObject;
class Collider;
class Rigidbody;

struct Contact
{
    /// The object that was touched (the other body's object, or the other collider's for a static one).
    Ref<GameObject> other;
    Collider* otherCollider = nullptr;
    /// The other collider's rigid body, or null for a static collider.
    Rigidbody* otherBody = nullptr;
    /// The receiving object's own collider in this contact.
    Collider* thisCollider = nullptr;
    /// Velocity of the other party relative to this one at the contact point, as it was before the step
    /// resolved the contact (its length is the impact speed).
    glm::vec3 relativeVelocity{0.0f};
    /// World point of the contact.
    glm::vec3 point{0.0f};
    /// World direction from the other party toward this one.
    glm::vec3 normal{0.0f};
};

} // namespace Orvel
