#pragma once
// Text forms of vectors and quaternions for log lines and ToString: "(1.00, 2.00, 3.00)".

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace KorvaEngine
{
std::string ToString(const glm::vec2& v);
std::string ToString(const glm::vec3& v);
std::string ToString(const glm::vec4& v);
/// Components in the order x, y, z, w.
std::string ToString(const glm::quat& q);
} // namespace KorvaEngine
