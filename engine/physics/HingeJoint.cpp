/*
 * Gives the base joint what makes it a hinge: a frame whose z axis lies along the chosen axis, and
 * the Bullet constraint built on it. The setters store checked values and mark the joint changed;
 * the physics world then builds a new constraint from the poses of that moment.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/reflect/TypeRegistry.h"

#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <glm/gtx/quaternion.hpp>

namespace Orvel
{

bool HingeJoint::SetAxis(const glm::vec3& axis)
{
    if (!IsFinite(axis) || glm::length(axis) < 1e-6f)
    {
        LogWarning("HingeJoint '" + Name() + "': refused an axis that is not finite or has no length");
        return false;
    }
    _axis = glm::normalize(axis);
    Changed();
    return true;
}

bool HingeJoint::SetLimits(float minDegrees, float maxDegrees)
{
    if (!IsFinite(minDegrees) || !IsFinite(maxDegrees) || minDegrees > maxDegrees)
    {
        LogWarning("HingeJoint '" + Name() + "': refused limits that are not finite or not in order");
        return false;
    }
    // The rebuild takes the present pose as zero, so setting -30 to 30 while turned by 20 allows
    // -10 to 50 of the old measure.
    _minAngle = minDegrees;
    _maxAngle = maxDegrees;
    _useLimits = true;
    Changed();
    return true;
}

void HingeJoint::ClearLimits()
{
    _useLimits = false;
    Changed();
}

float HingeJoint::Angle() const
{
    // The cast holds because CreateConstraint makes nothing but hinges; getHingeAngle is not const
    // in Bullet, hence the const_cast.
    const auto* hinge = static_cast<const btHingeConstraint*>(Constraint());
    return hinge ? glm::degrees(const_cast<btHingeConstraint*>(hinge)->getHingeAngle()) : 0.0f;
}

glm::quat HingeJoint::FrameRotation() const
{
    // The shortest turn from z to the axis; for the default axis (1, 0, 0) it is 90 degrees about
    // y.
    return glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), _axis);
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                                const btTransform& frameInOwn,
                                                                const btTransform& frameInOther) const
{
    auto hinge = std::make_unique<btHingeConstraint>(own, other, frameInOwn, frameInOther);
    // The registered fields write the limits without going through SetLimits, so their order is
    // tested again here; a NaN also fails the test and leaves the hinge free.
    if (_useLimits && _minAngle <= _maxAngle)
        hinge->setLimit(glm::radians(_minAngle), glm::radians(_maxAngle));
    else if (_useLimits)
        LogWarning("HingeJoint '" + Name() + "': limits out of order (min above max) are ignored");
    return hinge;
}

ORVEL_REGISTER_TYPE(HingeJoint, Joint)
{
    type.Property<glm::vec3>(
            "axis", [](const HingeJoint& j) { return j.Axis(); },
            [](HingeJoint& j, glm::vec3 v) { j.SetAxis(v); })
        .Field("useLimits", &HingeJoint::_useLimits)
        .Field("minAngle", &HingeJoint::_minAngle)
        .Field("maxAngle", &HingeJoint::_maxAngle);
}

} // namespace Orvel
