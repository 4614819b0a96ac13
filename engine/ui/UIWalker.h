#pragma once
// The walk shared by the UI's passes (drawing, hit testing, layout): every active rectangle under a root
// canvas in draw order (a parent before its children, children in sibling order), with what the
// ancestors hand down: the group alpha (multiplied), the interactable and blocks-raycasts flags (both
// must allow), and the clip rectangle (intersected). Rectangles and layout groups are brought up to
// date on the way. A nested canvas that is switched off hides its subtree. Walking allocates nothing.

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBounds.h"
#include "engine/ui/UIComponentLookup.h"
#include "engine/ui/UIProjection.h"
#include "engine/ui/UIRect.h"

namespace Orvel
{

/// What a rectangle inherits from its ancestors (its own group and clip included).
struct UINodeState
{
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    /// Screen pixels; meaningful when clipped.
    UIBounds clip;
};

class UIWalker
{
public:
    /// Calls visit(UIRect&, const UINodeState&) for every active rectangle under the root canvas.
    template <typename F> static void Walk(Canvas& root, F&& visit)
    {
        Walk(root, UIProjection::ForCanvas(&root), visit);
    }
    template <typename F> static void Walk(Canvas& root, const UIProjection& projection, F&& visit)
    {
        root.ApplyScreen();
        UIRect* rect = root.Rect();
        if (!rect || !root.gameObject().ActiveInHierarchy())
            return;
        UINodeState state;
        if (!Enter(root, nullptr, *rect, state, projection))
            return;
        visit(*rect, state);
        Children(root, root.transform(), rect, state, projection, visit);
    }

    /// Applies a rectangle's own group, clip and layout to the state handed down; false when its subtree
    /// is hidden.
    static bool Enter(Canvas& root, UIRect* parent, UIRect& rect, UINodeState& state,
                      const UIProjection& projection);

private:
    template <typename F>
    static void Children(Canvas& root, Transform& t, UIRect* parentRect, const UINodeState& parentState,
                         const UIProjection& projection, F& visit)
    {
        for (std::size_t i = 0; i < t.ChildCount(); ++i)
        {
            Transform* child = t.Child(i);
            GameObject& object = child->gameObject();
            if (!object.ActiveInHierarchy() || object.IsDestroying())
                continue;
            UINodeState state = parentState;
            UIRect* rect = FindExactComponent<UIRect>(object);
            if (!rect)
            {
                Children(root, *child, nullptr, state, projection, visit);
                continue;
            }
            if (!Enter(root, parentRect, *rect, state, projection))
                continue;
            visit(*rect, state);
            Children(root, *child, rect, state, projection, visit);
        }
    }
};

} // namespace Orvel
