#pragma once
// A named object in the scene: a transform, a tag, a layer (0-31), an active flag, and its components.
// Created and destroyed through its Scene, which owns it.

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Orvel
{
class Component;
class Scene;
class Collider;
struct Contact;
struct TypeInfo;

class GameObject : public Object
{
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    /// Sets the layer; a value outside 0-31 is refused with an error line.
    bool SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activates or deactivates the object and, through the hierarchy, its descendants.
    void SetActive(bool active);

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene& scene() const { return *_scene; }
    /// Marked for destruction (at the end of this frame, or its destruction is running).
    bool IsDestroying() const { return _destroying; }

    // Components.
    template <typename T, typename... Args> T* AddComponent(Args&&... args);
    /// Adds a component of a registered type; null (with an error line) when the type cannot be created.
    Component* AddComponent(const TypeInfo& type);
    template <typename T> T* GetComponent() const;
    template <typename T> void GetComponents(std::vector<T*>& out) const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;
    /// The first component of a registered type name (or a type derived from it), or null.
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    /// Calls visit(component) once for each component present when the call began that is still there
    /// when its turn comes. A visit may add, remove or destroy components, or destroy the object (the
    /// remaining components are then skipped).
    template <typename F> void VisitComponents(F&& visit);

    // Messages to every active, enabled component of the object.
    void SendContactBegin(const Contact& contact);
    void SendTriggerEnter(Collider& other);
    /// Calls the registered method of this name on every component that has one; returns how many did.
    int SendMessage(std::string_view method);
    /// The same with an argument: methods taking a component get it, methods taking nothing are called
    /// without it, methods taking a text are skipped with a warning.
    int SendMessage(std::string_view method, Component* argument);
    /// The same with a text argument (methods taking a component are skipped with a warning).
    int SendMessage(std::string_view method, const std::string& argument);

    /// Called by Transform when the parent changes (updates activity in the hierarchy).
    void OnParentChanged();
    /// Changes whenever the layer changes (physics reads it to refilter collisions).
    unsigned LayerVersion() const { return _layerVersion; }

private:
    friend class Scene;
    friend class Component;

    /// The place of one running VisitComponents; erasing a component moves it.
    struct ComponentCursor
    {
        std::size_t index = 0;
        std::size_t end = 0;
        bool removedCurrent = false;
        ComponentCursor* next = nullptr;
    };
    /// Erases the component at index (it must be destroyed already) and moves running visits.
    void EraseComponent(std::size_t index);

    Component* Attach(std::unique_ptr<Component> component, const TypeInfo* type, std::uint32_t hooks);
    template <typename Deliver> int SendToComponents(std::string_view method, Deliver&& deliver);
    void UpdateActiveInHierarchy();
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    unsigned _layerVersion = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _initialised = false;
    bool _destroying = false;
    /// Its destruction is running; a second destroy is a no-op and nothing else frees it.
    bool _dying = false;
    bool _keepAcrossLoads = false;
    ComponentCursor* _cursors = nullptr;
    std::size_t _sceneIndex = 0;
    std::string _sceneName;
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
};

} // namespace Orvel

#include "engine/scene/Component.h"

namespace Orvel
{
const TypeInfo* FindTypeInfo(const std::type_info& type);

template <typename T, typename... Args> T* GameObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "components derive from Orvel::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    // Null when its own created or enabled hook destroyed it (or its object).
    return Attach(std::move(component), FindTypeInfo(typeid(T)), HookMaskOf<T>()) ? raw : nullptr;
}

template <typename F> void GameObject::VisitComponents(F&& visit)
{
    const Ref<GameObject> self(this);
    ComponentCursor cursor;
    cursor.end = _components.size();
    cursor.next = _cursors;
    _cursors = &cursor;
    while (cursor.index < cursor.end)
    {
        cursor.removedCurrent = false;
        visit(*_components[cursor.index]);
        if (!self)
            return; // the object is gone, and with it the list that held the cursor
        if (!cursor.removedCurrent)
            ++cursor.index;
    }
    _cursors = cursor.next;
}

template <typename T> T* GameObject::GetComponent() const
{
    for (const auto& c : _components)
        if (!c->_destroying)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
    return nullptr;
}

template <typename T> void GameObject::GetComponents(std::vector<T*>& out) const
{
    for (const auto& c : _components)
        if (!c->_destroying)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
}

template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !_activeInHierarchy)
        return nullptr;
    if (T* own = GetComponent<T>())
        return own;
    for (Transform* child : _transform.Children())
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive))
            return found;
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const
{
    if (!includeInactive && !_activeInHierarchy)
        return;
    GetComponents<T>(out);
    for (Transform* child : _transform.Children())
        child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T> T* GameObject::GetComponentInParent() const
{
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (T* found = t->gameObject().GetComponent<T>())
            return found;
    return nullptr;
}

} // namespace Orvel
