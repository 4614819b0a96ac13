#pragma once
// Bullet's discrete dynamics world, opened up so that the contacts predicted for fast bodies (continuous
// collision) can be read after a step along with the ordinary ones (physics internals).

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
};

} // namespace Orvel
