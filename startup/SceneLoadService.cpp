/*
 * Adds one scene to the open ones inside a single call, with no waiting state in between.
 */
#include "startup/SceneLoadService.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

void SceneLoadService::startInitialising()
{
    if (!scene().LoadFile(_scene, Orvel::LoadMode::Additive))
    {
        Orvel::LogError(std::string(LOG_TAG) + "Cannot load '" + _scene + "'");
        // A failed load still ends in FINISHED below, so this service is not left pending.
        if (auto* engine = Orvel::Engine::Instance())
            engine->Quit(Orvel::Engine::EXIT_LOAD_FAILED);
    }
    _currentState = InitialisationState::FINISHED;
}

ORVEL_REGISTER_TYPE(SceneLoadService, InitialisationObject)
{
    type.Field("_scene", &SceneLoadService::_scene);
}
