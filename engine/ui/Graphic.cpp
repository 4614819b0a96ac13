/*
 * Claims the graphic slot of the object's rectangle on creation and frees it on destruction.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIWarn.h"

namespace Orvel
{

ORVEL_REGISTER_TYPE(Graphic, Component)
{
    type.Field("_color", &Graphic::_color).Field("_raycastTarget", &Graphic::_raycastTarget);
}

UIRect* Graphic::Rect() const { return _rect.Get(); }

void Graphic::OnCreated()
{
    UIRect* rect = UIRect::Ensure(gameObject());
    if (rect->parts().graphic && rect->parts().graphic != this)
    {
        UIWarnOnce(_warnedSecond, "[Graphic] '" + gameObject().Name() +
                                      "' already has a graphic; only the first one is drawn");
        // Leaving before _rect is set keeps Rect() null for the extra graphic.
        return;
    }
    rect->parts().graphic = this;
    _rect = rect;
}

void Graphic::OnDestroyed()
{
    if (UIRect* rect = _rect.Get(); rect && rect->parts().graphic == this)
        rect->parts().graphic = nullptr;
}

} // namespace Orvel
