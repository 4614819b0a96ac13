#pragma once
// The paused layer: shown over the heads-up display while game time stands still; its resume button
// un-pauses through the heads-up display.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "ui/screens/ScreenBase.h"

class ScreenLayer_Paused : public ScreenBase
{
    ORVEL_REFLECT(ScreenLayer_Paused)

public:
    ScreenLayer_Paused();
    static ScreenLayer_Paused* _pInstance() { return _instance.Get(); }

    /// The resume button: the heads-up display's pause button again.
    void OnResumePressed();
    /// The back key resumes the game.
    void OnDeviceBackButtonPressed(bool& isHandled) override;

private:
    static inline Orvel::Ref<ScreenLayer_Paused> _instance;
};
