#pragma once
// How a root canvas's world space meets the screen: directly (an overlay, where world units are pixels)
// or through the canvas's camera. Used to draw, to clip and to turn screen points into UI points.

#include "engine/ui/UIBounds.h"
#include "engine/ui/UICameraView.h"

#include <glm/glm.hpp>

namespace Orvel
{
class Canvas;

class UIProjection
{
public:
    /// The projection of a root canvas; an overlay for null or for a canvas without a camera.
    static UIProjection ForCanvas(const Canvas* canvas);
    static UIProjection Overlay() { return {}; }
    static UIProjection Through(const UICameraView& view);

    bool IsOverlay() const { return !_hasCamera; }
    /// The camera, or null for an overlay.
    const UICameraView* Camera() const { return _hasCamera ? &_view : nullptr; }

    /// Pixels from the bottom-left corner.
    glm::vec2 WorldToScreen(const glm::vec3& world) const;
    /// Where the ray through a screen point meets the plane through point with the given normal; false
    /// when the ray runs along the plane or (through a camera) meets it behind the camera.
    bool ScreenToPlane(const glm::vec2& screen, const glm::vec3& point, const glm::vec3& normal,
                       glm::vec3& out) const;
    /// The screen rectangle spanned by four world corners.
    UIBounds ScreenBounds(const glm::vec3 corners[4]) const;

private:
    bool _hasCamera = false;
    UICameraView _view;
};

} // namespace Orvel
