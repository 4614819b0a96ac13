/*
 * Play resolves each curve's path to a target once through Bind; the frame step then advances the
 * clock and reuses those bindings in Sample. A binding points at a curve inside the shared clip,
 * so the clip has to outlive the bindings, and replacing it drops them and resets the clock and
 * the playing flag. Setting a clip does not start it; Play has to follow.
 */
#include "engine/render/Animation.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <cmath>

namespace Orvel
{
namespace
{
/// The transform at a path of child names below root ("" is root itself), or null.
Transform* FindPath(Transform& root, const std::string& path)
{
    Transform* t = &root;
    std::size_t start = 0;
    while (t && start < path.size())
    {
        const std::size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // An empty name leaves t where it is, so doubled or trailing slashes are ignored. For
        // "Arm/Hand" the first slash is at 3, giving "Arm"; start becomes 4 and the rest, "Hand",
        // is looked up below it.
        t = name.empty() ? t : t->FindChild(name);
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return t;
}
} // namespace

ORVEL_REGISTER_TYPE(Animation, Component)
{
    // Goes through SetClip so that setting the path also loads the asset.
    type.Property<std::string>(
            "_clip", [](const Animation& a) { return a._clipPath; },
            [](Animation& a, std::string path) { a.SetClip(path); })
        .Field("_playAutomatically", &Animation::_playAutomatically)
        .Field("_speed", &Animation::_speed)
        .Method("Play", &Animation::Play)
        .Method("Stop", &Animation::Stop);
}

void Animation::SetClip(std::shared_ptr<const AnimationClip> clip)
{
    _clip = std::move(clip);
    _bindings.clear();
    _time = 0.0f;
    _playing = false;
}

bool Animation::SetClip(const std::string& assetPath)
{
    auto clip = AnimationClip::Load(assetPath);
    if (!clip)
        return false;
    _clipPath = assetPath;
    SetClip(std::move(clip));
    return true;
}

void Animation::Bind()
{
    _bindings.clear();
    if (!_clip)
        return;
    for (const auto& curve : _clip->Curves())
    {
        Transform* target = FindPath(transform(), curve.path);
        // A missing child costs only its own curve; the others still play.
        if (!target)
        {
            LogWarning("Animation: '" + Name() + "' has no child '" + curve.path + "' for clip '" +
                       _clip->Name() + "'");
            continue;
        }
        _bindings.push_back({Ref<GameObject>(&target->gameObject()), &curve});
    }
}

void Animation::Play()
{
    if (!_clip)
        return;
    Bind();
    _time = 0.0f;
    _playing = true;
    // Shows the starting pose at once instead of waiting for the next frame step.
    Sample();
}

void Animation::Stop()
{
    _playing = false;
    _time = 0.0f;
}

void Animation::Sample()
{
    for (const Binding& b : _bindings)
    {
        GameObject* object = b.target.Get();
        if (!object)
            continue;
        const glm::vec3 v = b.curve->Evaluate(_time);
        Transform& t = object->transform();
        switch (b.curve->property)
        {
        case AnimatedProperty::Position:
            t.SetLocalPosition(v);
            break;
        case AnimatedProperty::Rotation:
            t.SetLocalEulerAngles(v);
            break;
        case AnimatedProperty::Scale:
            t.SetLocalScale(v);
            break;
        }
    }
}

void Animation::OnEnabled()
{
    if (_playAutomatically && !_playing)
        Play();
}

void Animation::OnFrameStep()
{
    if (!_playing || !_clip)
        return;
    _time += Time::deltaTime() * _speed;
    const float length = _clip->Length();
    if (_clip->Loop() && length > 0.0f)
    {
        // fmod keeps the sign of the time, so a negative speed needs the extra step: with length
        // 2, 2.5 wraps to 0.5, and -0.25 stays -0.25 until adding 2 gives 1.75.
        _time = std::fmod(_time, length);
        if (_time < 0.0f)
            _time += length;
    }
    else if (_time >= length || _time < 0.0f)
    {
        // Clamps to the end that was passed and samples there, so the final pose is exact however
        // far the step overshot.
        _time = _time < 0.0f ? 0.0f : length;
        Sample();
        _playing = false;
        return;
    }
    Sample();
}

} // namespace Orvel
