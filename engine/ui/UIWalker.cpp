/*
 * Applies one rectangle's own components to the state its ancestors hand down, as the step the
 * walk takes before each visit. Enter refreshes the rectangle, then folds in its group and clip,
 * and lastly runs its layout. The state belongs to the caller, which copies it for each child so
 * that siblings do not affect each other.
 */
#include "engine/ui/UIWalker.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIClipRect.h"

namespace Orvel
{

bool UIWalker::Enter(Canvas& root, UIRect* parent, UIRect& rect, UINodeState& state,
                     const UIProjection& projection)
{
    rect.RefreshFromParent(parent);
    const UIRect::Parts& parts = rect.parts();
    if (parts.canvas && parts.canvas != &root && !parts.canvas->Enabled())
        return false;
    if (const CanvasGroup* group = parts.group; group && group->Enabled())
    {
        if (group->IgnoreParentGroups())
        {
            state.alpha = group->Alpha();
            state.interactable = group->Interactable();
            state.blocksRaycasts = group->BlocksRaycasts();
        }
        else
        {
            // Alpha multiplies down the tree: 0.5 inside a parent of 0.5 gives 0.25.
            state.alpha *= group->Alpha();
            state.interactable = state.interactable && group->Interactable();
            state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
        }
    }
    if (const UIClipRect* clip = parts.clip; clip && clip->Enabled())
    {
        glm::vec3 corners[4];
        const UIBounds& r = rect.CachedRect();
        corners[0] = {r.xMin(), r.yMin(), 0.0f};
        corners[1] = {r.xMin(), r.yMax(), 0.0f};
        corners[2] = {r.xMax(), r.yMax(), 0.0f};
        corners[3] = {r.xMax(), r.yMin(), 0.0f};
        const glm::mat4& m = rect.transform().LocalToWorld();
        for (auto& c : corners)
            c = glm::vec3(m * glm::vec4(c, 1.0f));
        UIBounds screen = projection.ScreenBounds(corners);
        // A negative size swaps the corners, so the clip is forced empty here instead of covering
        // the swapped area.
        if (r.width < 0.0f || r.height < 0.0f)
            screen.width = screen.height = 0.0f;
        state.clip = state.clipped ? state.clip.Intersection(screen) : screen;
        state.clipped = true;
    }
    // Runs before the walk reaches the children, so they are refreshed after the layout has placed
    // them.
    if (LayoutGroup* layout = parts.layout; layout && layout->Enabled())
        layout->Apply();
    return true;
}

} // namespace Orvel
