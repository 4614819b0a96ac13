/*
 * Finds the graphics under a screen point by walking root canvases from the last drawn to the
 * first. Within a canvas the walk runs in draw order, so later hits lie in front of earlier ones.
 * RaycastTop keeps the last hit and stops at the first canvas that has one, while RaycastAll
 * gathers the hits of each canvas and turns them round. Both also renumber the depth of the
 * graphics they pass.
 */
#include "engine/ui/UIRaycaster.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIWalker.h"

#include <algorithm>

namespace Orvel
{
namespace
{
/// Tests one graphic; fills hit on success.
bool HitGraphic(UIRect& rect, const UINodeState& state, const glm::vec2& screen, const UIProjection& projection,
                Canvas& canvas, UIRaycastHit& hit)
{
    Graphic* graphic = rect.parts().graphic;
    if (!graphic || !graphic->Enabled() || !graphic->RaycastTarget() || !state.blocksRaycasts)
        return false;
    if (state.clipped && !state.clip.Contains(screen))
        return false;
    const UIBounds& r = rect.CachedRect();
    // Contains is asked only about rectangles without a negative side, so a negative size is never
    // hit.
    if (r.width < 0.0f || r.height < 0.0f)
        return false;
    const glm::mat4& m = rect.transform().LocalToWorld();
    const glm::vec3 normal(m * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
    if (glm::length(normal) < 1e-12f)
        return false;
    glm::vec3 world;
    if (!projection.ScreenToPlane(screen, glm::vec3(m[3]), glm::normalize(normal), world))
        return false;
    // The point goes back to local space, where the rectangle is axis-aligned whatever the
    // object's rotation or scale.
    const glm::vec2 local(glm::inverse(m) * glm::vec4(world, 1.0f));
    if (!r.Contains(local) || !graphic->HitTest(local))
        return false;
    hit.graphic = graphic;
    hit.object = &graphic->gameObject();
    hit.canvas = &canvas;
    hit.worldPosition = world;
    hit.localPosition = local;
    hit.screenPosition = screen;
    hit.depth = graphic->Depth();
    return true;
}
} // namespace

bool UIRaycaster::RaycastTop(const glm::vec2& screen, UIRaycastHit& hit)
{
    const auto& roots = Canvas::RootsInDrawOrder();
    // The test comes before the decrement, so the unsigned index ends cleanly at 0 and an empty
    // list is skipped.
    for (std::size_t i = roots.size(); i-- > 0;)
    {
        Canvas& canvas = *roots[i];
        const UIProjection projection = UIProjection::ForCanvas(&canvas);
        bool found = false;
        int depth = 0;
        UIWalker::Walk(canvas, projection, [&](UIRect& rect, const UINodeState& state) {
            // Numbered before the hit test, so the depth copied into the hit is current. Disabled
            // graphics take a number too, as they do in UIRenderSystem::BuildDrawList.
            if (Graphic* g = rect.parts().graphic)
                g->SetDepth(depth++);
            UIRaycastHit candidate;
            if (HitGraphic(rect, state, screen, projection, canvas, candidate))
            {
                hit = candidate;
                found = true;
            }
        });
        if (found)
            return true;
    }
    hit = {};
    return false;
}

void UIRaycaster::RaycastAll(const glm::vec2& screen, std::vector<UIRaycastHit>& out)
{
    out.clear();
    const auto& roots = Canvas::RootsInDrawOrder();
    for (std::size_t i = roots.size(); i-- > 0;)
    {
        Canvas& canvas = *roots[i];
        const UIProjection projection = UIProjection::ForCanvas(&canvas);
        const std::size_t first = out.size();
        int depth = 0;
        UIWalker::Walk(canvas, projection, [&](UIRect& rect, const UINodeState& state) {
            if (Graphic* g = rect.parts().graphic)
                g->SetDepth(depth++);
            UIRaycastHit candidate;
            if (HitGraphic(rect, state, screen, projection, canvas, candidate))
                out.push_back(candidate);
        });
        // Reverses only this canvas's hits: with A already found in a nearer canvas and B, C added
        // here in draw order, the list becomes A, C, B.
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    }
}

} // namespace Orvel
