#pragma once
// Plays an animation clip on its object: each frame step advances the clip's time (scaled time, times
// the speed) and writes the curves' values into the transforms they name. A looping clip wraps; one
// that does not loop holds its last pose and stops. Children named by the clip's paths are looked up
// when play starts.

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/AnimationClip.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvel
{

class Animation : public Component
{
    ORVEL_REFLECT(Animation)
public:
    const AnimationClip* Clip() const { return _clip.get(); }
    void SetClip(std::shared_ptr<const AnimationClip> clip);
    /// Sets the clip from an asset path; false with an error line (and no change) when it cannot be read.
    bool SetClip(const std::string& assetPath);

    /// Plays from the start (does nothing without a clip).
    void Play();
    /// Stops where it is and rewinds the clock to the start.
    void Stop();
    bool IsPlaying() const { return _playing; }
    /// Seconds into the clip.
    float PlaybackTime() const { return _time; }
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    /// Writes the pose at the current time into the transforms.
    void Sample();

    void OnEnabled() override;
    void OnFrameStep() override;

private:
    struct Binding
    {
        Ref<GameObject> target;
        const AnimationClip::Curve* curve = nullptr;
    };
    void Bind();

    std::string _clipPath;
    bool _playAutomatically = false;
    float _speed = 1.0f;
    std::shared_ptr<const AnimationClip> _clip;
    std::vector<Binding> _bindings;
    float _time = 0.0f;
    bool _playing = false;
};

} // namespace Orvel
