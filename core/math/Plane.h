#pragma once
// A plane in 3D: the points p with dot(normal, p) + distance = 0, for a unit normal.

#include "engine/scene/Ray.h"

#include <glm/vec3.hpp>

namespace KorvaEngine
{
using Ray = Orvel::Ray;
class Plane
{
public:
    Plane() = default;
    /// The plane through point with this normal (normalised; a zero normal stays zero).
    Plane(const glm::vec3& normal, const glm::vec3& point);
    Plane(const glm::vec3& normal, float distance);

    const glm::vec3& normal() const { return _normal; }
    float distance() const { return _distance; }
    /// Signed distance of point from the plane, positive on the side the normal points to.
    float GetDistanceToPoint(const glm::vec3& point) const;
    /// The plane's point nearest the origin.
    glm::vec3 PointOnPlane() const { return -_normal * _distance; }
    /// Distance along the ray to the plane in `enter`; true when the ray meets it in front of its origin.
    /// A ray parallel to the plane gives false and 0; one that would meet it behind gives false and the
    /// negative distance.
    bool Raycast(const Ray& ray, float& enter) const;

private:
    glm::vec3 _normal{0.0f, 1.0f, 0.0f};
    float _distance = 0.0f;
};
} // namespace KorvaEngine
