#pragma once
// Moves a camera from one state to another over a duration along an easing curve. Runs from construction
// until its clock reaches the duration; the owner decides when to stop calling Update. Does not own the
// camera, which must outlive the blend.

#include "core/math/CameraState.h"
#include "core/math/Easing.h"

#include <functional>

namespace KorvaEngine
{
class ICamera;

class CameraBlend
{
public:
    static constexpr const char* LOG_TAG = "[CameraBlend] ";

    /// Writes start to the camera at once. A duration that is not positive blends straight to the target
    /// on the first Update. A null camera is reported and the blend then runs without moving anything.
    CameraBlend(ICamera* blendCamera, const CameraState& start, const CameraState& target, float duration,
                Easing::EaseType easeType, std::function<void()> onComplete = {});

    /// Advances the clock by dt (not past the duration), writes the blended state to the camera and, once
    /// the clock has reached the duration, calls the completion (again on every later Update).
    void Update(float dt);
    /// The same, heading for the current state of a camera that may itself be moving (null: the target
    /// stays as it was).
    void Update(const ICamera* target, float dt);

    const CameraState& _pBlendState() const { return _blendState; }
    float _pClock() const { return _clock; }
    bool _pIsFinished() const { return _clock >= _duration; }

private:
    ICamera* _blendCamera = nullptr;
    float _duration = 0.0f;
    Easing::EaseType _easeType = Easing::EaseType::Linear;
    std::function<void()> _onComplete;
    CameraState _startState;
    CameraState _targetState;
    CameraState _blendState;
    float _clock = 0.0f;
};
} // namespace KorvaEngine
