/*
 * Turns a loaded controller into writes on the objects at or below the animator's own.
 * SetController copies the parameter defaults, resolves curve paths in Bind and enters the default
 * state; from then on OnFrameStep hands a time step to Advance, which moves _time, applies the
 * curves, sends the events passed and last tries a transition. States, parameters and curves are
 * referred to by index, so _values and _bindings must stay parallel to the lists in _loaded. Event
 * receivers run in the middle of this and may switch state or destroy the animator, so Advance and
 * SendEvents check for both before going on.
 */
#include "engine/ui/UIAnimator.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIWarn.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace Orvel
{
namespace
{
// Has static lifetime because CurrentStateName returns a reference, also when no state is current.
const std::string kNoState;

// Walks one name per step: "Panel/Icon" looks up "Panel", moves start to 6, then looks up "Icon".
// An empty path skips the loop and gives the root; a name that is not found ends the walk with
// null.
GameObject* FindByPath(GameObject& root, const std::string& path)
{
    Transform* t = &root.transform();
    std::size_t start = 0;
    while (t && start < path.size())
    {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        t = t->FindChild(path.substr(start, slash - start));
        start = slash + 1;
    }
    return t ? &t->gameObject() : nullptr;
}

// Setters take whole vectors, so a single component is changed by reading the current value,
// replacing one part and writing it back. That lets separate x and y curves drive the same object.
// A target without the needed component is left alone.
void Write(GameObject& object, UIAnimatedProperty property, float value)
{
    switch (property)
    {
    case UIAnimatedProperty::AnchoredPositionX:
    case UIAnimatedProperty::AnchoredPositionY:
        if (UIRect* rect = object.GetComponent<UIRect>())
        {
            glm::vec2 p = rect->AnchoredPosition();
            p[property == UIAnimatedProperty::AnchoredPositionX ? 0 : 1] = value;
            rect->SetAnchoredPosition(p);
        }
        break;
    case UIAnimatedProperty::SizeDeltaX:
    case UIAnimatedProperty::SizeDeltaY:
        if (UIRect* rect = object.GetComponent<UIRect>())
        {
            glm::vec2 s = rect->SizeDelta();
            s[property == UIAnimatedProperty::SizeDeltaX ? 0 : 1] = value;
            rect->SetSizeDelta(s);
        }
        break;
    case UIAnimatedProperty::Scale:
    case UIAnimatedProperty::ScaleX:
    case UIAnimatedProperty::ScaleY:
    case UIAnimatedProperty::ScaleZ:
    {
        glm::vec3 s = object.transform().LocalScale();
        if (property == UIAnimatedProperty::Scale)
            s.x = s.y = value;
        else
            s[static_cast<int>(property) - static_cast<int>(UIAnimatedProperty::ScaleX)] = value;
        object.transform().SetLocalScale(s);
        break;
    }
    case UIAnimatedProperty::RotationZ:
        // Replaces the whole local rotation, so a tilt about x or y is lost.
        object.transform().SetLocalRotation(glm::angleAxis(glm::radians(value), glm::vec3(0, 0, 1)));
        break;
    case UIAnimatedProperty::Alpha:
        if (CanvasGroup* group = object.GetComponent<CanvasGroup>())
            group->SetAlpha(value);
        else if (Graphic* graphic = object.GetComponent<Graphic>())
            graphic->SetAlpha(value);
        break;
    case UIAnimatedProperty::ColorR:
    case UIAnimatedProperty::ColorG:
    case UIAnimatedProperty::ColorB:
    case UIAnimatedProperty::ColorA:
        if (Graphic* graphic = object.GetComponent<Graphic>())
        {
            glm::vec4 c = graphic->Color();
            c[static_cast<int>(property) - static_cast<int>(UIAnimatedProperty::ColorR)] = value;
            graphic->SetColor(c);
        }
        break;
    case UIAnimatedProperty::Active: object.SetActive(value >= 0.5f); break;
    }
}
} // namespace

// Only the settings are registered; the playback state is rebuilt by SetController.
ORVEL_REGISTER_TYPE(UIAnimator, Component)
{
    type.Field("_controller", &UIAnimator::_controller)
        .Field("_updateMode", &UIAnimator::_updateMode)
        .Field("_speed", &UIAnimator::_speed);
}

void UIAnimator::OnCreated()
{
    // A controller already set from code wins over the asset path.
    if (_loaded || _controller.empty())
        return;
    std::string err;
    auto controller = UIAnimatorController::Load(_controller, err);
    if (!controller)
    {
        UIWarnOnce(_warnedController, "[UIAnimator] '" + gameObject().Name() + "': " + err + "; not animated");
        return;
    }
    SetController(std::move(controller));
}

// The old bindings and state index refer to the previous controller, so they are dropped before
// anything else runs. Enter comes last because it writes through the bindings and may call event
// receivers.
void UIAnimator::SetController(std::shared_ptr<const UIAnimatorController> controller)
{
    _loaded = std::move(controller);
    _values.clear();
    _bindings.clear();
    _state = -1;
    _time = 0.0f;
    if (!_loaded)
        return;
    // Same order as Parameters(), so an index from FindParameter fits both lists.
    for (const auto& parameter : _loaded->Parameters())
        _values.push_back(parameter.second);
    Bind();
    Enter(_loaded->DefaultState(), 0.0f);
}

// Paths are resolved once here, not per frame; an object created or renamed later is not picked up
// until a controller is set again.
void UIAnimator::Bind()
{
    const auto& states = _loaded->States();
    _bindings.assign(states.size(), {});
    for (std::size_t s = 0; s < states.size(); ++s)
    {
        if (!states[s].clip)
            continue;
        for (const auto& curve : states[s].clip->Curves())
        {
            GameObject* target = FindByPath(gameObject(), curve.path);
            if (!target)
                UIWarnOnce(_warnedBinding, "[UIAnimator] '" + gameObject().Name() + "': state '" + states[s].name +
                                               "' animates '" + curve.path + "', which does not exist");
            // A missing target is stored as well, since Apply pairs curve i with binding i.
            _bindings[s].push_back({target});
        }
    }
}

void UIAnimator::OnEnabled()
{
    // Parameters are not reset here, so one that still holds can lead out of the default state
    // again in the next Advance.
    if (_loaded && _state >= 0 && _state != _loaded->DefaultState())
        Enter(_loaded->DefaultState(), 0.0f);
}

bool UIAnimator::HasParameter(std::string_view name) const { return _loaded && _loaded->FindParameter(name) >= 0; }

bool UIAnimator::SetBool(std::string_view name, bool value)
{
    const int p = _loaded ? _loaded->FindParameter(name) : -1;
    if (p < 0)
    {
        LogError("[UIAnimator] '" + gameObject().Name() + "' has no parameter '" + std::string(name) + "'");
        return false;
    }
    _values[static_cast<std::size_t>(p)] = value;
    return true;
}

bool UIAnimator::GetBool(std::string_view name) const
{
    const int p = _loaded ? _loaded->FindParameter(name) : -1;
    if (p < 0)
    {
        LogError("[UIAnimator] '" + gameObject().Name() + "' has no parameter '" + std::string(name) + "'");
        return false;
    }
    return _values[static_cast<std::size_t>(p)];
}

const std::string& UIAnimator::CurrentStateName() const
{
    return _loaded && _state >= 0 ? _loaded->States()[static_cast<std::size_t>(_state)].name : kNoState;
}

float UIAnimator::NormalizedTime() const
{
    if (!_loaded || _state < 0)
        return 0.0f;
    const auto& clip = _loaded->States()[static_cast<std::size_t>(_state)].clip;
    // The length test avoids a division by zero; a state without a clip reports 0.
    return clip && clip->Length() > 0.0f ? _time / clip->Length() : 0.0f;
}

bool UIAnimator::Play(std::string_view state, float normalizedTime)
{
    const int s = _loaded ? _loaded->FindState(state) : -1;
    if (s < 0)
    {
        LogError("[UIAnimator] '" + gameObject().Name() + "' has no state '" + std::string(state) + "'");
        return false;
    }
    const auto& clip = _loaded->States()[static_cast<std::size_t>(s)].clip;
    // Enter clamps the result: 1.5 on a clip of 0.5 seconds asks for 0.75 and starts at 0.5.
    Enter(s, clip ? normalizedTime * clip->Length() : 0.0f);
    return true;
}

// Values are applied before events are sent, so receivers find the objects already in the new
// state's pose.
void UIAnimator::Enter(int state, float time)
{
    _state = state;
    const auto& clip = _loaded->States()[static_cast<std::size_t>(state)].clip;
    const float length = clip ? clip->Length() : 0.0f;
    _time = std::clamp(time, 0.0f, length);
    Apply();
    // Events at the entry time itself are sent (a clip's event at 0 fires on entering).
    SendEvents(-1.0f, _time);
}

// Takes the first transition that holds and stops, so file order is priority and one call switches
// at most once. Nothing is read from the animator after Enter, whose receivers may have destroyed
// it.
bool UIAnimator::TryTransition()
{
    const float normalized = NormalizedTime();
    for (const auto& t : _loaded->Transitions())
    {
        // A "from any" transition is skipped while its target is current; otherwise a condition
        // that stays true would restart that state on each step. A transition that names its own
        // state as the source may restart it.
        if (t.from >= 0 ? t.from != _state : t.to == _state)
            continue;
        if (t.exitTime >= 0.0f && normalized < t.exitTime)
            continue;
        bool holds = true;
        for (const auto& c : t.conditions)
            holds = holds && _values[static_cast<std::size_t>(c.parameter)] == c.value;
        if (!holds)
            continue;
        Enter(t.to, 0.0f);
        return true;
    }
    return false;
}

void UIAnimator::Apply()
{
    const auto& state = _loaded->States()[static_cast<std::size_t>(_state)];
    if (!state.clip)
        return;
    const auto& curves = state.clip->Curves();
    const auto& bindings = _bindings[static_cast<std::size_t>(_state)];
    // The target is looked up through its Ref on each pass, and a curve whose object is gone is
    // skipped.
    for (std::size_t i = 0; i < curves.size() && i < bindings.size(); ++i)
        if (GameObject* target = bindings[i].object.Get())
            Write(*target, curves[i].property, curves[i].Evaluate(_time));
}

// The range excludes from and includes to, so neighbouring steps neither repeat nor drop an event:
// one at 0.5 goes out in the step from 0.25 to 0.5 and not in the step from 0.5 to 0.75.
void UIAnimator::SendEvents(float from, float to)
{
    const auto& clip = _loaded->States()[static_cast<std::size_t>(_state)].clip;
    if (!clip)
        return;
    const Ref<UIAnimator> self(this);
    const int state = _state;
    for (const auto& e : clip->Events())
    {
        if (!(e.time > from && e.time <= to))
            continue;
        if (gameObject().SendMessage(e.method) == 0 && _onClipEvent.Count() == 0)
            UIWarnOnce(_warnedEvent, "[UIAnimator] '" + gameObject().Name() + "': clip event '" + e.method +
                                         "' has no receiver");
        if (!self)
            return;
        _onClipEvent.Raise(e.method);
        // A receiver may have switched state or destroyed the object; the rest of this clip's events
        // no longer apply.
        if (!self || _state != state)
            return;
    }
}

void UIAnimator::Advance(float dt)
{
    if (!_loaded || _state < 0)
        return;
    // Taken before any receiver can run; the locals below stay usable even if the animator does
    // not survive.
    const Ref<UIAnimator> self(this);
    const int state = _state;
    const auto& clip = _loaded->States()[static_cast<std::size_t>(state)].clip;
    const float step = dt * _speed * _loaded->States()[static_cast<std::size_t>(state)].speed;
    const float length = clip ? clip->Length() : 0.0f;
    const float from = _time;
    if (clip && step > 0.0f && length > 0.0f)
    {
        if (clip->Loop())
        {
            // With length 1, a step of 0.5 from 0.75 lands on 0.25. The loop below then sends the
            // events in (0.75, 1] and, for the new lap, those from 0 up to 0.25.
            _time = std::fmod(from + step, length);
            Apply();
            // The events passed, lap by lap; a lap's start includes its events at 0.
            float lower = from, remaining = step, t = from;
            // The cap bounds the work when a step is huge compared with the clip: events beyond
            // eight laps are dropped, while _time is already right. self is tested before _state,
            // which is a member.
            for (int lap = 0; lap < 8 && remaining > 0.0f && self && _state == state; ++lap)
            {
                const float untilEnd = length - t;
                if (remaining < untilEnd)
                {
                    SendEvents(lower, t + remaining);
                    break;
                }
                SendEvents(lower, length);
                remaining -= untilEnd;
                t = 0.0f;
                lower = -1.0f;
            }
        }
        else
        {
            // Stops at the end: from 0.5 a step of 0.25 on a clip of 0.625 gives 0.625. Later
            // steps leave _time there and send nothing, but Apply keeps holding the last pose.
            _time = std::min(length, from + step);
            Apply();
            if (_time > from)
                SendEvents(from, _time);
        }
    }
    else
        Apply();
    // A receiver of an event may have changed the state already.
    if (self && _loaded && _state == state)
        TryTransition();
}

void UIAnimator::OnFrameStep()
{
    Advance(_updateMode == UpdateMode::Unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
}

} // namespace Orvel
