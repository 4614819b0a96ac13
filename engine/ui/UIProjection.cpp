/*
 * Maps world points to screen pixels and screen points to planes, for an overlay or a camera view.
 * An overlay drops z when going to the screen and casts rays along +z when coming back, while a
 * camera view hands both to its UICameraView.
 */
#include "engine/ui/UIProjection.h"

#include "engine/ui/Canvas.h"

#include <cmath>

namespace Orvel
{

UIProjection UIProjection::ForCanvas(const Canvas* canvas)
{
    UIProjection p;
    if (canvas)
        p._hasCamera = canvas->GetCameraView(p._view);
    return p;
}

UIProjection UIProjection::Through(const UICameraView& view)
{
    UIProjection p;
    p._hasCamera = true;
    p._view = view;
    return p;
}

glm::vec2 UIProjection::WorldToScreen(const glm::vec3& world) const
{
    if (!_hasCamera)
        return glm::vec2(world);
    return glm::vec2(_view.WorldToScreen(world));
}

bool UIProjection::ScreenToPlane(const glm::vec2& screen, const glm::vec3& point, const glm::vec3& normal,
                                 glm::vec3& out) const
{
    glm::vec3 origin, direction;
    if (_hasCamera)
        _view.ScreenRay(screen, origin, direction);
    else
    {
        origin = glm::vec3(screen, 0.0f);
        direction = glm::vec3(0.0f, 0.0f, 1.0f);
    }
    const float along = glm::dot(direction, normal);
    if (std::fabs(along) < 1e-6f)
        return false;
    // For an overlay point (30, 40) and a plane at z = 5 facing z, t = 5 and the result is (30,
    // 40, 5).
    const float t = glm::dot(point - origin, normal) / along;
    // Only a camera refuses a negative t; an overlay accepts planes at any z, on either side of
    // zero.
    if (_hasCamera && t < 0.0f)
        return false;
    out = origin + direction * t;
    return true;
}

UIBounds UIProjection::ScreenBounds(const glm::vec3 corners[4]) const
{
    glm::vec2 lo = WorldToScreen(corners[0]), hi = lo;
    for (int i = 1; i < 4; ++i)
    {
        const glm::vec2 p = WorldToScreen(corners[i]);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return UIBounds::FromMinMax(lo, hi);
}

} // namespace Orvel
