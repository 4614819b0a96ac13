#pragma once
// Extensions for colours, rectangles and angles.

#include "core/extensions/Rect.h"

#include <glm/glm.hpp>

#include <string>

namespace KorvaEngine::Extensions
{

/// "#RRGGBB": each channel times 255, truncated and clamped to 0..255, as two upper-case hex digits;
/// alpha is left out.
std::string ToRGBHash(const glm::vec4& color);
/// The smallest rectangle containing both.
Rect Combine(const Rect& thisRect, const Rect& otherRect);
/// Each component wrapped into [-180, 180).
glm::vec3 WrapAngles(const glm::vec3& v);

} // namespace KorvaEngine::Extensions
