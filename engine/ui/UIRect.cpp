/*
 * Computes a rectangle from its anchors, pivot and size delta, and keeps the transform's local
 * position in step with it. Refresh runs up to the root canvas or topmost rectangle first, and
 * then each level recomputes from its parent's finished _rect and writes its position. The last
 * written position is remembered, so a different value found in the transform is taken as a direct
 * move and turned into a new anchored position. Most setters therefore refresh before and after
 * their change, while SetPlacement and SetDrivenSize leave the refresh to the caller.
 */
#include "engine/ui/UIRect.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIComponentLookup.h"
#include "engine/ui/UIWarn.h"

namespace Orvel
{

ORVEL_REGISTER_TYPE(UIRect, Component)
{
    type.Field("_anchorMin", &UIRect::_anchorMin)
        .Field("_anchorMax", &UIRect::_anchorMax)
        .Field("_pivot", &UIRect::_pivot)
        .Field("_anchoredPosition", &UIRect::_anchoredPosition)
        .Field("_sizeDelta", &UIRect::_sizeDelta);
}

void UIRect::OnCreated() {}

void UIRect::OnDestroyed()
{
    _parts = {};
    // Set after the reset, which would otherwise clear the flag again.
    _parts.destroying = true;
}

UIRect* UIRect::ParentRect() const
{
    const Transform* parent = transform().Parent();
    if (!parent)
        return nullptr;
    // The cached rectangle counts only while the parent is the same, the reference still resolves
    // and the rectangle is not being destroyed. A null result is looked up again on each call, so
    // a rectangle added to the parent later is found.
    if (parent == _cachedParent)
        if (UIRect* cached = _cachedParentRect.Get(); cached && !cached->_parts.destroying)
            return cached;
    UIRect* found = FindExactComponent<UIRect>(parent->gameObject());
    _cachedParent = parent;
    _cachedParentRect = found;
    return found;
}

Canvas* UIRect::RootCanvas() const
{
    Canvas* root = nullptr;
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (Canvas* c = FindExactComponent<Canvas>(t->gameObject()))
            root = c;
    return root;
}

UIBounds UIRect::ParentBounds() const
{
    if (UIRect* parent = ParentRect())
        return parent->Rect();
    return {};
}

// Finds the point between the anchors at the pivot's fraction. With a parent from -400 to 400,
// anchors 0 and 1 and pivot 0.25, it lies at -400 + 800 * 0.25 = -200.
glm::vec2 UIRect::ReferencePoint(const UIBounds& parent) const
{
    const glm::vec2 aMin = parent.Min() + _anchorMin * parent.Size();
    const glm::vec2 aMax = parent.Min() + _anchorMax * parent.Size();
    return aMin + (aMax - aMin) * _pivot;
}

void UIRect::Refresh()
{
    // A root canvas is fitted to the screen, whatever its parent object is.
    if (_parts.canvas && _parts.canvas->IsRoot())
    {
        _parts.canvas->ApplyScreen();
        RefreshFromParent(nullptr);
        return;
    }
    UIRect* parent = ParentRect();
    // The parent goes first, because the child's span and reference point are computed from the
    // parent's _rect.
    if (parent)
        parent->Refresh();
    RefreshFromParent(parent);
}

void UIRect::RefreshFromParent(UIRect* parent) { Recompute(parent ? parent->_rect : UIBounds{}); }

void UIRect::Recompute(const UIBounds& parent)
{
    // With a parent 800 wide, anchors 0 and 1 and a size delta of -20, the width is 780; pivot 0.5
    // then puts xMin at -390.
    const glm::vec2 span = (_anchorMax - _anchorMin) * parent.Size();
    const glm::vec2 size = span + _sizeDelta;
    const UIBounds rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    // Position is not part of the rectangle, so a move alone does not raise the version.
    if (!(rect == _rect))
    {
        _rect = rect;
        ++_version;
    }
    if (size.x < 0.0f || size.y < 0.0f)
        UIWarnOnce(_warnedNegative, "[UIRect] '" + gameObject().Name() + "' has a negative size (" +
                                        UINumber(size.x) + " x " + UINumber(size.y) +
                                        "); it is drawn and hit as empty");
    // A root canvas places its own object; its rectangle only reports where that is.
    if (_parts.canvas && _parts.canvas->IsRoot())
    {
        // Reads the position back instead of writing it, so the canvas's own placement is not
        // overwritten.
        _writtenLocalPosition = transform().LocalPosition();
        _anchoredPosition = glm::vec2(_writtenLocalPosition);
        _hasWritten = true;
        return;
    }
    WriteLocalPosition(parent);
}

void UIRect::WriteLocalPosition(const UIBounds& parent)
{
    Transform& t = transform();
    const glm::vec3 local = t.LocalPosition();
    const glm::vec2 reference = ReferencePoint(parent);
    // A position other than the last one written came from outside. With the reference at 400 and
    // 390 written last, finding 350 makes the anchored position -50.
    if (_hasWritten && local != _writtenLocalPosition)
        _anchoredPosition = glm::vec2(local) - reference;
    const glm::vec3 target(reference + _anchoredPosition, local.z);
    if (target != local)
        t.SetLocalPosition(target);
    _writtenLocalPosition = target;
    _hasWritten = true;
}

glm::vec2 UIRect::AnchoredPosition()
{
    Refresh();
    return _anchoredPosition;
}

void UIRect::SetAnchorMin(const glm::vec2& anchor)
{
    // Takes in any pending direct move against the old anchors; after the change it would be
    // measured from the wrong reference point. The other setters refresh first for the same
    // reason.
    Refresh();
    _anchorMin = anchor;
    Refresh();
}

void UIRect::SetAnchorMax(const glm::vec2& anchor)
{
    Refresh();
    _anchorMax = anchor;
    Refresh();
}

void UIRect::SetAnchors(const glm::vec2& min, const glm::vec2& max)
{
    Refresh();
    _anchorMin = min;
    _anchorMax = max;
    Refresh();
}

void UIRect::SetPivot(const glm::vec2& pivot)
{
    Refresh();
    _pivot = pivot;
    Refresh();
}

void UIRect::SetAnchoredPosition(const glm::vec2& position)
{
    Refresh();
    _anchoredPosition = position;
    Refresh();
}

void UIRect::SetSizeDelta(const glm::vec2& sizeDelta)
{
    Refresh();
    _sizeDelta = sizeDelta;
    Refresh();
}

glm::vec2 UIRect::OffsetMin()
{
    Refresh();
    return _anchoredPosition - _sizeDelta * _pivot;
}

glm::vec2 UIRect::OffsetMax()
{
    Refresh();
    return _anchoredPosition + _sizeDelta * (glm::vec2(1.0f) - _pivot);
}

// Moves the lower-left corner and holds the upper-right one. With anchored position 10, size delta
// 100 and pivot 0.5 the offsets are -40 and 60; setting the minimum to -30 gives size delta 90 and
// position 15, and the maximum stays 15 + 45 = 60. OffsetMin does the first refresh.
void UIRect::SetOffsetMin(const glm::vec2& offset)
{
    const glm::vec2 change = offset - OffsetMin();
    _sizeDelta -= change;
    _anchoredPosition += change * (glm::vec2(1.0f) - _pivot);
    Refresh();
}

void UIRect::SetOffsetMax(const glm::vec2& offset)
{
    const glm::vec2 change = offset - OffsetMax();
    _sizeDelta += change;
    // The mirror case: growing by change moves the pivot by its own fraction of it, so the
    // lower-left corner stays put.
    _anchoredPosition += change * _pivot;
    Refresh();
}

void UIRect::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    Refresh();
    const int i = static_cast<int>(axis);
    const glm::vec2 parentSize = ParentBounds().Size();
    // The anchors' span already supplies part of the size. For 200 in a parent 800 wide with
    // anchors 0 and 1, the size delta is -600.
    _sizeDelta[i] = size - parentSize[i] * (_anchorMax[i] - _anchorMin[i]);
    Refresh();
}

