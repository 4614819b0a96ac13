#pragma once
// One result ball of the results layer popping in: the image fades in while the element grows to
// _maxScale and settles back to 1, then the glow shrinks away and the text grows and fades in.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Orvel
{
class Image;
class Text;
} // namespace Orvel

class AlphaAndScale : public Orvel::Behaviour
{
    ORVEL_REFLECT(AlphaAndScale)
public:
    /// Starts the animation again: nothing shown but the image and text at _startAlpha.
    void Reset();
    /// The whole animation has played.
    bool _isDone() const { return _done; }

    // Engine hooks.
    void OnFirstActive() override;
    void OnFrameStep() override;

private:
    void PopStep(float dt);
    void RevealStep();

    float _startAlpha = 0.0f;
    float _maxScale = 1.5f;
    Orvel::Ref<Orvel::Image> _image;
    Orvel::Ref<Orvel::Image> _glow;
    Orvel::Ref<Orvel::Text> _text;
    bool _ignoreImage = false;
    float _timer = 0.0f;
    float _alpha = 0.0f;
    float _scale = 0.0f;
    bool _scaleDir = false;
    bool _doneBall = false;
    bool _done = false;
};
