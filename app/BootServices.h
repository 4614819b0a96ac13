#pragma once
// The services kingfall's boot scene brings up through the start-up sequencer: the preference store, then
// the game scene, loaded beside the boot objects once its prerequisites have finished.

#include "startup/InitialisationObject.h"

#include <string>

/// Opens the preference store in the persistent data folder (a damaged store is set aside and starts empty).
class PreferencesService : public InitialisationObject
{
    ORVEL_REFLECT(PreferencesService)

public:
    static constexpr const char* LOG_TAG = "[PreferencesService] ";

protected:
    void startInitialising() override;
};

/// Loads a scene additively when its dependencies have finished; fails start-up loudly if it cannot.
class SceneLoadService : public InitialisationObject
{
    ORVEL_REFLECT(SceneLoadService)

public:
    static constexpr const char* LOG_TAG = "[SceneLoadService] ";
    /// True when the scene could not be loaded (kingfall then exits with code 2).
    static bool _sFailed;

protected:
    void startInitialising() override;

private:
    std::string _scene = "scenes/game.json";
};
