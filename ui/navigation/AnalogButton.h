#pragma once
// An on-screen button that yields a smoothly rising and falling value instead of an on/off state. Bind
// OnPressed and OnReleased to the button's pointer-down and pointer-up events. A toggle flips on each
// press. Pressing it snaps its opposite button (if any) fully up.

#include "ui/navigation/AnalogButtonCore.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace KorvaEngine
{
class AnalogButton : public Orvel::Behaviour
{
    ORVEL_REFLECT(AnalogButton)
public:
    float _pValue() const { return _core._pValue(); }
    const AnalogButtonCore& _pCore() const { return _core; }
    bool _pIsButtonDown() const { return _buttonDown; }
    void OnPressed();
    void OnReleased();
    void SetParams(const AnalogButtonParams& params);
    void SetOppositeButton(AnalogButton* opposite);
    void SetIsToggle(bool isToggle) { _isToggle = isToggle; }
    /// One frame of dt seconds (the frame step runs it with the frame's time step).
    void Advance(float dt);

    void OnFirstActive() override;
    void OnFrameStep() override;

private:
    // Scene-editor settings, copied into the core in the first frame.
    float _downTime = 0.0f;
    float _upTime = 0.0f;
    AnalogButtonParams::Curve _downCurve;
    AnalogButtonParams::Curve _upCurve;
    Orvel::Ref<AnalogButton> _oppositeButton;
    AnalogButtonCore _core;
    bool _buttonDown = false;
    bool _isToggle = false;
};
} // namespace KorvaEngine
