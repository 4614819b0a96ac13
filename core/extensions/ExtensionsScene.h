#pragma once
// Extensions for scene objects and components.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"

#include <functional>
#include <string>

namespace KorvaEngine::Extensions
{

/// The object's component of type T; when it has none, one is added and onNewComponent called with it.
/// None, with a warning, for a none object.
template <typename T>
T* EnsureComponent(Orvel::GameObject* obj, const std::function<void(T*)>& onNewComponent = {})
{
    if (!obj)
    {
        Orvel::LogWarning("[Extensions] EnsureComponent was given no object");
        return nullptr;
    }
    if (T* existing = obj->GetComponent<T>())
        return existing;
    T* added = obj->AddComponent<T>();
    if (added && onNewComponent)
        onNewComponent(added);
    return added;
}

/// The same for the object a component is on.
template <typename T>
T* EnsureComponent(Orvel::Component* component, const std::function<void(T*)>& onNewComponent = {})
{
    return EnsureComponent<T>(component ? &component->gameObject() : nullptr, onNewComponent);
}

/// The object's path from its root, each name preceded by separator: a root A gives "/A", its child B
/// "/A/B". Empty, with a warning, for a none object.
std::string GetFullName(const Orvel::GameObject* gob, const std::string& separator = "/");

} // namespace KorvaEngine::Extensions
