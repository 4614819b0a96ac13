#pragma once
// A sphere about the collider's centre; its radius grows with the largest axis of the object's scale.

#include "engine/physics/Collider.h"

namespace Orvel
{

class SphereCollider : public Collider
{
    ORVEL_REFLECT(SphereCollider)
public:
    float Radius() const { return _radius; }
    /// False (warning, unchanged) unless the radius is positive and finite.
    bool SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    float InnerRadius(const glm::vec3& scale) const override;

private:
    float _radius = 0.5f;
};

} // namespace Orvel
