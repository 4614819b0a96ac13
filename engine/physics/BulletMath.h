/*
 * Converts vectors, rotations and transforms between GLM and Bullet component by component, and
 * tests values for NaN and infinity.
 */
#pragma once
// Conversions between the engine's GLM values and Bullet's, and finiteness checks (physics internals).

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Orvel
{

inline btVector3 ToBt(const glm::vec3& v)
{
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const glm::quat& q)
{
    // Bullet's constructor takes w last, while the glm::quat constructor used in ToGlm takes it
    // first; swapping them would silently give a different rotation.
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform ToBt(const glm::vec3& position, const glm::quat& rotation)
{
    return btTransform(ToBt(rotation), ToBt(position));
}
inline glm::vec3 ToGlm(const btVector3& v)
{
    return glm::vec3(v.x(), v.y(), v.z());
}
inline glm::quat ToGlm(const btQuaternion& q)
{
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

inline bool IsFinite(float f)
{
    return std::isfinite(f);
}
inline bool IsFinite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const glm::quat& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
/// A finite rotation that can be normalised.
inline bool IsUsableRotation(const glm::quat& q)
{
    // The dot product is the squared length, so lengths up to about 1e-6 are refused, including
    // the all-zero quaternion, which has no direction to normalise.
    return IsFinite(q) && glm::dot(q, q) > 1e-12f;
}

} // namespace Orvel
