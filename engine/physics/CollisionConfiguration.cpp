/*
 * Hands Bullet the sphere-box algorithm for a sphere and a box in either order, and the default
 * choice for other pairs. The constructor decides once whether the algorithm fits the pool, and
 * the lookups read that flag.
 */
#include "engine/physics/CollisionConfiguration.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <LinearMath/btPoolAllocator.h>

namespace Orvel
{

CollisionConfiguration::CollisionConfiguration()
{
    // Marks this function as the box-first one, so that the algorithm takes the second object as
    // the sphere.
    _boxSphere.m_swapped = true;
    // The algorithms live in the configuration's pool, whose blocks must hold this one too.
    _useSphereBox = getCollisionAlgorithmPool()->getElementSize() >=
                    static_cast<int>(sizeof(btSphereBoxCollisionAlgorithm));
}

btCollisionAlgorithmCreateFunc* CollisionConfiguration::getCollisionAlgorithmCreateFunc(int proxyType0,
                                                                                        int proxyType1)
{
    if (_useSphereBox && proxyType0 == SPHERE_SHAPE_PROXYTYPE && proxyType1 == BOX_SHAPE_PROXYTYPE)
        return &_sphereBox;
    if (_useSphereBox && proxyType0 == BOX_SHAPE_PROXYTYPE && proxyType1 == SPHERE_SHAPE_PROXYTYPE)
        return &_boxSphere;
    return btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(proxyType0, proxyType1);
}

} // namespace Orvel
