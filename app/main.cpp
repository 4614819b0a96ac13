// kingfall: the game's executable. Parses the command line, starts the engine (windowed or headless),
// loads the first scene and runs the main loop until a limit is reached or the window closes.

#include "app/BootServices.h"
#include "app/CommandLine.h"
#include "app/RunSummary.h"
#include "engine/assets/AssetPaths.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv)
{
    std::string error;
    const auto parsed = CommandLine::Parse(argc, argv, error);
    if (!parsed)
    {
        std::fprintf(stderr, "kingfall: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    const CommandLine& cmd = *parsed;
    if (cmd.help)
    {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    const bool headless = cmd.headless;
    if (!headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    {
        std::fprintf(stderr, "kingfall: no display found; run 'kingfall --headless --autoplay' for the "
                             "self-playing demo without a window\n");
        return 1;
    }

    Orvel::Paths::Settings paths;
    paths.persistentData = cmd.dataDir;
    if (!cmd.assetsDir.empty())
        paths.streamingAssets = cmd.assetsDir;
    Orvel::Paths::Configure(paths);

    Orvel::EngineSettings settings;
    settings.seed = cmd.seed;
    if (!cmd.assetsDir.empty())
        settings.assetsFolder = cmd.assetsDir;
    Orvel::Engine engine(settings);
    std::error_code ec;
    if (!std::filesystem::is_directory(Orvel::AssetPaths::Root(), ec))
    {
        std::fprintf(stderr, "kingfall: the assets folder '%s' does not exist (use --assets DIR)\n",
                     Orvel::AssetPaths::Root().c_str());
        return 2;
    }

    Orvel::AudioEngine::Settings audio;
    audio.openDevice = !headless;
    engine.AddSystem(std::make_unique<Orvel::AudioSystem>(audio));

    RunSummary summary;
    summary.Attach(engine);
    if (!engine.scene().LoadFile(cmd.scene))
    {
        std::fprintf(stderr, "kingfall: cannot load the scene '%s' (see the error above)\n", cmd.scene.c_str());
        return 2;
    }

    const float frameDt = 1.0f / 60.0f;
    int frame = 0;
    while (!engine.QuitRequested())
    {
        if (cmd.frames >= 0 && frame >= cmd.frames)
            break;
        if (cmd.seconds >= 0.0 && Orvel::Time::unscaledTime() + 1e-9 >= cmd.seconds)
            break;
        engine.Step(frameDt);
        ++frame;
        summary.Collect();
    }
    Orvel::Prefs::Save();
    summary.Print(stdout);
    return SceneLoadService::_sFailed ? 2 : 0;
}
