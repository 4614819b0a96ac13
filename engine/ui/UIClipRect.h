#pragma once
// Clips the UI below its object to its rectangle (a scissor rectangle on the screen): descendants are
// drawn only inside it and take pointer hits only inside it. Nested clips intersect. Typically on the
// viewport of a scroll view.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

namespace Orvel
{
class UIRect;

class UIClipRect final : public Component
{
    ORVEL_REFLECT(UIClipRect)
public:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    Ref<UIRect> _rect;
};

} // namespace Orvel
