#pragma once
// Loads one named scene: from the build's scene list (scenes/list.json) or from a scene bundle file on
// the device, at once or over several frames, replacing the open scenes (Single) or adding to them
// (Additive). Keeps the static list of loaded scene names, most recent last. It can take part in
// start-up as the target of an InitialisationProxy: the proxy finishes when the load ends.
//
// One attempt at a time: an attempt made while another one's load is under way is refused with a
// warning (the first one carries on and reports as usual). Each started attempt reports exactly once
// through its completion: true when the scene loaded, false when it did not (a bundle that cannot be
// read, a scene missing from it, a scene file that does not load). A refused attempt returns false and
// calls nothing; its completion is not kept.
//
// Over frames, the scene is read after the first DELAY_FRAMES frames, then built a few top-level objects
// a frame (`_objectsPerFrame`) with its objects staged, and applied as a whole once built: the progress
// rises through the build and reaches 1 only then. A loader destroyed mid-build leaves nothing of the
// scene behind.
//
// Bundle files are "<streaming assets>/Android/<levelName>.assetbundle", or the same name below the
// persistent data folder; they are read through a local-only download on the global download queue.

#include "engine/assets/SceneBundle.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneBuild.h"
#include "startup/InitialisationProxy.h"
#include "startup/InitialisationState.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class DownloadRequest;

class SceneLoader : public Orvel::Behaviour, public InitialisationProxy::ITarget
{
    ORVEL_REFLECT(SceneLoader)

public:
    using DOnLoadComplete = std::function<void(bool)>;

    static constexpr const char* LOG_TAG = "[SceneLoader] ";
    static constexpr int DELAY_FRAMES = 2;
    static constexpr const char* BUNDLE_PLATFORM_FOLDER = "Android";
    static constexpr const char* BUNDLE_EXTENSION = ".assetbundle";
    /// Time given to unused assets to go after a load that clears them.
    static constexpr float CLEAR_RESOURCES_WAIT_SECONDS = 0.1f;
    static constexpr int DEFAULT_OBJECTS_PER_FRAME = 4;
    /// The progress once the scene is read; the build takes it from there to 1.
    static constexpr float READ_PROGRESS = 0.1f;

    /// The load under way: its progress from 0 to 1.
    struct LoadOperation
    {
        float progress = 0.0f;
        bool isDone = false;
    };

    // Scene editor (or DefaultSceneLoader).
    std::string levelName;
    bool assetbundle = false;
    bool forceLoadIfAlreadyLoaded = false;
    bool loadAdditively = false;
    bool loadAsync = true;

    /// Starts loading levelName; true when a load was started (see the class comment).
    bool AttemptLoadLevel(DOnLoadComplete onLoadComplete);

    /// An asynchronous load exists and is not done.
    bool isLoading() const { return _levelLoader && !_levelLoader->isDone; }
    /// The asynchronous load's progress 0..1; 0 without one.
    float _pLoadingProgress() const { return _levelLoader ? _levelLoader->progress : 0.0f; }
    /// An attempt is under way (waiting for its bundle, its first frames or its load).
    bool _pIsBusy() const { return _phase != Phase::Idle; }

    /* LOADED SCENES */
    static bool IsSceneLoaded(const std::string& name);
    static bool IsSceneLoadedLast(const std::string& name);
    /// The last loaded name, or none.
    static std::optional<std::string> _pLastLoadedSceneName();
    static const std::vector<std::string>& _pLoadedSceneNames() { return _sLoadedSceneNames; }
    /// Records a scene loaded by other means (the first scene of the run) as the list's only entry.
    static void SetFirstLoadedScene(const std::string& name);
    /// Empties the list (a new run, tests).
    static void ClearLoadedSceneNames() { _sLoadedSceneNames.clear(); }

    /// The bundle file for a scene name, or none when neither place has one.
    static std::optional<std::string> FindBundleFile(const std::string& sceneName);

    /* InitialisationProxy::ITarget */
    InitialisationState _pInitialisationState() const override { return _initialisationState; }
    void _pInitialisationState(InitialisationState state) override { _initialisationState = state; }
    /// Starts the attempt. A load that fails (or an attempt refused for another reason than the scene
    /// being loaded already) stops the run with Engine::EXIT_LOAD_FAILED: start-up cannot go on without
    /// its scene. FINISHED either way.
    void OnStartInitialising() override;
    InitialisationState OnUpdateInitialising() override { return _initialisationState; }

    // Hooks, called by the engine only.
    void OnCreated() override;
    void OnFrameStep() override;
    void OnDestroyed() override;

private:
    enum class Phase
    {
        Idle,
        WaitingForBundle,
        Delaying,
        Reading,
        Building,
        ClearingResources,
    };

    void StartLoad();
    void LoadBlocking();
    void StartBundleLoad(const std::string& path);
    void PollBundle();
    /// Reads the scene document for levelName (from the bundle or the scene list) into _sceneJson.
    bool ReadScene();
    /// Starts building _sceneJson in pieces; false (with an error line) when it is not a scene.
    bool BeginBuild();
    /// Builds this frame's pieces; applies the scene once it is built.
    void StepBuild();
    /// Loads the scene (the finished build, else _sceneJson at once) and ends the attempt (or starts
    /// clearing resources). A Single load may destroy this loader when its object is not kept: nothing
    /// may touch members after it.
    void LoadAndFinish();
    void ReleaseBundle();
    /// Ends the attempt: updates the list on success and calls the completion (taken out first).
    void Finish(bool succeeded);
    static void Finish(bool succeeded, const std::string& name, bool additive, DOnLoadComplete completion);

    // Scene editor.
    bool _isClearResourcesOnLoadComplete = false;
    bool _dontDestroyOnLoad = true;
    int _delayFrames = DELAY_FRAMES;
    /// Top-level objects of the scene built per frame while loading over frames.
    int _objectsPerFrame = DEFAULT_OBJECTS_PER_FRAME;

    InitialisationState _initialisationState = InitialisationState::WAITING_TO_START;
    DOnLoadComplete _onLoadCompleteAction;
    std::optional<LoadOperation> _levelLoader;
    Phase _phase = Phase::Idle;
    float _clearTimer = 0.0f;
    nlohmann::json _sceneJson;
    std::unique_ptr<Orvel::SceneBuild> _build;
    std::string _sceneSource;
    std::shared_ptr<DownloadRequest> _bundleRequest;
    int _bundleDownloadId = -1;
    bool _bundleEnded = false;
    std::optional<Orvel::SceneBundle> _bundle;

    static inline std::vector<std::string> _sLoadedSceneNames;
};
