/*
 * Supplies the Joint base with a Bullet fixed constraint between the two bodies, built from the
 * joint's frame in each; the caller owns the result, and the type is registered without properties
 * of its own.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/reflect/TypeRegistry.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

namespace Orvel
{

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                                const btTransform& frameInOwn,
                                                                const btTransform& frameInOther) const
{
    return std::make_unique<btFixedConstraint>(own, other, frameInOwn, frameInOther);
}

ORVEL_REGISTER_PLAIN_TYPE(FixedJoint, Joint);

} // namespace Orvel
