/*
 * Arranges child rectangles in two passes over the same filtered list: the first counts them and
 * adds up their lengths, the second gives each one its placement. Between the passes the free
 * length becomes either an equal share per child or extra room around each child. The group enters
 * itself in its rectangle's parts when created and withdraws when destroyed.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIComponentLookup.h"
#include "engine/ui/UIRect.h"

#include <algorithm>

namespace Orvel
{

ORVEL_REGISTER_TYPE(LayoutGroup, Component)
{
    type.Field("_padding", &LayoutGroup::_padding)
        .Field("_spacing", &LayoutGroup::_spacing)
        .Field("_childAlignment", &LayoutGroup::_childAlignment)
        .Field("_childControlWidth", &LayoutGroup::_childControlWidth)
        .Field("_childControlHeight", &LayoutGroup::_childControlHeight)
        .Field("_childForceExpandWidth", &LayoutGroup::_childForceExpandWidth)
        .Field("_childForceExpandHeight", &LayoutGroup::_childForceExpandHeight);
}

void LayoutGroup::OnCreated()
{
    UIRect* rect = UIRect::Ensure(gameObject());
    rect->parts().layout = this;
    _rect = rect;
}

void LayoutGroup::OnDestroyed()
{
    // Cleared only while the slot still points here, so another group that has since taken it
    // keeps its entry.
    if (UIRect* rect = _rect.Get(); rect && rect->parts().layout == this)
        rect->parts().layout = nullptr;
}

void LayoutGroup::SetChildControlSize(bool width, bool height)
{
    _childControlWidth = width;
    _childControlHeight = height;
}

void LayoutGroup::SetChildForceExpand(bool width, bool height)
{
    _childForceExpandWidth = width;
    _childForceExpandHeight = height;
}

namespace
{
// Both passes of Apply must visit the same children, so the filter lives here: inactive, dying and
// rectangle-less children take no space and no gap.
template <typename F> void ForEachLaidOutChild(const Transform& t, F&& f)
{
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
    {
        GameObject& child = t.Child(i)->gameObject();
        if (!child.ActiveSelf() || child.IsDestroying())
            continue;
        if (UIRect* rect = FindExactComponent<UIRect>(child))
            f(*rect);
    }
}
} // namespace

void LayoutGroup::Apply()
{
    UIRect* rect = _rect.Get();
    if (!rect)
        return;
    const UIBounds box = rect->Rect();
    const int along = LayoutAxis() == 0 ? 0 : 1;
    const int across = 1 - along;
    const float left = _padding.x, right = _padding.y, top = _padding.z, bottom = _padding.w;
    const glm::vec2 available(box.width - left - right, box.height - top - bottom);
    const bool control[2] = {_childControlWidth, _childControlHeight};
    const bool expand[2] = {_childForceExpandWidth, _childForceExpandHeight};
    const glm::vec2 align = AlignmentFraction(_childAlignment);
    // Offsets are measured from the left and from the top edge.
    const float fromStart[2] = {align.x, 1.0f - align.y};
    // A child's size in this rectangle, from its own values (no refresh needed).
    auto sizeOf = [&](const UIRect& child) { return (child.AnchorMax() - child.AnchorMin()) * box.Size() + child.SizeDelta(); };

    int count = 0;
    float ownSizes = 0.0f;
    ForEachLaidOutChild(transform(), [&](UIRect& child) {
        ++count;
        ownSizes += sizeOf(child)[along];
    });
    // Leaving here also keeps the divisions by count below from dividing by zero.
    if (count == 0)
        return;
    // With 320 available, spacing 10 and three children, the gaps take 20 and each share is 100.
    const float gaps = _spacing * static_cast<float>(count - 1);
    const float share = (available[along] - gaps) / static_cast<float>(count);
    const bool shareLength = control[along] && expand[along];
    const float sizesTotal = shareLength ? share * static_cast<float>(count) : ownSizes;
    // Own lengths of 50, 60 and 70 in that same 320 leave 120, so each cell gets 40 extra. The
    // floor at zero means children that overflow keep their size instead of being squeezed.
    const float extraPerCell =
        (!shareLength && expand[along]) ? std::max(0.0f, available[along] - gaps - sizesTotal) / count : 0.0f;
    const float runLength = sizesTotal + extraPerCell * static_cast<float>(count) + gaps;
    // Negative when the run is longer than the room and not aligned to the start; a centred run
    // then sticks out equally at both ends.
    float cursor = (available[along] - runLength) * fromStart[along];

    ForEachLaidOutChild(transform(), [&](UIRect& child) {
        glm::vec2 size = sizeOf(child);
        if (shareLength)
            size[along] = share;
        if (control[across] && expand[across])
            size[across] = available[across];
        const float cell = size[along] + extraPerCell;
        glm::vec2 offset;
        // Alignment acts again inside the cell: a centred child of 50 in a cell of 90 starts 20
        // in.
        offset[along] = cursor + (cell - size[along]) * fromStart[along];
        offset[across] = (available[across] - size[across]) * fromStart[across];
        cursor += cell + _spacing;
        // Anchored to the parent's top-left corner: x inset from the left, y inset from the top.
        const glm::vec2 pivot = child.Pivot();
        // The position is that of the pivot, and y runs downward as negative. A 100 by 40 child
        // with a centred pivot, left padding 10, top padding 5 and no offset lands at (60, -25).
        const glm::vec2 position(left + offset.x + size.x * pivot.x, -(top + offset.y) - size.y * (1.0f - pivot.y));
        child.SetPlacement({0.0f, 1.0f}, {0.0f, 1.0f}, position, size);
    });
}

} // namespace Orvel
