#pragma once
// The loading screen: a plain screen that game code reaches through its instance.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "ui/screens/ScreenBase.h"

class Screen_Loading : public ScreenBase
{
    ORVEL_REFLECT(Screen_Loading)

public:
    Screen_Loading();
    /// The loading screen created last, or null.
    static Screen_Loading* _pInstance() { return _instance.Get(); }

private:
    static inline Orvel::Ref<Screen_Loading> _instance;
};
