#pragma once
// A screen tweener that fades its object's group alpha and scales its object over a fixed duration on
// the unscaled clock (so it runs while the game is paused): in from `_inAlphaStart` and `_inScaleStart`
// (a factor of the object's own scale) to full, out from full to `_outAlphaEnd` and `_outScaleEnd`.
// A canvas group is added to the object when it has none.

#include "core/math/Easing.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "ui/screens/IScreenTweener.h"

#include <glm/glm.hpp>

namespace Orvel
{
class CanvasGroup;
}

class ScreenFadeScaleTweener : public Orvel::Behaviour, public IScreenTweener
{
    ORVEL_REFLECT(ScreenFadeScaleTweener)

public:
    using EaseType = KorvaEngine::Easing::EaseType;

    bool _pIsAutoTweenIn() const override { return _isAutoTweenIn; }
    bool _pIsAutoTweenOut() const override { return _isAutoTweenOut; }
    float _pAutoTweenInDuration() const override { return _inDuration; }
    float _pAutoTweenOutDuration() const override { return _outDuration; }
    bool _pIsAutoTweenOutBlocking() const override { return _isAutoTweenOutBlocking; }
    bool _pIsTweeningIn() const override { return _mode == Mode::In; }
    bool _pIsTweeningOut() const override { return _mode == Mode::Out; }
    void BeginAutoTweenIn() override;
    void BeginAutoTweenOut() override;
    void ForceEndTween() override;

    // Hooks, called by the engine only.
    void OnCreated() override;
    /// Shows the object at full alpha and scale unless an in-tween has just set its start.
    void OnEnabled() override;
    void OnFrameStep() override;

private:
    enum class Mode
    {
        None,
        In,
        Out,
    };

    void EnsureTargets();
    /// Applies the tween at fraction t (0..1) of the current mode.
    void Apply(float t);

    // Scene editor.
    bool _isAutoTweenIn = true;
    bool _isAutoTweenOut = true;
    bool _isAutoTweenOutBlocking = true;
    float _inDuration = 0.25f;
    float _outDuration = 0.2f;
    float _inAlphaStart = 0.0f;
    float _inScaleStart = 0.9f;
    float _outAlphaEnd = 0.0f;
    float _outScaleEnd = 0.9f;
    EaseType _inEasing = EaseType::EaseOut;
    EaseType _outEasing = EaseType::EaseIn;

    Orvel::Ref<Orvel::CanvasGroup> _group;
    glm::vec3 _baseScale{1.0f};
    bool _hasTargets = false;
    Mode _mode = Mode::None;
    double _startTime = 0.0;
};
