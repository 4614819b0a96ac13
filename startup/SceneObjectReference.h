#pragma once
// Names a scene object (and one of its components) so code can find it without searching the scene.
// References register by name when created (`_nameOverride`, else the object's name); a second one of
// the same name is refused with an error. Destroying a reference removes only its own entry.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <map>
#include <string>
#include <typeindex>

class SceneObjectReference : public Orvel::Behaviour
{
    ORVEL_REFLECT(SceneObjectReference)

public:
    static constexpr const char* LOG_TAG = "[SceneObjectReference] ";

    /// `_nameOverride` unless empty, else the scene object's name.
    std::string _pName() const;
    /// The referenced component's run-time type, or the scene object's type when there is none.
    std::type_index _pType() const { return _type; }
    Orvel::Component* _pComponent() const { return _component.Get(); }

    /// Sets the type only (from the chosen component).
    void Initialize();

    /// The named reference's scene object; none for an empty or unknown name or a destroyed object.
    static Orvel::GameObject* FindScenite(const std::string& name);
    /// The named reference's component when it is a T, else its object's own T; none otherwise.
    template <typename T> static T* FindComponent(const std::string& name);
    /// The reference's type is type or derives from it (registered types).
    static bool DoesReferenceMatchType(const SceneObjectReference& reference, std::type_index type);
    static bool DoesReferenceExactlyMatchType(const SceneObjectReference& reference, std::type_index type);
    /// The registered reference of that name, or null.
    static SceneObjectReference* Find(const std::string& name);

    // Hooks, called by the engine only.
    void OnCreated() override;
    void OnDestroyed() override;

private:
    // Scene editor.
    std::string _nameOverride;
    Orvel::Ref<Orvel::Component> _component;

    std::type_index _type = typeid(Orvel::GameObject);
    /// The name this reference registered under (empty when it was refused).
    std::string _registeredName;

    static inline std::map<std::string, Orvel::Ref<SceneObjectReference>> _sReferencesDict;
};

template <typename T> T* SceneObjectReference::FindComponent(const std::string& name)
{
    SceneObjectReference* reference = Find(name);
    if (!reference)
        return nullptr;
    if (auto* typed = dynamic_cast<T*>(reference->_component.Get()))
        return typed;
    return reference->gameObject().template GetComponent<T>();
}
