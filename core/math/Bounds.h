#pragma once
// An axis-aligned box given by its centre and its half-extents.

#include <glm/vec3.hpp>

namespace KorvaEngine
{
struct Bounds
{
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
};
} // namespace KorvaEngine
