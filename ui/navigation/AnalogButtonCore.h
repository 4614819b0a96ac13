#pragma once
// The state of an analog button: a progress that rises toward 1 while the button is down and falls
// toward 0 while it is up, at the rates its parameters give, read through their curves.

#include "ui/navigation/AnalogButtonParams.h"

namespace KorvaEngine
{
class AnalogButtonCore
{
public:
    /// The down curve at the progress while down, else the up curve.
    float _pValue() const;
    float _pProgress() const { return _currTime; }
    bool _pIsButtonDown() const { return _buttonDown; }
    void SetParams(const AnalogButtonParams& params) { _params.CopyFrom(params); }
    /// Up, at progress 0.
    void SetFullyUp();
    void Update(bool buttonDown, float dt);

private:
    AnalogButtonParams _params;
    bool _buttonDown = false;
    float _currTime = 0.0f;
};
} // namespace KorvaEngine
