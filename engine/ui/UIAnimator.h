#pragma once
// Runs a UI animator controller on its object: plays the current state's clip each frame (on the scaled
// or unscaled clock), writes the animated properties, sends the clip's events as calls of registered
// methods on its own object (as SendMessage does) and through OnClipEvent, and switches state when a
// transition's conditions hold. Parameters keep their values while the object is inactive; enabling the
// animator starts it again in the default state.

#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIAnimatorController.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvel
{

class UIAnimator : public Component
{
    ORVEL_REFLECT(UIAnimator)
public:
    enum class UpdateMode
    {
        /// Game time: stops while the time scale is 0.
        Scaled = 0,
        /// Real time: runs while the game is paused (screen transitions).
        Unscaled = 1,
    };

    /// Uses a controller (null stops animating); parameters start at its defaults.
    void SetController(std::shared_ptr<const UIAnimatorController> controller);
    const UIAnimatorController* Controller() const { return _loaded.get(); }
    UpdateMode Mode() const { return _updateMode; }
    void SetMode(UpdateMode mode) { _updateMode = mode; }
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // Parameters.
    /// Sets a bool parameter; false (with an error line) when the controller has none of that name.
    bool SetBool(std::string_view name, bool value);
    /// A bool parameter's value; false (with an error line) when there is none of that name.
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // State.
    /// The current state's name (empty without a controller).
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    /// Seconds into the current state, and the fraction of its clip played (0 without a clip).
    float StateTime() const { return _time; }
    float NormalizedTime() const;
    /// Jumps to a state at a fraction of its clip (events at that point are sent); false (with an error
    /// line) when there is no such state.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    /// Advances by dt seconds now (the frame does this with its own step).
    void Advance(float dt);
    /// Raised with the method name of each clip event as it is passed.
    Event<const std::string&>& OnClipEvent() { return _onClipEvent; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnFrameStep() override;

private:
    struct Binding
    {
        Ref<GameObject> object;
    };
    void Enter(int state, float time);
    bool TryTransition();
    void Apply();
    void SendEvents(float from, float to);
    void Bind();

    std::string _controller;
    UpdateMode _updateMode = UpdateMode::Scaled;
    float _speed = 1.0f;

    std::shared_ptr<const UIAnimatorController> _loaded;
    std::vector<bool> _values;
    /// Per state, per curve.
    std::vector<std::vector<Binding>> _bindings;
    int _state = -1;
    float _time = 0.0f;
    Event<const std::string&> _onClipEvent;
    bool _warnedController = false;
    bool _warnedBinding = false;
    bool _warnedEvent = false;
};

template <> struct EnumNames<UIAnimator::UpdateMode>
{
    static constexpr bool kDefined = true;
    static std::vector<std::pair<UIAnimator::UpdateMode, std::string>> Names()
    {
        return {{UIAnimator::UpdateMode::Scaled, "Scaled"}, {UIAnimator::UpdateMode::Unscaled, "Unscaled"}};
    }
};

} // namespace Orvel
