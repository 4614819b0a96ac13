#pragma once
// The base of framework data that exists once per class T (a data asset): found in the resources folder
// ("resources/<ShortName>.json"), else among the data assets of KorvaDataAssetReference, else made
// fresh with its defaults (with a warning). Initialise runs once on whatever was obtained.

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "startup/DataAsset.h"
#include "startup/KorvaDataAssetReference.h"
#include "startup/TypeNames.h"

#include <memory>
#include <string>

template <typename T> class KorvaScriptableSingleton : public DataAsset
{
public:
    static constexpr const char* RESOURCES_FOLDER = "resources/";

    static bool _pExists() { return _instance != nullptr; }
    /// The instance, obtained and initialised on first use; never none.
    static T* _pInstance();
    /// Called once on the instance when it is obtained.
    virtual void Initialise() {}
    /// Forgets the instance, for a new engine run.
    static void ResetForNewRun() { _instance.reset(); }

private:
    static inline std::shared_ptr<T> _instance;
};

template <typename T> T* KorvaScriptableSingleton<T>::_pInstance()
{
    if (_instance)
        return _instance.get();
    const std::string path = RESOURCES_FOLDER + TypeNames::ShortName(typeid(T)) + ".json";
    std::shared_ptr<T> found;
    if (Orvel::AssetPaths::Exists(path))
        found = std::dynamic_pointer_cast<T>(DataAsset::Load(path, &typeid(T)));
    // The data-asset holder lives in the scene; without one there is nothing to look in.
    if (!found && Orvel::Scene::Current())
        found = KorvaDataAssetReference::GetDataAsset<T>();
    if (!found)
    {
        Orvel::LogWarning(
            "KorvaScriptableSingleton instance of type [" + TypeNames::FullName(typeid(T)) +
            "] couldn't be found. Does it exist? Is it in a Resources folder, or has it been added "
            "to the KorvaDataAssetReference?");
        found = std::make_shared<T>();
    }
    _instance = found;
    found->Initialise();
    return found.get();
}
