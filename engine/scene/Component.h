#pragma once
// Components give game objects their behaviour. The engine calls a component's hooks at fixed moments
// (see the frame order in README.md):
//   OnCreated      once, when the component exists and its object is first active
//   OnEnabled      each time it becomes enabled while its object is active in the hierarchy
//   OnFirstActive  once, before its first physics or frame step
//   OnPhysicsStep  each fixed physics step      OnFrameStep   each frame
//   OnAfterUpdate  each frame after routines    OnGuiPass     each frame's GUI pass
//   OnContactBegin / OnTriggerEnter  after the physics step that found the contact
//   OnDisabled     when it stops being enabled and active      OnDestroyed  before it is freed
// Only components that override a per-step hook are visited for it. Components are owned by their game
// object; reach them from elsewhere through Ref<T>.

#include "engine/scene/Object.h"

#include <coroutine>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Orvel
{
class GameObject;
class Transform;
class Scene;
class Collider;
struct Contact;
struct TypeInfo;
class Routine;

/// Which per-step hooks a component type overrides.
enum HookBits : std::uint32_t
{
    kHookPhysicsStep = 1u << 0,
    kHookFrameStep = 1u << 1,
    kHookAfterUpdate = 1u << 2,
    kHookGuiPass = 1u << 3,
};

/// Where a component sits in each per-step hook list (-1: not in it).
struct ComponentHookSlots
{
    int physicsStep = -1;
    int frameStep = -1;
    int afterUpdate = -1;
    int guiPass = -1;
};

class Component : public Object
{
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& Name() const override;
    /// The registered type, or null for a type that was never registered.
    const TypeInfo* Type() const { return _type; }

    bool Enabled() const { return _enabled; }
    /// Enables or disables the component; hooks follow when its object is active.
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return _live; }

    template <typename T> T* GetComponent() const;

    // Hooks, called by the engine only.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnFirstActive() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrameStep() {}
    virtual void OnAfterUpdate() {}
    virtual void OnGuiPass() {}
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

    // Delayed calls of named (registered) methods, on the scaled clock. They run while the object exists
    // and is active; destroying the object cancels them.
    /// Calls the method after delay seconds; false (with an error line) when the type has no such method.
    bool Invoke(std::string_view method, float delay);
    /// Calls it after delay, then every rate seconds (rate <= 0: once).
    bool InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

    /// Starts a routine owned by this component; it runs to its first suspension at once. A routine
    /// stops when its object is deactivated or its component destroyed. Returns an id for StopRoutine
    /// (0 when it did not start: an inactive object, or it finished at once).
    std::uint64_t StartRoutine(Routine routine);
    void StopRoutine(std::uint64_t id);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Scene;
    friend class HookList;
    friend class Scheduler;
    template <typename T> friend std::uint32_t HookMaskOf();

    GameObject* _gameObject = nullptr;
    const TypeInfo* _type = nullptr;
    std::uint32_t _hooks = 0;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _live = false;
    /// Marked for destruction (at the end of the frame, or now).
    bool _destroying = false;
    /// Its destruction is running; a second destroy is a no-op.
    bool _dying = false;
    ComponentHookSlots _hookSlots;
    /// The first of its delayed calls and routines in the scene's scheduler (a list through the tasks).
    std::uint32_t _firstTask = 0xffffffffu;
};

/// The base of game scripts (kept distinct from engine components such as bodies and renderers).
class Behaviour : public Component
{
};

/// The per-step hooks a type overrides, found at compile time.
template <typename T> std::uint32_t HookMaskOf()
{
    using Base = void (Component::*)();
    std::uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), Base>)
        mask |= kHookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnFrameStep), Base>)
        mask |= kHookFrameStep;
    if constexpr (!std::is_same_v<decltype(&T::OnAfterUpdate), Base>)
        mask |= kHookAfterUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGuiPass), Base>)
        mask |= kHookGuiPass;
    return mask;
}

} // namespace Orvel

#include "engine/scene/GameObject.h"

namespace Orvel
{
template <typename T> T* Component::GetComponent() const
{
    return _gameObject->GetComponent<T>();
}
} // namespace Orvel
