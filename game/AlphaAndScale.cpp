/*
 * Plays a two-phase animation driven by one value, _alpha, which grows with frame time.
 * OnFrameStep advances it and hands over to PopStep until _doneBall is set, then to RevealStep
 * until _done is set. PopStep zeroes _alpha on its way out, so the second phase reuses it as its
 * own progress from 0 to 1. Reset rewinds the flags and values, and also runs from OnFirstActive.
 */
#include "game/AlphaAndScale.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace
{
/// Opacity per second of both phases.
constexpr float kFadeRate = 8.0f;
/// Scale per second of the pop.
constexpr float kScaleRate = 16.0f;
/// The glow's scale at the end of the reveal.
constexpr float kGlowScale = 1.25f;
} // namespace

ORVEL_REGISTER_TYPE(AlphaAndScale, Orvel::Behaviour)
{
    type.Field("_startAlpha", &AlphaAndScale::_startAlpha)
        .Field("_maxScale", &AlphaAndScale::_maxScale)
        .Field("_image", &AlphaAndScale::_image)
        .Field("_glow", &AlphaAndScale::_glow)
        .Field("_text", &AlphaAndScale::_text)
        .Field("_ignoreImage", &AlphaAndScale::_ignoreImage)
        .Method("Reset", &AlphaAndScale::Reset);
}

void AlphaAndScale::OnFirstActive()
{
    Reset();
}

void AlphaAndScale::Reset()
{
    _timer = 0.0f;
    _alpha = 0.0f;
    _scale = 0.0f;
    _scaleDir = false;
    _doneBall = false;
    _done = false;
    if (Orvel::Image* image = _image.Get())
    {
        image->SetAlpha(_startAlpha);
        // With _ignoreImage set, the image's enabled state is left as it was; its alpha is still
        // written.
        if (!_ignoreImage)
            image->SetEnabled(true);
    }
    if (Orvel::Text* text = _text.Get())
    {
        text->SetAlpha(_startAlpha);
        text->SetEnabled(true);
    }
    if (Orvel::Image* glow = _glow.Get())
    {
        glow->SetAlpha(0.0f);
        glow->SetEnabled(true);
    }
}

void AlphaAndScale::OnFrameStep()
{
    if (_done)
        return;
    const float dt = Orvel::Time::deltaTime();
    _alpha += kFadeRate * dt;
    if (!_doneBall)
        PopStep(dt);
    else
        RevealStep();
}

void AlphaAndScale::PopStep(float dt)
{
    // With the default _maxScale of 1.5, growing takes 1.5 / 16 = 0.094 s and shrinking 0.5 / 16 =
    // 0.031 s, together the 1 / 8 = 0.125 s that the fade needs.
    _alpha = std::min(_alpha, 1.0f);
    if (!_scaleDir)
    {
        _scale += kScaleRate * dt;
        if (_scale >= _maxScale)
        {
            _scale = _maxScale;
            _scaleDir = true;
        }
    }
    else
    {
        _scale -= kScaleRate * dt;
        if (_scale <= 1.0f)
        {
            _scale = 1.0f;
            _doneBall = true;
        }
    }
    transform().SetLocalScale(glm::vec3(_scale, _scale, 1.0f));
    if (Orvel::Image* image = _image.Get())
        image->SetAlpha(_alpha);
    if (_doneBall)
    {
        // The second phase starts from nothing.
        _alpha = 0.0f;
        _scale = 0.0f;
    }
}

void AlphaAndScale::RevealStep()
{
    if (_alpha >= 1.0f)
    {
        // Pinned to 1 so the last step leaves the text at full size and the glow fully
        // transparent.
        _alpha = 1.0f;
        _done = true;
    }
    if (Orvel::Image* glow = _glow.Get())
    {
        // The glow grows while it fades: at _alpha 0.5 its scale is 0.625 and its opacity 0.5.
        glow->transform().SetLocalScale(glm::vec3(kGlowScale * _alpha, kGlowScale * _alpha, 1.0f));
        glow->SetAlpha(1.0f - _alpha);
    }
    if (Orvel::Text* text = _text.Get())
    {
        text->transform().SetLocalScale(glm::vec3(_alpha, _alpha, 1.0f));
        text->SetAlpha(_alpha);
    }
}
