/*
 * Takes the strength of the push from the distance to the true centre, but its direction from the
 * lowered one.
 */
#include "engine/physics/Explosion.h"

namespace Orvel
{

glm::vec3 ExplosionForceAt(float force, const glm::vec3& center, float radius, float upwardsModifier,
                           const glm::vec3& position)
{
    const float distance = glm::length(position - center);
    // The negated test also turns away a NaN radius, and the division by radius below never meets
    // zero.
    if (!(radius > 0.0f) || distance >= radius)
        return glm::vec3(0.0f);
    const glm::vec3 from = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
    const glm::vec3 offset = position - from;
    const float length = glm::length(offset);
    const glm::vec3 direction = length > 1e-6f ? offset / length : glm::vec3(0.0f, 1.0f, 0.0f);
    // Force 10 with radius 4 at distance 1 gives 10 * (1 - 0.25) = 7.5.
    return direction * (force * (1.0f - distance / radius));
}

} // namespace Orvel
