#pragma once
// A capsule about the collider's centre along one of the object's axes: a cylinder with half-sphere
// ends, height measured end to end. The radius follows the larger scale across the axis, the height the
// scale along it.

#include "engine/physics/Collider.h"

namespace Orvel
{

class CapsuleCollider : public Collider
{
    ORVEL_REFLECT(CapsuleCollider)
public:
    enum Axis
    {
        kAxisX = 0,
        kAxisY = 1,
        kAxisZ = 2,
    };

    float Radius() const { return _radius; }
    /// False (warning, unchanged) unless positive and finite.
    bool SetRadius(float radius);
    /// End-to-end length (at least twice the radius in effect).
    float Height() const { return _height; }
    /// False (warning, unchanged) unless positive and finite.
    bool SetHeight(float height);
    /// The axis the capsule lies along: 0 = x, 1 = y, 2 = z.
    int Direction() const { return _direction; }
    /// False (warning, unchanged) for a value other than 0, 1 or 2.
    bool SetDirection(int direction);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    float InnerRadius(const glm::vec3& scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = kAxisY;
};

} // namespace Orvel
