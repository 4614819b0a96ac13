/*
 * Builds planes with a normalised normal and measures points and rays against them by dot
 * products.
 */
#include "core/math/Plane.h"

#include "core/math/MathHelper.h"

#include <glm/geometric.hpp>

namespace KorvaEngine
{
// _distance reads _normal, so _normal must stay declared before it in the class.
Plane::Plane(const glm::vec3& normal, const glm::vec3& point)
    : _normal(MathHelper::SafeNormalize(normal)), _distance(-glm::dot(_normal, point))
{
}

// distance is stored as given and must already refer to the unit normal.
Plane::Plane(const glm::vec3& normal, float distance)
    : _normal(MathHelper::SafeNormalize(normal)), _distance(distance)
{
}

float Plane::GetDistanceToPoint(const glm::vec3& point) const
{
    return glm::dot(_normal, point) + _distance;
}

bool Plane::Raycast(const Ray& ray, float& enter) const
{
    const float along = glm::dot(ray.direction, _normal);
    const float towards = -glm::dot(ray.origin, _normal) - _distance;
    if (MathHelper::Approximately(along, 0.0f))
    {
        enter = 0.0f;
        return false;
    }
    // From (0, 5, 0) straight down onto the ground plane: -5 / -1 = 5.
    enter = towards / along;
    return enter > 0.0f;
}
} // namespace KorvaEngine
