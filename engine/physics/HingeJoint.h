#pragma once
// Lets two bodies (or a body and the world) turn about one axis through the anchor, optionally within
// angle limits.

#include "engine/physics/Joint.h"

namespace Orvel
{

class HingeJoint : public Joint
{
    ORVEL_REFLECT(HingeJoint)
public:
    /// The hinge axis in the own object's local space.
    const glm::vec3& Axis() const { return _axis; }
    /// False (warning, unchanged) when not finite or of zero length.
    bool SetAxis(const glm::vec3& axis);
    bool UseLimits() const { return _useLimits; }
    /// Limits the turn to [minDegrees, maxDegrees] from where the joint took hold; false (warning,
    /// unchanged) when not finite or min > max.
    bool SetLimits(float minDegrees, float maxDegrees);
    void ClearLimits();
    float MinAngle() const { return _minAngle; }
    float MaxAngle() const { return _maxAngle; }
    /// The current turn in degrees (0 while the joint does not hold).
    float Angle() const;

protected:
    glm::quat FrameRotation() const override;
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                        const btTransform& frameInOwn,
                                                        const btTransform& frameInOther) const override;

private:
    glm::vec3 _axis{1.0f, 0.0f, 0.0f};
    float _minAngle = -90.0f;
    float _maxAngle = 90.0f;
    bool _useLimits = false;
};

} // namespace Orvel
