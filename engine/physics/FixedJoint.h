#pragma once
// Holds two bodies (or a body and the world) at the relative pose they had when the joint took hold.

#include "engine/physics/Joint.h"

namespace Orvel
{

class FixedJoint : public Joint
{
    ORVEL_REFLECT(FixedJoint)
protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                        const btTransform& frameInOwn,
                                                        const btTransform& frameInOther) const override;
};

} // namespace Orvel
