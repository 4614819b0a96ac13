#pragma once
// Loads the game scene and runs frames until its screen loader has put the screens in: the game's
// managers start then (the first zones are spawned, the heads-up display is taken). The loader is a
// start-up job, so each load gets a start-up sequencer of its own.

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "startup/InitialisationFacade.h"
#include "ui/screens/ScreenLoader.h"

namespace KfBench
{
/// False when the scene does not load or its screens are not in after maxFrames frames.
inline bool LoadGameScene(Orvel::Engine& engine, float frameSeconds, int maxFrames = 120)
{
    InitialisationFacade::ResetForNewRun();
    if (!engine.scene().LoadFile("scenes/game.json"))
        return false;
    engine.Step(frameSeconds);
    for (int i = 0; i < maxFrames && ScreenLoader::_pIsAnyLoaderPending(); ++i)
        engine.Step(frameSeconds);
    return !ScreenLoader::_pIsAnyLoaderPending();
}
} // namespace KfBench
