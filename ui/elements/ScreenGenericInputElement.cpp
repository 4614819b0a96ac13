/*
 * Registers the screen element type with its control reference as a reflected field.
 */
#include "ui/elements/ScreenGenericInputElement.h"

#include "engine/ui/Selectable.h"

ORVEL_REGISTER_TYPE(ScreenGenericInputElement, ScreenInputElementBase)
{
    type.Field("_coreInputImpl", &ScreenGenericInputElement::_coreInputImpl);
}
