/*
 * Keeps a group findable from its object's rectangle and works out, by walking from an object
 * towards the root, how opaque its subtree is and whether its controls may be used. OnCreated
 * stores the group in the rectangle's parts and OnDestroyed takes it out, so the rectangle walk
 * reads groups without a component lookup. The alpha walk and the object overload look the
 * component up at each step instead.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIComponentLookup.h"
#include "engine/ui/UIRect.h"

#include <algorithm>

namespace Orvel
{

ORVEL_REGISTER_TYPE(CanvasGroup, Component)
{
    type.Field("_alpha", &CanvasGroup::_alpha)
        .Field("_interactable", &CanvasGroup::_interactable)
        .Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Field("_ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

void CanvasGroup::OnCreated()
{
    UIRect* rect = UIRect::Ensure(gameObject());
    rect->parts().group = this;
    _rect = rect;
}

void CanvasGroup::OnDestroyed()
{
    _destroyed = true;
    // The slot is cleared only while it still holds this group, so a group stored there later is
    // kept.
    if (UIRect* rect = _rect.Get(); rect && rect->parts().group == this)
        rect->parts().group = nullptr;
}

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

float CanvasGroup::EffectiveAlpha(const GameObject& object)
{
    float alpha = 1.0f;
    for (const Transform* t = &object.transform(); t; t = t->Parent())
    {
        const CanvasGroup* g = FindExactComponent<CanvasGroup>(t->gameObject());
        if (!g || !g->Enabled())
            continue;
        // Alphas of 0.5 here and 0.5 on the parent give 0.25. A group that ignores its parents
        // still counts itself before the walk stops.
        alpha *= g->_alpha;
        if (g->_ignoreParentGroups)
            break;
    }
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const UIRect& rect)
{
    // Up the rectangles while the chain holds (each parent object has one), then the general way.
    const UIRect* r = &rect;
    for (; r; r = r->ParentRect())
    {
        const CanvasGroup* g = r->parts().group;
        if (g && g->Enabled())
        {
            if (!g->_interactable)
                return false;
            if (g->_ignoreParentGroups)
                return true;
        }
        // The topmost rectangle can still sit under plain objects, so the rest of the chain is
        // walked by transforms, starting one above to avoid checking this object twice.
        if (!r->ParentRect() && r->transform().Parent())
            return GroupsAllowInteraction(r->transform().Parent()->gameObject());
    }
    return true;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object)
{
    for (const Transform* t = &object.transform(); t; t = t->Parent())
    {
        const CanvasGroup* g = FindExactComponent<CanvasGroup>(t->gameObject());
        if (!g || !g->Enabled())
            continue;
        if (!g->_interactable)
            return false;
        if (g->_ignoreParentGroups)
            break;
    }
    return true;
}

} // namespace Orvel
