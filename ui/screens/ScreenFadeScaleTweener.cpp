/*
 * Fades and scales its object by turning elapsed time into a CanvasGroup alpha and a local scale.
 * A begin method sets the mode and start time, OnFrameStep computes the progress, and Apply writes
 * both values until ForceEndTween finishes and clears the mode. Apply picks its range from _mode,
 * so the mode must be set before each call. Time is unscaled, so changes to the game's time scale
 * do not affect a tween.
 */
#include "ui/screens/ScreenFadeScaleTweener.h"

#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

ORVEL_REGISTER_TYPE(ScreenFadeScaleTweener, Orvel::Behaviour)
{
    type.Field("_isAutoTweenIn", &ScreenFadeScaleTweener::_isAutoTweenIn)
        .Field("_isAutoTweenOut", &ScreenFadeScaleTweener::_isAutoTweenOut)
        .Field("_isAutoTweenOutBlocking", &ScreenFadeScaleTweener::_isAutoTweenOutBlocking)
        .Field("_inDuration", &ScreenFadeScaleTweener::_inDuration)
        .Field("_outDuration", &ScreenFadeScaleTweener::_outDuration)
        .Field("_inAlphaStart", &ScreenFadeScaleTweener::_inAlphaStart)
        .Field("_inScaleStart", &ScreenFadeScaleTweener::_inScaleStart)
        .Field("_outAlphaEnd", &ScreenFadeScaleTweener::_outAlphaEnd)
        .Field("_outScaleEnd", &ScreenFadeScaleTweener::_outScaleEnd)
        .Field("_inEasing", &ScreenFadeScaleTweener::_inEasing)
        .Field("_outEasing", &ScreenFadeScaleTweener::_outEasing);
}

void ScreenFadeScaleTweener::OnCreated()
{
    EnsureTargets();
}

void ScreenFadeScaleTweener::EnsureTargets()
{
    if (_hasTargets)
        return;
    _hasTargets = true;
    // Captured once, before any tween writes the scale. Reading it again during a tween would take
    // a shrunken scale as the base.
    _baseScale = transform().LocalScale();
    _group = gameObject().GetComponent<Orvel::CanvasGroup>();
    if (!_group)
        _group = gameObject().AddComponent<Orvel::CanvasGroup>();
}

void ScreenFadeScaleTweener::OnEnabled()
{
    EnsureTargets();
    // Enabling without a tween restores the resting look, for example after a fade-out left the
    // alpha low. A tween begun before activation has its mode set and is left alone.
    if (_mode == Mode::None)
    {
        _mode = Mode::In;
        Apply(1.0f);
        _mode = Mode::None;
    }
}

void ScreenFadeScaleTweener::BeginAutoTweenIn()
{
    EnsureTargets();
    _mode = Mode::In;
    _startTime = Orvel::Time::unscaledTime();
    // Applies the start values at once, so the object is not drawn at its old alpha before the
    // next step.
    Apply(0.0f);
}

void ScreenFadeScaleTweener::BeginAutoTweenOut()
{
    EnsureTargets();
    _mode = Mode::Out;
    _startTime = Orvel::Time::unscaledTime();
    Apply(0.0f);
}

void ScreenFadeScaleTweener::ForceEndTween()
{
    if (_mode == Mode::None)
        return;
    // Must come before the mode is cleared: with Mode::None, Apply would write full alpha and
    // scale and undo a finished fade-out.
    Apply(1.0f);
    _mode = Mode::None;
}

void ScreenFadeScaleTweener::OnFrameStep()
{
    if (_mode == Mode::None)
        return;
    const float duration = _mode == Mode::In ? _inDuration : _outDuration;
    const float elapsed = static_cast<float>(Orvel::Time::unscaledTime() - _startTime);
    // Testing the duration first also keeps zero out of the division below. With a duration of
    // 0.5, an elapsed 0.2 gives a progress of 0.4.
    if (duration <= 0.0f || elapsed >= duration)
    {
        ForceEndTween();
        return;
    }
    Apply(elapsed / duration);
}

void ScreenFadeScaleTweener::Apply(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    float alpha = 1.0f;
    float scale = 1.0f;
    if (_mode == Mode::In)
    {
        alpha = KorvaEngine::Easing::Ease(_inEasing, t, 1.0f, _inAlphaStart, 1.0f);
        scale = KorvaEngine::Easing::Ease(_inEasing, t, 1.0f, _inScaleStart, 1.0f);
    }
    else if (_mode == Mode::Out)
    {
        alpha = KorvaEngine::Easing::Ease(_outEasing, t, 1.0f, 1.0f, _outAlphaEnd);
        scale = KorvaEngine::Easing::Ease(_outEasing, t, 1.0f, 1.0f, _outScaleEnd);
    }
    if (Orvel::CanvasGroup* group = _group.Get())
        group->SetAlpha(alpha);
    // The eased value is a factor on the captured scale: a base of 2 with a factor of 0.5 gives 1.
    transform().SetLocalScale(_baseScale * scale);
}
