#pragma once
// The base of everything the UI draws (images and texts): a colour, whether it takes pointer hits, and
// the tint a control lays over it for its state (normal, pressed, ...). Its rectangle is the object's
// UIRect (added when missing). One graphic is drawn per object.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIBounds.h"

#include <glm/glm.hpp>

namespace Orvel
{
class UIRect;
class UIQuadWriter;

class Graphic : public Component
{
    ORVEL_REFLECT(Graphic)
public:
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    /// Sets the colour's alpha only.
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    /// The multiplier of the control that drives this graphic (white when none).
    const glm::vec4& Tint() const { return _tint; }
    void SetTint(const glm::vec4& tint) { _tint = tint; }

    UIRect* Rect() const;
    /// The graphic's place in its root canvas's drawing at the last pass (higher is in front); -1 before
    /// its first pass.
    int Depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }

    /// Whether a point inside the rectangle (local space) counts as a hit; all of it by default.
    virtual bool HitTest(const glm::vec2& /*localPoint*/) const { return true; }
    /// Writes the graphic's quads for this frame.
    virtual void BuildQuads(UIQuadWriter& out) = 0;
    /// Where the graphic's quads can lie, in local space, given its rectangle; false when they may lie
    /// anywhere. Lets a clipped graphic be skipped whole.
    virtual bool LocalDrawBounds(const UIBounds& rect, UIBounds& out) const
    {
        out = rect;
        return true;
    }

    void OnCreated() override;
    void OnDestroyed() override;

private:
    glm::vec4 _color{1.0f};
    bool _raycastTarget = true;
    glm::vec4 _tint{1.0f};
    Ref<UIRect> _rect;
    int _depth = -1;
    bool _warnedSecond = false;
};

} // namespace Orvel
