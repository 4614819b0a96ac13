/*
 * Loads scenes through one SceneLoader component, made on the first request and then reused.
 * LoadLevel does the work; ClearScene and ReloadLevel only choose its arguments. It returns false
 * without calling onComplete when the name is empty, there is no current scene to make the loader
 * in, or a load is under way.
 */
#include "startup/DefaultSceneLoader.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "startup/InitialisationFacade.h"

#include <memory>

bool DefaultSceneLoader::LoadLevel(const std::string& sceneName, bool isAsync, bool isAdditive, bool isReload,
                                   Callback onComplete, bool isWaitForSceneInit)
{
    if (sceneName.empty())
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "No scene name given");
        return false;
    }
    SceneLoader* loader = _instance.Get();
    if (!loader)
    {
        Orvel::Scene* scene = Orvel::Scene::Current();
        if (!scene)
        {
            Orvel::LogError(std::string(LOG_TAG) + "There is no scene to make the loader in");
            return false;
        }
        Orvel::GameObject* object = scene->CreateObject(OBJECT_NAME);
        // The loader must outlive the scene it was made in, as it carries out the load that
        // replaces that scene.
        scene->KeepAcrossLoads(object);
        loader = object->AddComponent<SceneLoader>();
        _instance = loader;
    }
    // Tested before the fields below are written, because the loader is shared and they would
    // otherwise change during a load.
    if (loader->_pIsBusy())
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "Already loading a scene: '" + sceneName +
                          "' is not loaded");
        return false;
    }
    loader->levelName = sceneName;
    loader->assetbundle = false;
    loader->forceLoadIfAlreadyLoaded = isReload;
    loader->loadAdditively = isAdditive;
    loader->loadAsync = isAsync;
    return loader->AttemptLoadLevel(
        [onComplete = std::move(onComplete), isWaitForSceneInit](bool succeeded)
        {
            if (!onComplete)
                return;
            // Only a successful load with initialisation still unfinished waits; otherwise
            // onComplete runs at once.
            if (isWaitForSceneInit && succeeded && InitialisationFacade::_pExists())
                if (InitialisationFacade* facade = InitialisationFacade::_pInstance();
                    facade && !facade->_pHasFinished())
                {
                    // Runs once: the subscription removes itself.
                    auto id = std::make_shared<Orvel::EventId>(0);
                    // The handler copies the shared id before Add returns the real one, and sees
                    // the value once it is assigned.
                    Orvel::Ref<InitialisationFacade> facadeRef(facade);
                    *id = facade->_pOnFinished().Add(
                        [onComplete, id, facadeRef]
                        {
                            if (InitialisationFacade* f = facadeRef.Get())
                                f->_pOnFinished().Remove(*id);
                            onComplete();
                        });
                    return;
                }
            onComplete();
        });
}

bool DefaultSceneLoader::ClearScene(bool isAsync, Callback onComplete)
{
    return LoadLevel(EMPTY_SCENE, isAsync, false, false, std::move(onComplete), false);
}

bool DefaultSceneLoader::ReloadLevel(Callback onComplete, bool isWaitForSceneInit)
{
    // With no scene loaded yet the name becomes empty, so LoadLevel warns and returns false.
    const std::optional<std::string> last = SceneLoader::_pLastLoadedSceneName();
    return LoadLevel(last.value_or(std::string()), true, false, true, std::move(onComplete),
                     isWaitForSceneInit);
}
