/*
 * Turns screen points into points on a rectangle's plane and back again. The screen-to-UI calls
 * end in PlanePoint, which refreshes the rectangle and then asks a UIProjection where the ray
 * through the screen point meets the plane. The reverse calls go through WorldToScreen on the
 * projection of the rectangle's root canvas.
 */
#include "engine/ui/UIPoint.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UIProjection.h"
#include "engine/ui/UIRect.h"

namespace Orvel
{
namespace
{
bool PlanePoint(UIRect& rect, const glm::vec2& screen, const UIProjection& projection, glm::vec3& world)
{
    rect.Refresh();
    const glm::mat4& m = rect.transform().LocalToWorld();
    const glm::vec3 origin(m[3]);
    // The zero w leaves the translation out, so this is the world direction of the local z axis. A
    // scale near zero makes it vanish, and normalising it would then divide by about zero.
    const glm::vec3 normal = glm::vec3(m * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
    if (glm::length(normal) < 1e-12f)
        return false;
    return projection.ScreenToPlane(screen, origin, glm::normalize(normal), world);
}
} // namespace

bool UIPoint::ScreenToWorldPoint(UIRect& rect, const glm::vec2& screen, glm::vec3& world)
{
    return PlanePoint(rect, screen, UIProjection::ForCanvas(rect.RootCanvas()), world);
}

bool UIPoint::ScreenToWorldPoint(UIRect& rect, const glm::vec2& screen, const UICameraView* camera,
                                 glm::vec3& world)
{
    return PlanePoint(rect, screen, camera ? UIProjection::Through(*camera) : UIProjection::Overlay(), world);
}

bool UIPoint::ScreenToLocalPoint(UIRect& rect, const glm::vec2& screen, glm::vec2& local)
{
    glm::vec3 world;
    if (!ScreenToWorldPoint(rect, screen, world))
        return false;
    // The world-to-local matrix matches the point, because ScreenToWorldPoint has already
    // refreshed the rectangle.
    local = glm::vec2(rect.transform().WorldToLocal() * glm::vec4(world, 1.0f));
    return true;
}

glm::vec2 UIPoint::WorldToScreenPoint(UIRect& rect, const glm::vec3& world)
{
    return UIProjection::ForCanvas(rect.RootCanvas()).WorldToScreen(world);
}

glm::vec2 UIPoint::LocalToScreenPoint(UIRect& rect, const glm::vec2& local)
{
    rect.Refresh();
    const glm::vec3 world(rect.transform().LocalToWorld() * glm::vec4(local, 0.0f, 1.0f));
    return WorldToScreenPoint(rect, world);
}

bool UIPoint::ContainsScreenPoint(UIRect& rect, const glm::vec2& screen)
{
    glm::vec2 local;
    // The order matters: the left side refreshes the rectangle that CachedRect then returns.
    return ScreenToLocalPoint(rect, screen, local) && rect.CachedRect().Contains(local);
}

UIBounds UIPoint::ScreenRect(UIRect& rect)
{
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    return UIProjection::ForCanvas(rect.RootCanvas()).ScreenBounds(corners);
}

} // namespace Orvel
