#pragma once
// The push an explosion gives a body: force × (1 − distance / radius) for a body closer to the centre
// than the radius (zero at and beyond it), along the direction to the body from the centre lowered by
// upwardsModifier (so a positive modifier lifts what it pushes). A body at that lowered centre is pushed
// straight up.

#include <glm/glm.hpp>

namespace Orvel
{

/// The explosion's push on a body at position (expects finite values and a positive radius).
glm::vec3 ExplosionForceAt(float force, const glm::vec3& center, float radius, float upwardsModifier,
                           const glm::vec3& position);

} // namespace Orvel
