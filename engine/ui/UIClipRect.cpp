/*
 * Enters itself as the clip in its object's UIRect parts and takes itself out again on
 * destruction.
 */
#include "engine/ui/UIClipRect.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIRect.h"

namespace Orvel
{

ORVEL_REGISTER_PLAIN_TYPE(UIClipRect, Component);

void UIClipRect::OnCreated()
{
    UIRect* rect = UIRect::Ensure(gameObject());
    rect->parts().clip = this;
    _rect = rect;
}

void UIClipRect::OnDestroyed()
{
    // A clip that has since taken the slot is left in place.
    if (UIRect* rect = _rect.Get(); rect && rect->parts().clip == this)
        rect->parts().clip = nullptr;
}

} // namespace Orvel
