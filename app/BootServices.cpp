/*
 * Two start-up steps that do their whole work inside startInitialising and are marked FINISHED
 * before it returns.
 */
#include "app/BootServices.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/runtime/Engine.h"

bool SceneLoadService::_sFailed = false;

void PreferencesService::startInitialising()
{
    Orvel::Prefs::Store();
    Orvel::Log(std::string(LOG_TAG) + "Preferences from '" + Orvel::Prefs::DefaultFilePath() + "'");
    _currentState = InitialisationState::FINISHED;
}

void SceneLoadService::startInitialising()
{
    if (!scene().LoadFile(_scene, Orvel::LoadMode::Additive))
    {
        _sFailed = true;
        Orvel::LogError(std::string(LOG_TAG) + "Cannot load '" + _scene + "'");
        if (auto* engine = Orvel::Engine::Instance())
            engine->Quit();
    }
    // Reached after a failed load too, so FINISHED does not mean the scene is there; _sFailed
    // tells the two apart.
    _currentState = InitialisationState::FINISHED;
}

ORVEL_REGISTER_PLAIN_TYPE(PreferencesService, InitialisationObject);
ORVEL_REGISTER_TYPE(SceneLoadService, InitialisationObject) { type.Field("_scene", &SceneLoadService::_scene); }
