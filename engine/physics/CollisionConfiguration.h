#pragma once
// Bullet's default collision setup, with the dedicated sphere-box test in place of the general convex
// one (spheres on boxes are the commonest pair here: balls on floors and blocks) (physics internals).

#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

namespace Orvel
{

class CollisionConfiguration final : public btDefaultCollisionConfiguration
{
public:
    CollisionConfiguration();

    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int proxyType0, int proxyType1) override;

private:
    btSphereBoxCollisionAlgorithm::CreateFunc _sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc _boxSphere;
    bool _useSphereBox = false;
};

} // namespace Orvel
