#include "core/math/CameraBlend.h"

#include "core/math/ICamera.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <string>
#include <utility>

namespace KorvaEngine
{
CameraBlend::CameraBlend(ICamera* blendCamera, const CameraState& start, const CameraState& target,
                         float duration, Easing::EaseType easeType, std::function<void()> onComplete)
    : _blendCamera(blendCamera), _duration(duration), _easeType(easeType), _onComplete(std::move(onComplete)),
      _startState(start), _targetState(target), _blendState(start)
{
    if (_blendCamera == nullptr)
    {
        Orvel::LogError(std::string(LOG_TAG) + "no camera to blend");
        return;
    }
    _blendState.CopyTo(*_blendCamera);
}

void CameraBlend::Update(float dt)
{
    _clock = std::clamp(_clock + dt, 0.0f, std::max(_duration, 0.0f));
    // The curve divides by the duration; without one the blend is already at its end.
    const float t = _duration > 0.0f ? Easing::Ease(_easeType, _clock, _duration, 0.0f, 1.0f) : 1.0f;
    _blendState.Lerp(_startState, _targetState, t);
    if (_blendCamera != nullptr)
        _blendState.CopyTo(*_blendCamera);
    if (_clock >= _duration && _onComplete)
    {
        // The completion may end the blend's owner and with it this blend: call a copy.
        const std::function<void()> onComplete = _onComplete;
        onComplete();
    }
}

void CameraBlend::Update(const ICamera* target, float dt)
{
    if (target != nullptr)
        _targetState.CopyFrom(*target);
    Update(dt);
}
} // namespace KorvaEngine
