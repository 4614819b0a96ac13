#include "engine/physics/DynamicsWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace Orvel
{

void DynamicsWorld::createPredictiveContacts(btScalar timeStep)
{
    // The same test Bullet makes for every body (its motion this step against its threshold), without
    // integrating the rotation of the many that are too slow to need a sweep.
    releasePredictiveContacts();
    _fastBodies.resize(0);
    const btScalar squaredStep = timeStep * timeStep;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.0f);
        const btScalar threshold = body->getCcdSquareMotionThreshold();
        if (body->isActive() && !body->isStaticOrKinematicObject() && threshold > 0.0f &&
            body->getLinearVelocity().length2() * squaredStep > threshold)
            _fastBodies.push_back(body);
    }
    if (_fastBodies.size() > 0)
        createPredictiveContactsInternal(&_fastBodies[0], _fastBodies.size(), timeStep);
}

} // namespace Orvel
