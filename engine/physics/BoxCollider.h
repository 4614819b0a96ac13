#pragma once
// A box about the collider's centre, aligned with the object's axes; its size follows the object's scale.

#include "engine/physics/Collider.h"

namespace Orvel
{

class BoxCollider : public Collider
{
    ORVEL_REFLECT(BoxCollider)
public:
    /// Full edge lengths in the object's local units.
    const glm::vec3& Size() const { return _size; }
    /// False (warning, unchanged) unless every edge is positive and finite.
    bool SetSize(const glm::vec3& size);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    float InnerRadius(const glm::vec3& scale) const override;

private:
    glm::vec3 _size{1.0f};
};

} // namespace Orvel
