/*
 * Registers the layer with its text field and sets the base class's exit-transition flag at
 * construction.
 */
#include "game/ScreenLayer_LevelComplete.h"

#include "engine/ui/Text.h"

ORVEL_REGISTER_TYPE(ScreenLayer_LevelComplete, ScreenBase)
{
    type.Field("_levelText", &ScreenLayer_LevelComplete::_levelText);
}

ScreenLayer_LevelComplete::ScreenLayer_LevelComplete()
{
    _instance = this;
    _isReadyToExitTransition = true;
}
