#pragma once
// A start-up service that loads a scene additively once its dependencies have finished. A scene that
// cannot be loaded fails start-up loudly: one error line, and the engine is asked to stop with
// Orvel::Engine::EXIT_LOAD_FAILED as the program's exit code.

#include "startup/InitialisationObject.h"

#include <string>

class SceneLoadService : public InitialisationObject
{
    ORVEL_REFLECT(SceneLoadService)

public:
    static constexpr const char* LOG_TAG = "[SceneLoadService] ";

protected:
    void startInitialising() override;

private:
    // Scene editor.
    std::string _scene = "scenes/game.json";
};
