/*
 * Checks a box's size and builds its Bullet shape from size and scale. Reflection sets the size
 * through SetSize too, so the same checks apply.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletMath.h"
#include "engine/reflect/TypeRegistry.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>

namespace Orvel
{
namespace
{
// Bullet keeps a margin inside the box; small boxes get a smaller one so that it never exceeds them.
constexpr float kDefaultMargin = 0.04f;
} // namespace

bool BoxCollider::SetSize(const glm::vec3& size)
{
    if (!IsFinite(size) || size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f)
    {
        Refuse("refused a size that is not positive and finite on every axis");
        return false;
    }
    _size = size;
    // Called only after the new size is stored, and not for a refused one.
    ShapeChanged();
    return true;
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const
{
    const glm::vec3 half = 0.5f * _size * scale;
    const float smallest = std::min(half.x, std::min(half.y, half.z));
    // The size is already valid, but a zero, negative or non-finite scale can still spoil the
    // result.
    if (!IsFinite(half) || smallest <= 0.0f)
        return nullptr;
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // A half extent of 0.05 gives a margin of 0.0125; from 0.16 upwards the default 0.04 applies.
    box->setMargin(std::min(kDefaultMargin, 0.25f * smallest));
    return box;
}

float BoxCollider::InnerRadius(const glm::vec3& scale) const
{
    const glm::vec3 half = 0.5f * _size * scale;
    return std::min(half.x, std::min(half.y, half.z));
}

ORVEL_REGISTER_TYPE(BoxCollider, Collider)
{
    type.Property<glm::vec3>(
        "size", [](const BoxCollider& c) { return c.Size(); },
        [](BoxCollider& c, glm::vec3 v) { c.SetSize(v); });
}

} // namespace Orvel
