#pragma once
// What a ray query hit: the point, the surface normal, the distance along the ray and the collider.

#include <glm/glm.hpp>

namespace Orvel
{
class Collider;
class Rigidbody;

struct RaycastHit
{
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The collider's body, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
};

} // namespace Orvel
