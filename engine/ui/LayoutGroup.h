#pragma once
// Lays out the active children of its object along one axis, in sibling order (the order they were
// created in, unless moved): padding inside the rectangle, spacing between children, and an alignment
// for the whole run and for each child across the axis. A child keeps its own size unless the group
// controls it: then, with force-expand, the children share the free length equally (along the axis) or
// fill it (across). Without control, force-expand spreads the children's cells over the length and each
// child sits in its cell by the alignment. Applied by the UI's passes every frame, or at once by Apply.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIAlignment.h"

#include <glm/glm.hpp>

namespace Orvel
{
class UIRect;

class LayoutGroup : public Component
{
    ORVEL_REFLECT(LayoutGroup)
public:
    /// Left, right, top, bottom.
    const glm::vec4& Padding() const { return _padding; }
    void SetPadding(const glm::vec4& padding) { _padding = padding; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    UIAlignment ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(UIAlignment alignment) { _childAlignment = alignment; }
    void SetChildControlSize(bool width, bool height);
    void SetChildForceExpand(bool width, bool height);

    /// Places the children now.
    void Apply();
    /// The axis children are laid along: 0 horizontal, 1 vertical.
    virtual int LayoutAxis() const = 0;

    void OnCreated() override;
    void OnDestroyed() override;

private:
    glm::vec4 _padding{0.0f};
    float _spacing = 0.0f;
    UIAlignment _childAlignment = UIAlignment::UpperLeft;
    bool _childControlWidth = false;
    bool _childControlHeight = false;
    bool _childForceExpandWidth = false;
    bool _childForceExpandHeight = false;
    Ref<UIRect> _rect;
};

} // namespace Orvel
