#pragma once
// The rectangle of a UI element, placed relative to its parent's rectangle: two anchors (fractions of
// the parent's rectangle), a pivot (a fraction of its own), the pivot's offset from the anchors'
// reference point (anchored position) and the size beyond the anchors' span (size delta). It drives
// the x and y of its object's local position; a position written to the transform directly is taken
// back as a new anchored position at the next query, so both stay in step. Local scale and rotation
// are the transform's. The other UI components on the object (graphic, group, clip, canvas, layout)
// register themselves here so the UI's passes reach them without searching.

#include "engine/scene/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UIBounds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Orvel
{
class Canvas;
class CanvasGroup;
class Graphic;
class LayoutGroup;
class UIClipRect;

class UIRect final : public Component
{
    ORVEL_REFLECT(UIRect)
public:
    enum class Axis
    {
        Horizontal = 0,
        Vertical = 1,
    };
    enum class Edge
    {
        Left = 0,
        Right = 1,
        Top = 2,
        Bottom = 3,
    };

    /// The UI components of this object, kept up to date by those components.
    struct Parts
    {
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        UIClipRect* clip = nullptr;
        Canvas* canvas = nullptr;
        LayoutGroup* layout = nullptr;
        /// The rectangle is being destroyed (its object may still exist for a moment).
        bool destroying = false;
    };

    // Placement in the parent's rectangle.
    const glm::vec2& AnchorMin() const { return _anchorMin; }
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    const glm::vec2& Pivot() const { return _pivot; }
    /// The pivot's offset from the anchors' reference point (reflects direct transform writes).
    glm::vec2 AnchoredPosition();
    const glm::vec2& SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(const glm::vec2& anchor);
    void SetAnchorMax(const glm::vec2& anchor);
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    /// Changes the pivot and keeps the anchored position (the rectangle moves around the new pivot).
    void SetPivot(const glm::vec2& pivot);
    void SetAnchoredPosition(const glm::vec2& position);
    void SetSizeDelta(const glm::vec2& sizeDelta);
    /// The lower-left corner relative to the lower-left anchor, and the upper-right corner relative to
    /// the upper-right anchor.
    glm::vec2 OffsetMin();
    glm::vec2 OffsetMax();
    void SetOffsetMin(const glm::vec2& offset);
    void SetOffsetMax(const glm::vec2& offset);
    /// Sets the size along an axis, keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors the rectangle to one edge of the parent along that edge's axis, inset from it by inset,
    /// with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Local scale and rotation (the transform's).
    glm::vec3 LocalScale() const;
    void SetLocalScale(const glm::vec3& scale);
    glm::quat LocalRotation() const;
    void SetLocalRotation(const glm::quat& rotation);

    // Results, brought up to date with the parents first.
    /// The rectangle in its own local space, with the origin at the pivot. A negative size is reported
    /// as it is; such a rectangle is drawn and hit as empty (one warning line).
    const UIBounds& Rect();
    glm::vec2 Size() { return Rect().Size(); }
    /// The rectangle as last brought up to date (for passes that refresh top-down themselves).
    const UIBounds& CachedRect() const { return _rect; }
    /// Corners in local space: bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(glm::vec3 corners[4]);
    /// Corners in world space, same order (for a screen-overlay canvas, world units are pixels).
    void GetWorldCorners(glm::vec3 corners[4]);

    // Hierarchy.
    /// The rectangle of the parent object, or null.
    UIRect* ParentRect() const;
    /// The outermost canvas above this object (or on it), or null when it is under no canvas.
    Canvas* RootCanvas() const;
    /// The rectangle's destroyed hook has run (its object may still exist for a moment).
    bool IsBeingDestroyed() const { return _parts.destroying; }
    Parts& parts() { return _parts; }
    const Parts& parts() const { return _parts; }

    /// Brings this rectangle (and its parents) up to date: the canvas's screen size, the parents'
    /// rectangles, and the transform's local position.
    void Refresh();
    /// As Refresh, with the parent rectangle already up to date (the UI's passes walk top-down).
    void RefreshFromParent(UIRect* parent);
    /// Used by layout groups: sets anchors, anchored position and size delta at once, without refreshing
    /// (the next refresh places the transform); a position written to the transform directly is dropped.
    void SetPlacement(const glm::vec2& anchorMin, const glm::vec2& anchorMax, const glm::vec2& anchoredPosition,
                      const glm::vec2& sizeDelta);
    /// Used by a root canvas: centred anchors and pivot and this size, without refreshing.
    void SetDrivenSize(const glm::vec2& size);
    /// The object's rectangle, added when it has none.
    static UIRect* Ensure(GameObject& object);
    /// Counts rectangle changes that move children or drawing (size, pivot or anchors).
    unsigned Version() const { return _version; }

    void OnCreated() override;
    void OnDestroyed() override;

private:
    glm::vec2 ReferencePoint(const UIBounds& parent) const;
    UIBounds ParentBounds() const;
    void WriteLocalPosition(const UIBounds& parent);
    void Recompute(const UIBounds& parent);

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _anchoredPosition{0.0f, 0.0f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};

    Parts _parts;
    // The parent's rectangle, found again when the parent changes (or when there was none).
    mutable const Transform* _cachedParent = nullptr;
    mutable Ref<UIRect> _cachedParentRect;
    UIBounds _rect;
    glm::vec3 _writtenLocalPosition{0.0f};
    bool _hasWritten = false;
    bool _warnedNegative = false;
    unsigned _version = 0;
};

} // namespace Orvel
