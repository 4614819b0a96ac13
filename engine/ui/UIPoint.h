#pragma once
// Conversions between screen points (pixels from the bottom-left) and UI points, through the canvas a
// rectangle is drawn on (directly for an overlay, through its camera for a camera canvas).

#include "engine/ui/UIBounds.h"
#include "engine/ui/UICameraView.h"

#include <glm/glm.hpp>

namespace Orvel
{
class UIRect;

class UIPoint
{
public:
    /// The point of the rectangle's plane under a screen point, in the rectangle's local space (origin
    /// at its pivot); false when the ray through the point misses the plane.
    static bool ScreenToLocalPoint(UIRect& rect, const glm::vec2& screen, glm::vec2& local);
    /// The same point in world space.
    static bool ScreenToWorldPoint(UIRect& rect, const glm::vec2& screen, glm::vec3& world);
    /// As ScreenToWorldPoint, seen through a given camera (null: as an overlay) instead of the canvas's.
    static bool ScreenToWorldPoint(UIRect& rect, const glm::vec2& screen, const UICameraView* camera,
                                   glm::vec3& world);
    /// The screen point of a world point, as the rectangle's canvas shows it.
    static glm::vec2 WorldToScreenPoint(UIRect& rect, const glm::vec3& world);
    /// The screen point of a point in the rectangle's local space.
    static glm::vec2 LocalToScreenPoint(UIRect& rect, const glm::vec2& local);
    /// Whether a screen point falls inside the rectangle.
    static bool ContainsScreenPoint(UIRect& rect, const glm::vec2& screen);
    /// The screen rectangle spanned by the rectangle's four corners.
    static UIBounds ScreenRect(UIRect& rect);
};

} // namespace Orvel
