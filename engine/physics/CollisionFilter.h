#pragma once
// Decides which pairs of collision objects the broadphase keeps: the layer matrix, no pairs inside one
// body, contacts only where a dynamic body takes part, triggers only where some body takes part
// (physics internals).

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsProxy.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace Orvel
{

class CollisionFilter final : public btOverlapFilterCallback
{
public:
    explicit CollisionFilter(const LayerMatrix& matrix) : _matrix(matrix) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    /// The rule itself, on the two objects' proxies.
    bool Pairs(const PhysicsProxy& a, const PhysicsProxy& b) const;

private:
    const LayerMatrix& _matrix;
};

} // namespace Orvel
