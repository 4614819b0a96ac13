#include "core/extensions/ExtensionsGeometry.h"

#include <algorithm>
#include <cmath>

namespace KorvaEngine::Extensions
{
namespace
{
// Wraps value into [min, max). Stands in for the math library's Wrap until the two are joined.
float WrapInto(float value, float min, float max)
{
    const float range = max - min;
    if (!std::isfinite(value))
        return value;
    if (!(range > 0.0f))
        return min;
    float offset = std::fmod(value - min, range);
    if (offset < 0.0f)
        offset += range;
    // Rounding can land exactly on max after adding the range back.
    return offset >= range ? min : min + offset;
}

int ChannelByte(float channel)
{
    const float scaled = channel * 255.0f;
    if (!(scaled > 0.0f))
        return 0; // also NaN
    return std::min(255, static_cast<int>(std::min(scaled, 255.0f)));
}
} // namespace

std::string ToRGBHash(const glm::vec4& color)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string hash = "#";
    for (int i = 0; i < 3; ++i)
    {
        const int byte = ChannelByte(color[i]);
        hash += HEX[byte >> 4];
        hash += HEX[byte & 0xF];
    }
    return hash;
}

Rect Combine(const Rect& thisRect, const Rect& otherRect)
{
    return Rect::MinMaxRect(
        std::min(thisRect.xMin(), otherRect.xMin()), std::min(thisRect.yMin(), otherRect.yMin()),
        std::max(thisRect.xMax(), otherRect.xMax()), std::max(thisRect.yMax(), otherRect.yMax()));
}

glm::vec3 WrapAngles(const glm::vec3& v)
{
    return {WrapInto(v.x, -180.0f, 180.0f), WrapInto(v.y, -180.0f, 180.0f), WrapInto(v.z, -180.0f, 180.0f)};
}

} // namespace KorvaEngine::Extensions
