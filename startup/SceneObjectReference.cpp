/*
 * Keeps a static map from names to live references, filled in OnCreated and emptied in
 * OnDestroyed. Lookups go through Find, and the type tests use the type that Initialize recorded.
 * The map holds Refs, so an entry can outlast its object and then reads as null.
 */
#include "startup/SceneObjectReference.h"

#include "engine/core/Log.h"

ORVEL_REGISTER_TYPE(SceneObjectReference, Orvel::Behaviour)
{
    type.Field("_nameOverride", &SceneObjectReference::_nameOverride)
        .Field("_component", &SceneObjectReference::_component);
}

std::string SceneObjectReference::_pName() const
{
    return _nameOverride.empty() ? gameObject().Name() : _nameOverride;
}

void SceneObjectReference::Initialize()
{
    Orvel::Component* component = _component.Get();
    // typeid on the dereferenced component gives its run-time class, not Orvel::Component; the
    // null test must come first.
    _type = component ? std::type_index(typeid(*component)) : std::type_index(typeid(Orvel::GameObject));
}

void SceneObjectReference::OnCreated()
{
    Initialize();
    const std::string name = _pName();
    auto it = _sReferencesDict.find(name);
    // An entry whose reference has been destroyed does not block the name; it is overwritten
    // below.
    if (it != _sReferencesDict.end() && it->second)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Already registered reference named '" + name + "'");
        return;
    }
    _sReferencesDict[name] = this;
    _registeredName = name;
}

void SceneObjectReference::OnDestroyed()
{
    if (_registeredName.empty())
    {
        // Refused at creation: the entry of that name, if any, is another reference's.
        const std::string name = _pName();
        auto it = _sReferencesDict.find(name);
        if (it == _sReferencesDict.end() || !it->second || it->second.Get() == this)
            Orvel::LogWarning(std::string(LOG_TAG) + "Reference named '" + name + "' not registered");
        return;
    }
    // Uses the name stored at registration, since the object's current name may differ by now.
    auto it = _sReferencesDict.find(_registeredName);
    if (it != _sReferencesDict.end() && (it->second.Get() == this || !it->second))
        _sReferencesDict.erase(it);
    _registeredName.clear();
}

SceneObjectReference* SceneObjectReference::Find(const std::string& name)
{
    if (name.empty())
        return nullptr;
    auto it = _sReferencesDict.find(name);
    return it == _sReferencesDict.end() ? nullptr : it->second.Get();
}

Orvel::GameObject* SceneObjectReference::FindScenite(const std::string& name)
{
    SceneObjectReference* reference = Find(name);
    return reference ? &reference->gameObject() : nullptr;
}

bool SceneObjectReference::DoesReferenceExactlyMatchType(const SceneObjectReference& reference,
                                                         std::type_index type)
{
    return reference._type == type;
}

bool SceneObjectReference::DoesReferenceMatchType(const SceneObjectReference& reference, std::type_index type)
{
    // An exact match needs no registry entry; a base-class match needs both types registered,
    // otherwise the answer is false.
    if (reference._type == type)
        return true;
    const Orvel::TypeRegistry& registry = Orvel::TypeRegistry::Instance();
    const Orvel::TypeInfo* own = registry.Find(reference._type);
    const Orvel::TypeInfo* wanted = registry.Find(type);
    return own && wanted && own->IsA(*wanted);
}
