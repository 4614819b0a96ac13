#pragma once
// The zone-complete layer shown on the heads-up display while the player ball flies to the next zone.
// Its text is content; the layer has no behaviour beyond a screen's.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "ui/screens/ScreenBase.h"

namespace Orvel
{
class Text;
}

class ScreenLayer_LevelComplete : public ScreenBase
{
    ORVEL_REFLECT(ScreenLayer_LevelComplete)

public:
    ScreenLayer_LevelComplete();
    static ScreenLayer_LevelComplete* _pInstance() { return _instance.Get(); }

private:
    static inline Orvel::Ref<ScreenLayer_LevelComplete> _instance;

    // Scene editor (not written by code).
    Orvel::Ref<Orvel::Text> _levelText;
};
