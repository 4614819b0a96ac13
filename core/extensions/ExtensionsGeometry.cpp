/*
 * Stateless helpers for colours, rectangles and angles: the hex text is built from one clamped
 * byte per channel, and the other two functions work component by component.
 */
#include "core/extensions/ExtensionsGeometry.h"

#include "core/math/MathHelper.h"

#include <algorithm>
#include <cmath>

namespace KorvaEngine::Extensions
{
namespace
{
int ChannelByte(float channel)
{
    const float scaled = channel * 255.0f;
    if (!(scaled > 0.0f))
        return 0; // also NaN
    // Clamping while still a float keeps infinity and huge values out of the int conversion, where
    // they would be undefined. A channel of 0.5 scales to 127.5, truncates to 127 and prints as
    // "7F".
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
    return {MathHelper::Wrap(v.x, -180.0f, 180.0f), MathHelper::Wrap(v.y, -180.0f, 180.0f),
            MathHelper::Wrap(v.z, -180.0f, 180.0f)};
}

} // namespace KorvaEngine::Extensions