void UIRect::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    Refresh();
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    _anchorMin[i] = _anchorMax[i] = fromEnd ? 1.0f : 0.0f;
    _sizeDelta[i] = size;
    // The offset runs from the edge to the pivot. For Right with inset 10, size 100 and pivot 0.5
    // it is -10 - 50 = -60, which puts the right side 10 inside the parent. The other axis is
    // untouched.
    _anchoredPosition[i] = fromEnd ? -inset - size * (1.0f - _pivot[i]) : inset + size * _pivot[i];
    Refresh();
}

void UIRect::SetPlacement(const glm::vec2& anchorMin, const glm::vec2& anchorMax, const glm::vec2& anchoredPosition,
                          const glm::vec2& sizeDelta)
{
    // A pending direct move rules out the early return even when the values are equal, since it
    // still has to be dropped.
    const bool external = _hasWritten && transform().LocalPosition() != _writtenLocalPosition;
    if (!external && anchorMin == _anchorMin && anchorMax == _anchorMax && anchoredPosition == _anchoredPosition &&
        sizeDelta == _sizeDelta)
        return;
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _anchoredPosition = anchoredPosition;
    _sizeDelta = sizeDelta;
    // The next refresh writes the transform from these values instead of taking a direct write back.
    _hasWritten = false;
}

void UIRect::SetDrivenSize(const glm::vec2& size)
{
    _anchorMin = _anchorMax = _pivot = glm::vec2(0.5f);
    _sizeDelta = size;
}

UIRect* UIRect::Ensure(GameObject& object)
{
    if (UIRect* rect = FindExactComponent<UIRect>(object))
        return rect;
    return object.AddComponent<UIRect>();
}

glm::vec3 UIRect::LocalScale() const { return transform().LocalScale(); }
void UIRect::SetLocalScale(const glm::vec3& scale) { transform().SetLocalScale(scale); }
glm::quat UIRect::LocalRotation() const { return transform().LocalRotation(); }
void UIRect::SetLocalRotation(const glm::quat& rotation) { transform().SetLocalRotation(rotation); }

const UIBounds& UIRect::Rect()
{
    Refresh();
    return _rect;
}

void UIRect::GetLocalCorners(glm::vec3 corners[4])
{
    const UIBounds& r = Rect();
    corners[0] = {r.xMin(), r.yMin(), 0.0f};
    corners[1] = {r.xMin(), r.yMax(), 0.0f};
    corners[2] = {r.xMax(), r.yMax(), 0.0f};
    corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void UIRect::GetWorldCorners(glm::vec3 corners[4])
{
    GetLocalCorners(corners);
    // Read after GetLocalCorners, whose call to Rect refreshes the transform's position.
    const glm::mat4& m = transform().LocalToWorld();
    for (int i = 0; i < 4; ++i)
        corners[i] = glm::vec3(m * glm::vec4(corners[i], 1.0f));
}

} // namespace Orvel
