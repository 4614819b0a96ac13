#pragma once
// A half-line in world space: an origin and a unit direction. Cameras make them from screen points;
// ray casts take them.

#include <glm/glm.hpp>

namespace Orvel
{

struct Ray
{
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    /// The point at this distance along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace Orvel
