/*
 * Works out whether an object is active and turns each change into component hooks. SetActive, a
 * new parent and Attach lead to ActivateComponent or DeactivateComponent, which keep a component's
 * live flag and its registration with the scene in step. Hook and message walks over the
 * components go through VisitComponents, whose cursors EraseComponent corrects when a component
 * goes. A hook may destroy its component or the whole object, so code that continues after one
 * first tests a Ref.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace Orvel
{

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31)
    {
        LogError("GameObject: layer " + std::to_string(layer) + " of '" + _name + "' is outside 0-31");
        return false;
    }
    if (layer != _layer)
    {
        _layer = layer;
        // Setting the same layer again leaves the version as it was.
        ++_layerVersion;
    }
    return true;
}

void GameObject::SetActive(bool active)
{
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    // Before initialisation only the flag is stored and no hook runs.
    if (_initialised)
        UpdateActiveInHierarchy();
}

void GameObject::OnParentChanged()
{
    if (_initialised)
        UpdateActiveInHierarchy();
}

void GameObject::UpdateActiveInHierarchy()
{
    const Transform* parent = _transform.Parent();
    // A root depends on its own flag alone. A child with its own flag set under an inactive parent
    // is still inactive, and marking the object for destruction forces false.
    const bool now = _activeSelf && (!parent || parent->gameObject()._activeInHierarchy) && !_destroying;
    if (now == _activeInHierarchy)
        return;
    const Scene::HookScope scope(*_scene);
    const Ref<GameObject> self(this);
    // Stored before any hook runs, so hooks see the new state and a nested call with the same
    // result returns early.
    _activeInHierarchy = now;
    // Components of this object first, then the children, in order; a hook that changes the hierarchy
    // is seen by the children visited after it. A hook that flips this object back has done the rest.
    VisitComponents(
        [&](Component& c)
        {
            if (_activeInHierarchy != now)
                return;
            if (now)
                ActivateComponent(c);
            else
                DeactivateComponent(c);
        });
    if (!self || _activeInHierarchy != now)
        return;
    // Children may be destroyed or moved by the hooks: when the list changed under the loop, it starts
    // again (children already updated are left as they are).
    const auto& children = _transform.Children();
    for (std::size_t i = 0; i < children.size();)
    {
        Transform* child = children[i];
        child->gameObject().UpdateActiveInHierarchy();
        if (!self || _activeInHierarchy != now)
            return;
        // Take children A, B, C with i = 1: if B's hooks destroy A, slot 1 now holds C, so the
        // loop restarts at 0. B then returns early because its state already matches, and C is
        // still reached.
        i = i < children.size() && children[i] == child ? i + 1 : 0;
    }
}

void GameObject::ActivateComponent(Component& c)
{
    if (c._destroying || !_activeInHierarchy)
        return;
    const Ref<Component> alive(&c);
    if (!c._created)
    {
        // Set before the hook, so disabling and enabling the component inside OnCreated cannot run
        // OnCreated twice.
        c._created = true;
        c.OnCreated();
        if (!alive || !_activeInHierarchy || c._destroying)
            return;
    }
    // A disabled component is created but not enabled. It may also be live already, when OnCreated
    // switched it off and on again.
    if (!c._enabled || c._live)
        return;
    c._live = true;
    _scene->Register(c);
    c.OnEnabled();
    // A component that disabled itself in OnEnabled is not queued; its next activation queues it,
    // since it has not started.
    if (alive && c._live && !c._started)
        _scene->QueueFirstActive(c);
}

void GameObject::DeactivateComponent(Component& c)
{
    if (!c._live)
        return;
    // The flag and the registration go before the hook, so a component that enables itself again
    // in OnDisabled passes through a full activation.
    c._live = false;
    _scene->Unregister(c);
    c.OnDisabled();
}

void GameObject::EraseComponent(std::size_t index)
{
    // Suppose a visit is at index 2 with end 4. Erasing component 0 gives index 1 and end 3, still
    // the same component. Erasing component 2 leaves the index at 2, where the next component
    // slides in, and removedCurrent stops the visit from stepping over it. Components added during
    // the visit lie at or beyond end, so erasing one leaves end alone.
    for (ComponentCursor* cursor = _cursors; cursor; cursor = cursor->next)
    {
        if (index < cursor->end)
            --cursor->end;
        if (index < cursor->index)
            --cursor->index;
        else if (index == cursor->index)
            cursor->removedCurrent = true;
    }
    _components.erase(_components.begin() + static_cast<std::ptrdiff_t>(index));
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type, std::uint32_t hooks)
{
    Component* raw = component.get();
    raw->_gameObject = this;
    raw->_type = type;
    raw->_hooks = hooks;
    // Stored before activation, so the component's own hooks can already find it on the object. A
    // visit already running has its end fixed and does not reach it.
    _components.push_back(std::move(component));
    if (!_initialised || !_activeInHierarchy)
        return raw;
    const Scene::HookScope scope(*_scene);
    const Ref<Component> alive(raw);
    ActivateComponent(*raw);
    return alive.Get();
}

Component* GameObject::AddComponent(const TypeInfo& type)
{
    if (!type.createComponent)
    {
        LogError("GameObject: type '" + type.name + "' cannot be added as a component");
        return nullptr;
    }
    return Attach(type.createComponent(), &type, type.hooks);
}

Component* GameObject::GetComponent(std::string_view typeName) const
{
    const TypeInfo* wanted = TypeRegistry::Instance().Find(typeName);
    if (!wanted)
        return nullptr;
    // The first match in order of attachment wins. Components without a registered type cannot
    // match.
    for (const auto& c : _components)
        if (!c->_destroying && c->_type && c->_type->IsA(*wanted))
            return c.get();
    return nullptr;
}

void GameObject::SendContactBegin(const Contact& contact)
{
    const Scene::HookScope scope(*_scene);
    VisitComponents(
        [&](Component& c)
        {
            // Tested at each component's turn, because an earlier handler may have disabled this
            // one.
            if (c._live)
                c.OnContactBegin(contact);
        });
}

void GameObject::SendTriggerEnter(Collider& other)
{
    const Scene::HookScope scope(*_scene);
    VisitComponents(
        [&](Component& c)
        {
            if (c._live)
                c.OnTriggerEnter(other);
        });
}

template <typename Deliver> int GameObject::SendToComponents(std::string_view method, Deliver&& deliver)
{
    const Scene::HookScope scope(*_scene);
    int delivered = 0;
    VisitComponents(
        [&](Component& c)
        {
            // Neither the enabled flag nor the object's activity is tested here, so a disabled
            // component with the method is called too.
            if (c._destroying || !c._type)
                return;
            if (const MethodInfo* m = c._type->FindMethod(method))
                if (deliver(*m, c._type->fromComponent(&c), c))
                    ++delivered;
        });
    return delivered;
}

int GameObject::SendMessage(std::string_view method)
{
    return SendToComponents(method,
                            [](const MethodInfo& m, void* instance, Component&)
                            {
                                m.call(instance);
                                return true;
                            });
}

int GameObject::SendMessage(std::string_view method, Component* argument)
{
    return SendToComponents(method,
                            [&](const MethodInfo& m, void* instance, Component& c)
                            {
                                switch (m.arg)
                                {
                                case MethodArg::Component:
                                    m.callWithComponent(instance, argument);
                                    return true;
                                // A method without parameters still counts as delivered; the
                                // argument is dropped.
                                case MethodArg::None:
                                    m.call(instance);
                                    return true;
                                default:
                                    LogWarning("GameObject '" + _name + "': " + c._type->name + "." + m.name +
                                               " takes a text, not a component; not called");
                                    return false;
                                }
                            });
}

int GameObject::SendMessage(std::string_view method, const std::string& argument)
{
    return SendToComponents(method,
                            [&](const MethodInfo& m, void* instance, Component& c)
                            {
                                switch (m.arg)
                                {
                                case MethodArg::Text:
                                    m.callWithText(instance, argument);
                                    return true;
                                case MethodArg::None:
                                    m.call(instance);
                                    return true;
                                default:
                                    LogWarning("GameObject '" + _name + "': " + c._type->name + "." + m.name +
                                               " takes a component, not a text; not called");
                                    return false;
                                }
                            });
}

} // namespace Orvel
