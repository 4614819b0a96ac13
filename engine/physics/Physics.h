#pragma once
// The physics world's settings and queries from anywhere: a static face over the running engine's
// PhysicsWorld. Without one, reads give the defaults and writes log a warning and return false.

#include "engine/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace Orvel
{

class Physics
{
public:
    static constexpr std::uint32_t kAllLayers = ~0u;

    static glm::vec3 Gravity();
    /// False (warning) when not finite or there is no physics world.
    static bool SetGravity(const glm::vec3& gravity);
    static bool AutoSimulation();
    /// Off freezes every body: the fixed steps leave the world alone until it is switched on again.
    static void SetAutoSimulation(bool on);
    /// False (error) for layers outside 0-31, (warning) without a physics world.
    static bool SetLayerCollision(int a, int b, bool collide);
    static bool LayerCollides(int a, int b);
    /// Reads and applies a settings file ("settings/physics.json"); false (error line) when bad.
    static bool LoadSettings(const std::string& assetPath);
    /// Runs one step of dt now (for scenes that switch automatic simulation off); false when refused.
    static bool Simulate(float dt);
    /// The nearest collider hit by the ray; false when none (or no physics world).
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        std::uint32_t layerMask = kAllLayers);
};

} // namespace Orvel
