#pragma once
// The base of framework services that live on a scene object and exist once: the first instance found
// or made is registered for the class T; a second one is destroyed unless the registered one accepts it.
// Once the registered instance is destroyed (and the class does not allow that), no new one is looked up
// or made for the rest of the run. Main thread only.

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "startup/TypeNames.h"

#include <string>
#include <vector>

template <typename T> class KorvaMonoSingleton : public Orvel::Behaviour
{
public:
    /// Folder of the assets folder where a class's template ("<folder>/<ShortName>.json") is looked for.
    static constexpr const char* RESOURCES_FOLDER = "resources/";

    ~KorvaMonoSingleton() override
    {
        // An instance freed without its destroyed hook (its object never became active) still leaves.
        if (_pIsRegisteredInstance())
            Unregister();
    }

    /* SINGLETON */

    /// An instance is registered.
    static bool _pExists() { return static_cast<bool>(_instance); }
    /// The registered instance: found among the active objects of the scene, else made from the class's
    /// template in the resources folder, else made on a new object named after the class; initialised
    /// on the way when the class initialises itself. None once the class was destroyed for good, and
    /// none (with an error line) without a scene.
    static T* _pInstance();
    /// The registered instance, else the first active one in the scene, without making, registering or
    /// initialising one; none when there is neither (or no scene).
    static T* FindInstance()
    {
        if (T* registered = _instance.Get())
            return registered;
        Orvel::Scene* scene = Orvel::Scene::Current();
        return scene ? FindActive(*scene) : nullptr;
    }
    /// It exists and has been initialised.
    static bool _pIsInitialised() { return _pExists() && _hasBeenInitialised; }
    /// Runs OnInitialise and marks the class initialised.
    void Initialise()
    {
        OnInitialise();
        _hasBeenInitialised = true;
    }
    /// Forgets the registered instance and the destroyed-for-good mark, for a new engine run.
    static void ResetForNewRun()
    {
        _instance.Reset();
        _hasBeenInitialised = false;
        _hasBeenFinalDestroyed = false;
    }

    /// Adds the scene-editor fields of this base to a derived type's registration.
    template <typename Builder> static void ReflectSingletonFields(Builder& type)
    {
        type.Field("_dontDestroyOnLoad", static_cast<bool T::*>(&KorvaMonoSingleton::_dontDestroyOnLoad))
            .Field("_isAutoInitialise", static_cast<bool T::*>(&KorvaMonoSingleton::_isAutoInitialise))
            .Field("_allowBeingDestroyed", static_cast<bool T::*>(&KorvaMonoSingleton::_allowBeingDestroyed));
    }

    // Hooks, called by the engine only.
    /// Registers this object as the instance, or destroys it as a duplicate.
    void OnCreated() override;
    void OnDestroyed() override
    {
        if (_pIsRegisteredInstance())
            Unregister();
    }

protected:
    virtual void OnInitialise() {}
    /// Asked when another instance is created; true keeps that one alive beside this one.
    virtual bool OnResolveSingletonConflict(T* /*other*/) { return false; }

    /// This object is the registered instance (a duplicate that is being destroyed is not).
    bool _pIsRegisteredInstance() const { return _instance.Id() == Id(); }

    // Scene-editor values.
    bool _dontDestroyOnLoad = true;
    bool _isAutoInitialise = true;
    bool _allowBeingDestroyed = false;

private:
    static T* FindActive(Orvel::Scene& scene);
    static T* FromTemplate(Orvel::Scene& scene);
    void Unregister()
    {
        _instance.Reset();
        _hasBeenFinalDestroyed = !_allowBeingDestroyed;
        _hasBeenInitialised = false;
    }

    static inline Orvel::Ref<T> _instance;
    static inline bool _hasBeenInitialised = false;
    static inline bool _hasBeenFinalDestroyed = false;
};

template <typename T> T* KorvaMonoSingleton<T>::_pInstance()
{
    if (_hasBeenFinalDestroyed)
        return nullptr;
    if (!_instance)
    {
        Orvel::Scene* scene = Orvel::Scene::Current();
        if (!scene)
        {
            Orvel::LogError(TypeNames::FullName(typeid(T)) +
                            ": there is no scene to find or create the instance in");
            return nullptr;
        }
        T* found = FindActive(*scene);
        if (!found)
            found = FromTemplate(*scene);
        if (!found)
            found = scene->CreateObject(TypeNames::FullName(typeid(T)))->template AddComponent<T>();
        // Its created hook has registered it unless it was found before that hook ran.
        if (!_instance && found && !_hasBeenFinalDestroyed)
            _instance = found;
    }
    T* instance = _instance.Get();
    if (instance && !_hasBeenInitialised)
    {
        if (instance->_isAutoInitialise)
            instance->Initialise();
        else
            Orvel::LogError(TypeNames::FullName(typeid(T)) +
                            " was not initialised before it's instance was accessed!");
    }
    return instance;
}

template <typename T> T* KorvaMonoSingleton<T>::FindActive(Orvel::Scene& scene)
{
    // Objects of a file being loaded are active before their hooks have run, so activity is read from
    // the objects' own flags rather than from the hierarchy state the hooks update.
    std::vector<T*> candidates;
    scene.FindAll(candidates, true);
    for (T* candidate : candidates)
    {
        if (!candidate->Enabled())
            continue;
        bool active = true;
        for (const Orvel::Transform* t = &candidate->transform(); t && active; t = t->Parent())
            active = t->gameObject().ActiveSelf() && !t->gameObject().IsDestroying();
        if (active)
            return candidate;
    }
    return nullptr;
}

template <typename T> T* KorvaMonoSingleton<T>::FromTemplate(Orvel::Scene& scene)
{
    const std::string path = RESOURCES_FOLDER + TypeNames::ShortName(typeid(T)) + ".json";
    if (!Orvel::AssetPaths::Exists(path))
        return nullptr;
    Orvel::TemplateRef templ(Orvel::TemplateAsset::Load(path));
    if (!templ)
        return nullptr;
    Orvel::GameObject* object = scene.Instantiate(templ);
    if (!object)
        return nullptr;
    if (T* component = object->GetComponentInChildren<T>(true))
        return component;
    Orvel::LogError(path + ": the template has no " + TypeNames::FullName(typeid(T)) + "; it is not used");
    scene.DestroyImmediate(object);
    return nullptr;
}

template <typename T> void KorvaMonoSingleton<T>::OnCreated()
{
    T* self = static_cast<T*>(this);
    if (_dontDestroyOnLoad)
        scene().KeepAcrossLoads(&gameObject());
    if (_hasBeenFinalDestroyed)
    {
        Orvel::LogWarning(TypeNames::FullName(typeid(T)) + " was destroyed for good; the new instance on '" +
                          gameObject().Name() + "' is destroyed");
        scene().Destroy(&gameObject());
        return;
    }
    if (!_instance)
    {
        _instance = self;
        if (_isAutoInitialise && !_hasBeenInitialised)
            Initialise();
        return;
    }
    T* registered = _instance.Get();
    if (registered != self && !static_cast<KorvaMonoSingleton*>(registered)->OnResolveSingletonConflict(self))
        scene().Destroy(&gameObject());
}
