#pragma once
// A half-line: an origin and a unit direction.

#include <glm/vec3.hpp>

namespace KorvaEngine
{
struct Ray
{
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};
} // namespace KorvaEngine
