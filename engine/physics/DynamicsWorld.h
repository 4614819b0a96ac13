#pragma once
// Bullet's discrete dynamics world, opened up so that the contacts predicted for fast bodies (continuous
// collision) can be read after a step along with the ordinary ones, and so that the prediction pass
// visits only the bodies fast enough to need it (physics internals).

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace Orvel
{

class DynamicsWorld final : public btDiscreteDynamicsWorld
{
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    /// Contacts predicted for fast bodies in the last step (valid until the next step).
    int PredictiveManifoldCount() const { return m_predictiveManifolds.size(); }
    const btPersistentManifold* PredictiveManifold(int index) const { return m_predictiveManifolds[index]; }

protected:
    void createPredictiveContacts(btScalar timeStep) override;

private:
    btAlignedObjectArray<btRigidBody*> _fastBodies;
};

} // namespace Orvel
