/*
 * Each overload copies its components into an array in print order and hands it to one shared
 * formatter, so the types share the same layout and two decimals.
 */
#include "core/math/VectorText.h"

#include <cstdio>

namespace KorvaEngine
{
namespace
{
std::string Format(const float* components, int count)
{
    std::string text = "(";
    // Large enough for the longest finite float: separator, sign, 39 digits and two decimals come
    // to 45 characters.
    char buffer[48];
    for (int i = 0; i < count; ++i)
    {
        std::snprintf(buffer, sizeof buffer, i == 0 ? "%.2f" : ", %.2f", static_cast<double>(components[i]));
        text += buffer;
    }
    text += ")";
    return text;
}
} // namespace

std::string ToString(const glm::vec2& v)
{
    const float components[2] = {v.x, v.y};
    return Format(components, 2);
}

std::string ToString(const glm::vec3& v)
{
    const float components[3] = {v.x, v.y, v.z};
    return Format(components, 3);
}

std::string ToString(const glm::vec4& v)
{
    const float components[4] = {v.x, v.y, v.z, v.w};
    return Format(components, 4);
}

std::string ToString(const glm::quat& q)
{
    const float components[4] = {q.x, q.y, q.z, q.w};
    return Format(components, 4);
}
} // namespace KorvaEngine
