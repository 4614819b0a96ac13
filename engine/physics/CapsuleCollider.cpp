/*
 * Checks edits to a capsule's radius, height and axis, and turns the stored values into a Bullet
 * shape for a given world scale. An accepted setter stores the value and calls ShapeChanged, which
 * only marks the shape as out of date; the new one is made later, when Collider::EnsureShape calls
 * CreateShape. The property setters registered at the end go through the same checks but drop the
 * returned bool, so a bad value there shows only as the warning.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/BulletMath.h"
#include "engine/reflect/TypeRegistry.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>

namespace Orvel
{

bool CapsuleCollider::SetRadius(float radius)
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

bool CapsuleCollider::SetHeight(float height)
{
    if (!IsFinite(height) || height <= 0.0f)
    {
        Refuse("refused height " + std::to_string(height) + " (it must be positive and finite)");
        return false;
    }
    _height = height;
    ShapeChanged();
    return true;
}

bool CapsuleCollider::SetDirection(int direction)
{
    if (direction < kAxisX || direction > kAxisZ)
    {
        Refuse("refused direction " + std::to_string(direction) + " (0 = x, 1 = y, 2 = z)");
        return false;
    }
    _direction = direction;
    ShapeChanged();
    return true;
}

float CapsuleCollider::InnerRadius(const glm::vec3& scale) const
{
    // The two axes across the capsule, found by wrapping round: direction 2 (z) gives 0 and 1,
    // direction 0 (x) gives 1 and 2.
    const int a = (_direction + 1) % 3;
    const int b = (_direction + 2) % 3;
    return _radius * std::max(scale[a], scale[b]);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const
{
    const float r = InnerRadius(scale);
    const float h = _height * scale[_direction];
    // The stored sizes are positive, but a zero scale or an overflow can still spoil the product;
    // null then tells EnsureShape that there is no shape.
    if (!IsFinite(r) || !IsFinite(h) || r <= 0.0f || h <= 0.0f)
        return nullptr;
    // Bullet takes the length between the cap centres, so both caps come off the end-to-end
    // height: radius 0.5 and height 2 at unit scale leave 1. A height below the diameter leaves 0,
    // which is a sphere of radius r.
    const float cylinder = std::max(0.0f, h - 2.0f * r);
    switch (_direction)
    {
    case kAxisX:
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case kAxisZ:
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

ORVEL_REGISTER_TYPE(CapsuleCollider, Collider)
{
    type.Property<float>(
            "radius", [](const CapsuleCollider& c) { return c.Radius(); },
            [](CapsuleCollider& c, float v) { c.SetRadius(v); })
        .Property<float>(
            "height", [](const CapsuleCollider& c) { return c.Height(); },
            [](CapsuleCollider& c, float v) { c.SetHeight(v); })
        .Property<int>(
            "direction", [](const CapsuleCollider& c) { return c.Direction(); },
            [](CapsuleCollider& c, int v) { c.SetDirection(v); });
}

} // namespace Orvel
