/*
 * Forwards static calls to the current PhysicsWorld, which is looked up anew on each call, so
 * nothing here goes stale when the world changes. Setters and Simulate find it through a helper
 * that logs when it is absent; the getters and the ray queries ask for it quietly and fall back to
 * a default or to no hit.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace Orvel
{
namespace
{
// Returns null after the warning, so callers still have to test the result.
PhysicsWorld* WorldOrWarn(const char* operation)
{
    PhysicsWorld* world = PhysicsWorld::Instance();
    if (!world)
        LogWarning(std::string("Physics: ") + operation + " needs a PhysicsWorld system in the engine");
    return world;
}
} // namespace

glm::vec3 Physics::Gravity()
{
    const PhysicsWorld* world = PhysicsWorld::Instance();
    return world ? world->Gravity() : PhysicsSettings{}.gravity;
}

bool Physics::SetGravity(const glm::vec3& gravity)
{
    PhysicsWorld* world = WorldOrWarn("SetGravity");
    // False covers both a missing world and a value the world refused.
    return world && world->SetGravity(gravity);
}

bool Physics::AutoSimulation()
{
    const PhysicsWorld* world = PhysicsWorld::Instance();
    return world ? world->AutoSimulation() : true;
}

void Physics::SetAutoSimulation(bool on)
{
    if (PhysicsWorld* world = WorldOrWarn("SetAutoSimulation"))
        world->SetAutoSimulation(on);
}

bool Physics::SetLayerCollision(int a, int b, bool collide)
{
    PhysicsWorld* world = WorldOrWarn("SetLayerCollision");
    return world && world->SetLayerCollision(a, b, collide);
}

bool Physics::LayerCollides(int a, int b)
{
    const PhysicsWorld* world = PhysicsWorld::Instance();
    // Matches a fresh LayerMatrix: without a world two valid layers collide, and a layer outside
    // 0-31 does not.
    return world ? world->LayerCollides(a, b) : LayerMatrix::Valid(a) && LayerMatrix::Valid(b);
}

bool Physics::LoadSettings(const std::string& assetPath)
{
    PhysicsWorld* world = WorldOrWarn("LoadSettings");
    return world && world->LoadSettings(assetPath);
}

bool Physics::Simulate(float dt)
{
    PhysicsWorld* world = WorldOrWarn("Simulate");
    return world && world->Simulate(dt);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, bool hitTriggers)
{
    PhysicsWorld* world = PhysicsWorld::Instance();
    return world && world->Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      std::uint32_t layerMask)
{
    // The hit details are thrown away, and triggers are passed over because this form has no
    // argument to ask for them.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, false);
}

} // namespace Orvel
