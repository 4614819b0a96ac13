#pragma once
// The screen element of any interactive control that is not a button (toggle, slider, ...).

#include "ui/elements/ScreenInputElementBase.h"

class ScreenGenericInputElement : public ScreenInputElementBase
{
    ORVEL_REFLECT(ScreenGenericInputElement)

public:
    static constexpr const char* LOG_TAG = "[ScreenGenericInputElement] ";

    void SetCoreInputImpl(Orvel::Selectable* control) { _coreInputImpl = control; }
    Orvel::Selectable* _pCoreInputImpl() const override { return _coreInputImpl.Get(); }

private:
    // Scene editor, or SetCoreInputImpl.
    Orvel::Ref<Orvel::Selectable> _coreInputImpl;
};
