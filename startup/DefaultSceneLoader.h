#pragma once
// A static front-end to one shared SceneLoader, made on demand on a scene object "DefaultSceneLoader"
// that survives scene loads. It can hold a completion back until start-up has finished.

#include "startup/SceneLoader.h"

#include <functional>
#include <string>

class DefaultSceneLoader
{
public:
    using Callback = std::function<void()>;

    static constexpr const char* LOG_TAG = "[DefaultSceneLoader] ";
    static constexpr const char* OBJECT_NAME = "DefaultSceneLoader";
    static constexpr const char* EMPTY_SCENE = "Empty";

    /// Loads sceneName through the shared loader; false when the name is empty or no load was started
    /// (see SceneLoader::AttemptLoadLevel). onComplete runs once the load has ended (whether it
    /// succeeded or not), or, with isWaitForSceneInit, once start-up has finished as well.
    static bool LoadLevel(const std::string& sceneName, bool isAsync = true, bool isAdditive = false,
                          bool isReload = false, Callback onComplete = {}, bool isWaitForSceneInit = false);
    /// Loads the scene "Empty" in place of the open ones.
    static bool ClearScene(bool isAsync = true, Callback onComplete = {});
    /// Loads the last loaded scene again, over several frames.
    static bool ReloadLevel(Callback onComplete = {}, bool isWaitForSceneInit = false);

    /// The shared loader, or null before the first load (or after its object was destroyed).
    static SceneLoader* _pInstance() { return _instance.Get(); }

private:
    static inline Orvel::Ref<SceneLoader> _instance;
};
