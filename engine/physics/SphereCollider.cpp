/*
 * Gives a sphere its Bullet shape: a checked radius, set in code or through the reflected
 * property, is multiplied by the largest scale axis.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/BulletMath.h"
#include "engine/reflect/TypeRegistry.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

namespace Orvel
{
namespace
{
float LargestAxis(const glm::vec3& s)
{
    return std::max(s.x, std::max(s.y, s.z));
}
} // namespace

bool SphereCollider::SetRadius(float radius)
{
    if (!IsFinite(radius) || radius <= 0.0f)
    {
        Refuse("refused radius " + std::to_string(radius) + " (it must be positive and finite)");
        return false;
    }
    _radius = radius;
    ShapeChanged();
    return true;
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const
{
    const float r = InnerRadius(scale);
    // Checked again after scaling: a zero scale gives 0 and a huge one can overflow to infinity;
    // either yields no shape.
    if (!IsFinite(r) || r <= 0.0f)
        return nullptr;
    return std::make_unique<btSphereShape>(r);
}

float SphereCollider::InnerRadius(const glm::vec3& scale) const
{
    // A Bullet sphere has one radius, so 0.5 at scale (1, 3, 2) becomes 1.5.
    return _radius * LargestAxis(scale);
}

ORVEL_REGISTER_TYPE(SphereCollider, Collider)
{
    type.Property<float>(
        "radius", [](const SphereCollider& c) { return c.Radius(); },
        [](SphereCollider& c, float v) { c.SetRadius(v); });
}

} // namespace Orvel
