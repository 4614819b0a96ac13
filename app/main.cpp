// kingfall: the game's executable. Parses the command line, starts the engine (windowed or headless),
// loads the first scene and runs the main loop until a limit is reached or the window closes.

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/DebugDrawOverlay.h"
#include "app/FrameTimes.h"
#include "app/RunSummary.h"
#include "devtools/assets/AssetLogger.h"
#include "devtools/debugmenu/KorvaDebugMenuManager.h"
#include "devtools/profiler/DebugProfiler.h"
#include "devtools/profiler/EngineProfileHook.h"
#include "devtools/profiler/ProfilerTraceWriter.h"
#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/ProductIdentity.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameSystems.h"
#include "engine/time/Time.h"
#include "engine/window/Window.h"
#include "net/downloads/DownloadToCache.h"
#include "startup/SceneLoader.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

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
    if (!cmd.download.empty())
    {
        // A developer command: no window, no game.
        Orvel::Paths::Configure({.persistentData = cmd.dataDir, .streamingAssets = cmd.assetsDir});
        Orvel::Engine engine;
        const DownloadToCache::Result result = DownloadToCache::Run(engine, cmd.download);
        std::printf("%s\n", DownloadToCache::Describe(cmd.download, result).c_str());
        return result.succeeded ? 0 : 1;
    }
    const bool headless = cmd.headless;
    if (!headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    {
        std::fprintf(stderr, "kingfall: no display found; run 'kingfall --headless --autoplay' for the "
                             "self-playing demo without a window\n");
        return 1;
    }

    Orvel::ProductIdentity identity;
    identity.dataFolderName = "kingfall";
    identity.userAgent = "kingfall/0.1";
    identity.windowTitle = "Kingfall";
    Orvel::ProductIdentity::Configure(identity);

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

    std::shared_ptr<Orvel::Window> window;
    if (!headless)
    {
        Orvel::WindowSettings ws;
        ws.width = cmd.windowWidth;
        ws.height = cmd.windowHeight;
        // A screenshot is taken at exactly the size asked for.
        ws.fitToDesktop = cmd.screenshot.empty();
        window = Orvel::Window::Create(ws);
        if (!window)
        {
            std::fprintf(stderr,
                         "kingfall: cannot open a window (see above); run 'kingfall --headless --autoplay' "
                         "for the self-playing demo without one\n");
            return 1;
        }
    }
    Orvel::ScriptedInput* scripted = nullptr;
    std::unique_ptr<Orvel::InputBackend> input;
    if (headless || cmd.autoplay)
    {
        auto backend = std::make_unique<Orvel::ScriptedInput>();
        scripted = backend.get();
        input = std::move(backend);
    }
    else
        input = std::make_unique<Orvel::SdlInput>(window);
    Orvel::AddGameSystems(engine, std::move(input), window, !headless);
    if (cmd.autoplay && scripted)
        engine.AddSystem(std::make_unique<AutoplayBot>(*scripted));
    // Only with --debug-draw: the colliders, the ball chain and labels over the targets.
    DebugDrawOverlay* debugDraw =
        cmd.debugDraw ? engine.AddSystem(std::make_unique<DebugDrawOverlay>()) : nullptr;

    RunSummary summary;
    summary.Attach(engine);
    if (!engine.scene().LoadFile(cmd.scene))
    {
        std::fprintf(stderr, "kingfall: cannot load the scene '%s' (see the error above)\n",
                     cmd.scene.c_str());
        return Orvel::Engine::EXIT_LOAD_FAILED;
    }
    // The first scene heads the list of loaded scenes, as if a scene loader had loaded it.
    SceneLoader::SetFirstLoadedScene(engine.scene().ActiveSceneName());

    // Headless runs and --fixed-dt advance exactly 1/60 s a frame; a window runs on the real clock, paced
    // by vsync or a 60 Hz cap.
    const float fixedFrame = 1.0f / 60.0f;
    const bool realClock = window && !cmd.fixedDt;
#ifdef KF_DEBUG_MENU
    // Development builds carry the debug menu (hold F12, or three touches, for three seconds).
    if (auto* debugMenu = KorvaEngine::KorvaDebugMenuManager::_pInstance())
    {
        engine.scene().KeepAcrossLoads(&debugMenu->gameObject());
        if (cmd.openDebugMenu)
            debugMenu->OnShow();
    }
#else
    if (cmd.openDebugMenu)
        Orvel::LogWarning("kingfall: this build has no debug menu (configure with -DKF_DEBUG_MENU=ON)");
#endif
    // With --profile-trace, every frame's step and the engine's phases inside it are timed, and the runs
    // are written out at exit.
    std::unique_ptr<KorvaEngine::ProfilerTraceWriter> traceWriter;
    std::unique_ptr<KorvaEngine::DebugProfiler> traceProfiler;
    std::unique_ptr<KorvaEngine::EngineProfileHook> traceHook;
    if (!cmd.profileTrace.empty())
    {
        traceWriter = std::make_unique<KorvaEngine::ProfilerTraceWriter>();
        traceProfiler = std::make_unique<KorvaEngine::DebugProfiler>(64);
        traceProfiler->SetTraceWriter(traceWriter.get());
        traceHook = std::make_unique<KorvaEngine::EngineProfileHook>(*traceProfiler);
    }
    int frame = 0;
    const int expectedFrames = cmd.frames >= 0      ? cmd.frames
                               : cmd.seconds >= 0.0 ? static_cast<int>(cmd.seconds * 60.0) + 1
                                                    : 36000;
    std::optional<FrameTimes> frameTimes;
    if (!cmd.frameTimes.empty())
        frameTimes.emplace(expectedFrames);
    while (!engine.QuitRequested())
    {
        if (cmd.frames >= 0 && frame >= cmd.frames)
            break;
        if (cmd.seconds >= 0.0 && Orvel::Time::unscaledTime() + 1e-9 >= cmd.seconds)
            break;
        const float dt = window ? window->WaitForNextFrame() : fixedFrame;
        if (!cmd.screenshot.empty() && frame + 1 == cmd.atFrame)
            if (auto* render = engine.GetSystem<Orvel::RenderSystem>())
                if (!render->RequestScreenshot(cmd.screenshot))
                    return 2;
        const std::size_t statesBefore = summary.states.size();
        if (frameTimes)
            frameTimes->BeginFrame();
        if (traceProfiler)
        {
            traceProfiler->Reset();
            traceProfiler->BeginSection("Engine.Step");
        }
        engine.Step(realClock ? dt : fixedFrame);
        if (traceProfiler)
        {
            traceProfiler->EndSection();
            traceProfiler->FinalizeFrame();
        }
        if (frameTimes)
            frameTimes->EndFrame();
        ++frame;
        summary.Collect();
        if (frameTimes)
            frameTimes->NoteStates(summary.states, statesBefore);
        if (!cmd.screenshot.empty() && frame >= cmd.atFrame)
            break;
    }
    Orvel::Prefs::Save();
    const bool traceWritten = !traceWriter || traceWriter->WriteFile(cmd.profileTrace);
    // The report is taken while the scene and its assets are still loaded.
    bool reportWritten = true;
    if (!cmd.assetReport.empty())
    {
        std::string reportError;
        reportWritten =
            Orvel::Files::WriteText(cmd.assetReport, KorvaEngine::AssetLogger::CreateSnapshot()->ToString(),
                                    Orvel::Files::WriteMode::ATOMIC, &reportError);
        if (!reportWritten)
            Orvel::LogError("kingfall: Cannot write the asset report " + cmd.assetReport + ": " +
                            reportError);
    }
    if (debugDraw)
        std::printf("%s\n", debugDraw->Describe().c_str());
    summary.Print(stdout);
    if (frameTimes)
    {
        frameTimes->PrintSummary(stdout);
        if (!frameTimes->Write(cmd.frameTimes))
            return 2;
    }
    if (!traceWritten || !reportWritten)
        return 1;
    // A service that stopped the run (a start-up scene that could not be loaded) chose the exit code.
    return engine.ExitCode();
}
