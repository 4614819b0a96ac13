/*
 * Runs a scene load as a small state machine: AttemptLoadLevel checks the request and sets the
 * phase, and OnFrameStep moves it on until Finish returns it to Idle. A bundle load first polls
 * its download, then joins the delay, read and build steps used for a listed scene. A blocking
 * load runs inside the attempt call instead, without OnFrameStep. Both routes meet in
 * LoadAndFinish, which must cope with the loader being destroyed under it. A stored completion is
 * moved out of its member before it is called, so it cannot run twice.
 */
#include "startup/SceneLoader.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/SceneList.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/LocalUrl.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "net/downloads/DownloadRequest.h"
#include "startup/GlobalDownloadQueue.h"

#include <algorithm>

ORVEL_REGISTER_TYPE(SceneLoader, Orvel::Behaviour)
{
    type.Field("levelName", &SceneLoader::levelName)
        .Field("assetbundle", &SceneLoader::assetbundle)
        .Field("forceLoadIfAlreadyLoaded", &SceneLoader::forceLoadIfAlreadyLoaded)
        .Field("loadAdditively", &SceneLoader::loadAdditively)
        .Field("loadAsync", &SceneLoader::loadAsync)
        .Field("_isClearResourcesOnLoadComplete", &SceneLoader::_isClearResourcesOnLoadComplete)
        .Field("_dontDestroyOnLoad", &SceneLoader::_dontDestroyOnLoad)
        .Field("_delayFrames", &SceneLoader::_delayFrames)
        .Field("_objectsPerFrame", &SceneLoader::_objectsPerFrame);
}

void SceneLoader::OnCreated()
{
    if (!_dontDestroyOnLoad)
        return;
    // The topmost ancestor is handed over rather than this object; without a parent the two are
    // the same.
    Orvel::Transform* root = &gameObject().transform();
    while (root->Parent())
        root = root->Parent();
    scene().KeepAcrossLoads(&root->gameObject());
}

void SceneLoader::OnDestroyed()
{
    // The queue may already be gone at this point, so it is looked up and checked before the
    // cancel.
    if (_bundleRequest && _bundleDownloadId >= 0)
        if (GlobalDownloadQueue* queue = GlobalDownloadQueue::FindInstance())
            queue->CancelDownload(_bundleDownloadId);
    _bundleRequest.reset();
    // Nothing of a scene being built is left behind.
    _build.reset();
    // A load that can no longer end reports as failed, so nobody waits for it.
    if (_phase != Phase::Idle)
    {
        // Idle is set and the member emptied before the call, so the callback meets a loader with
        // no load under way.
        _phase = Phase::Idle;
        if (DOnLoadComplete completion = std::move(_onLoadCompleteAction))
        {
            _onLoadCompleteAction = nullptr;
            completion(false);
        }
    }
}

bool SceneLoader::AttemptLoadLevel(DOnLoadComplete onLoadComplete)
{
    // This check comes before any member is changed, so the running load keeps its own completion
    // and delay count.
    if (_phase != Phase::Idle)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "Already loading a scene: the attempt to load '" +
                          levelName + "' is refused");
        return false;
    }
    _delayFrames = DELAY_FRAMES;
    _onLoadCompleteAction = nullptr;

    // The name later becomes part of a file path, so it is checked before any lookup.
    // FindBundleFile repeats the check because it can be called directly.
    if (!Orvel::SceneBundle::IsSafeSceneName(levelName))
    {
        Orvel::LogError(std::string(LOG_TAG) + "Refused scene name '" + levelName + "'");
        return false;
    }
    if (IsSceneLoaded(levelName) && !forceLoadIfAlreadyLoaded)
    {
        // An already loaded scene counts as success: the completion gets true during this call,
        // yet the result is false because no load was started. OnStartInitialising relies on this
        // difference.
        if (onLoadComplete)
            onLoadComplete(true);
        return false;
    }
    if (!assetbundle)
    {
        const std::optional<std::string> path = Orvel::SceneList::PathOf(levelName);
        if (!path)
            return false;
        // For a listed scene this is the path ReadScene opens; for a bundle it is only a label
        // made after reading.
        _sceneSource = *path;
        _onLoadCompleteAction = std::move(onLoadComplete);
        // With loadAsync off, the completion has already run when this returns. A Single load may
        // also have destroyed this loader, so no member may be used afterwards.
        StartLoad();
        return true;
    }
    const std::optional<std::string> bundleFile = FindBundleFile(levelName);
    if (!bundleFile)
    {
        Orvel::LogError(std::string(LOG_TAG) + "No scene bundle file for '" + levelName + "'");
        return false;
    }
    // The completion is taken only once the file is found, so a failed lookup leaves it uncalled.
    // From here on, failures go through the completion while the attempt still returns true.
    _onLoadCompleteAction = std::move(onLoadComplete);
    StartBundleLoad(*bundleFile);
    return true;
}

std::optional<std::string> SceneLoader::FindBundleFile(const std::string& sceneName)
{
    if (!Orvel::SceneBundle::IsSafeSceneName(sceneName))
        return std::nullopt;
    // For the scene name "game" this gives "Android/game.assetbundle".
    const std::string relative = std::string(BUNDLE_PLATFORM_FOLDER) + "/" + sceneName + BUNDLE_EXTENSION;
    // The first match wins, so a file in streaming assets hides one of the same name in persistent
    // data.
    for (const std::string& folder : {Orvel::Paths::StreamingAssets(), Orvel::Paths::PersistentData()})
    {
        if (folder.empty())
            continue;
        const std::string path = Orvel::Paths::Join(folder, relative);
        if (Orvel::Files::IsFile(path))
            return path;
    }
    return std::nullopt;
}

void SceneLoader::StartLoad()
{
    // Over frames, only the phase is set here; OnFrameStep does the reading and building.
    if (loadAsync)
    {
        _levelLoader = LoadOperation{};
        _phase = Phase::Delaying;
        return;
    }
    // Leaving Idle even for a blocking load makes AttemptLoadLevel refuse a second attempt made on
    // this loader while the scene is loading.
    _phase = Phase::Building;
    if (!ReadScene())
    {
        Finish(false);
        return;
    }
    LoadAndFinish();
}

void SceneLoader::StartBundleLoad(const std::string& path)
{
    auto request = std::make_shared<DownloadRequest_LocalOnly>();
    request->requestName = "Scene bundle " + levelName;
    request->requestUrl(Orvel::LocalUrl::FromPath(path));
    request->SetAssetType(EDownloadAssetType::ASSET_BUNDLE);
    _bundleRequest = request;
    _bundle.reset();
    _phase = Phase::WaitingForBundle;
    GlobalDownloadQueue* queue = GlobalDownloadQueue::_pInstance();
    // A missing queue is turned into -1, so it shares the failure path of a refused download.
    _bundleDownloadId = queue ? queue->Download(request, GlobalDownloadQueue::GroupId(request.get())) : -1;
    if (_bundleDownloadId < 0)
    {
        Orvel::LogError(std::string(LOG_TAG) + "The scene bundle '" + path + "' could not be queued");
        _bundleRequest.reset();
        Finish(false);
    }
}

// Checks the download once per frame step. Success leads to the delay phase whatever loadAsync
// says, so bundle scenes are always built over frames; any other ending finishes the attempt as
// failed.
void SceneLoader::PollBundle()
{
    const DownloadStatus status = _bundleRequest->_pCurrentStatus();
    if (status == DownloadStatus::SUCCEEDED)
    {
        const nlohmann::json* json = _bundleRequest->_pAssetBundle();
        const std::string source = _bundleRequest->requestUrl();
        _bundleRequest.reset();
        _bundleDownloadId = -1;
        if (json)
            _bundle = Orvel::SceneBundle::FromJson(*json, source);
        else
            Orvel::LogError(std::string(LOG_TAG) + source + ": the download carried no scene bundle");
        if (!_bundle)
        {
            Finish(false);
            return;
        }
        _levelLoader = LoadOperation{};
        _phase = Phase::Delaying;
        return;
    }
    GlobalDownloadQueue* queue = GlobalDownloadQueue::FindInstance();
    // A download can end without a success or failure status, for example when cancelled. The
    // group query and the missing-queue test catch that, or the loader would wait forever.
    const bool ended = status == DownloadStatus::FAILED || status == DownloadStatus::ERROR || !queue ||
                       queue->IsAllDownloadsEnded(GlobalDownloadQueue::GroupId(_bundleRequest.get()));
    if (!ended)
        return;
    Orvel::LogError(
        std::string(LOG_TAG) + "The scene bundle for '" + levelName + "' could not be read" +
        (status == DownloadStatus::FAILED || status == DownloadStatus::ERROR ? "" : " (cancelled)"));
    _bundleRequest.reset();
    _bundleDownloadId = -1;
    Finish(false);
}

void SceneLoader::OnFrameStep()
{
    switch (_phase)
    {
    case Phase::Idle:
        return;
    case Phase::WaitingForBundle:
        PollBundle();
        return;
    case Phase::Delaying:
        // With a count of 2, the first two steps only count down to 0, the third reads the scene
        // and begins the build, and the fourth builds the first pieces.
        if (_delayFrames > 0)
        {
            --_delayFrames;
            return;
        }
        _phase = Phase::Reading;
        [[fallthrough]];
    case Phase::Reading:
        // BeginBuild runs only if the read succeeded, since it consumes the document ReadScene
        // stored.
        if (!ReadScene() || !BeginBuild())
        {
            Finish(false);
            return;
        }
        _phase = Phase::Building;
        return;
    case Phase::Building:
        StepBuild();
        return;
    case Phase::ClearingResources:
        // The wait ends on the first step that reaches zero: from 0.1 s with 0.04 s frames, the
        // third step (0.06, 0.02, -0.02) finishes the load.
        _clearTimer -= Orvel::Time::unscaledDeltaTime();
        if (_clearTimer <= 0.0f)
            Finish(true);
        return;
    }
}

bool SceneLoader::ReadScene()
{
    if (_bundle)
    {
        const nlohmann::json* json = _bundle->Scene(levelName);
        if (!json)
        {
            Orvel::LogError(std::string(LOG_TAG) + _bundle->Source() + ": the bundle has no scene '" +
                            levelName + "'");
            ReleaseBundle();
            return false;
        }
        // A copy is taken, so the document no longer depends on the bundle and can be moved into
        // the build.
        _sceneJson = *json;
        _sceneSource = _bundle->Source() + ":" + levelName;
        return true;
    }
    const std::optional<std::string> text = Orvel::AssetPaths::ReadText(_sceneSource);
    if (!text)
        return false;
    // With exceptions turned off, bad JSON comes back as a discarded value, which has to be tested
    // for explicitly.
    _sceneJson = nlohmann::json::parse(*text, nullptr, false);
    if (_sceneJson.is_discarded())
    {
        Orvel::LogError(_sceneSource + ": not valid JSON");
        _sceneJson = nullptr;
        return false;
    }
    return true;
}

bool SceneLoader::BeginBuild()
{
    // The bundle's templates are named by its scenes: they are installed before anything is compiled.
    if (_bundle)
        _bundle->InstallTemplates();
    Orvel::SceneBuild::Settings settings;
    settings.piecesPerStep = _objectsPerFrame;
    _build = Orvel::SceneBuild::Begin(scene(), std::move(_sceneJson), _sceneSource,
                                      loadAdditively ? Orvel::LoadMode::Additive : Orvel::LoadMode::Single,
                                      settings);
    // The document was moved into the build, so the member is put back to a known null.
    _sceneJson = nullptr;
    if (_levelLoader && _build)
        _levelLoader->progress = READ_PROGRESS;
    return _build != nullptr;
}

void SceneLoader::StepBuild()
{
    const Orvel::SceneBuild::Status status = _build->Step();
    // Maps the build's own 0 to 1 onto the rest of the bar: a half-built scene gives 0.1 + 0.9 *
    // 0.5 = 0.55.
    if (_levelLoader)
        _levelLoader->progress = READ_PROGRESS + (1.0f - READ_PROGRESS) * _build->Progress();
    // LoadAndFinish may destroy this loader, so nothing follows it here or in OnFrameStep.
    if (status == Orvel::SceneBuild::Status::Built)
        LoadAndFinish();
    else if (status != Orvel::SceneBuild::Status::Building)
        Finish(false);
}

void SceneLoader::LoadAndFinish()
{
    // Taken out first: a Single load may destroy this loader when its object is not kept.
    const std::string name = levelName;
    const std::string source = _sceneSource;
    const bool additive = loadAdditively;
    // With the member emptied, OnDestroyed finds no completion if the load destroys this loader.
    // Otherwise it would report false and the real result would come as a second report.
    DOnLoadComplete completion = std::move(_onLoadCompleteAction);
    _onLoadCompleteAction = nullptr;
    Orvel::Ref<SceneLoader> self(this);
    bool loaded = false;
    // The build is held by a local, so destroying the loader during Apply does not destroy the
    // build that is running.
    if (std::unique_ptr<Orvel::SceneBuild> build = std::move(_build))
        loaded = build->Apply();
    else
    {
        // Held locally for the same reason: the document must outlive this loader while LoadJson
        // reads it.
        const nlohmann::json json = std::move(_sceneJson);
        _sceneJson = nullptr;
        if (_bundle)
            _bundle->InstallTemplates();
        loaded =
            scene().LoadJson(json, source, additive ? Orvel::LoadMode::Additive : Orvel::LoadMode::Single);
    }
    SceneLoader* alive = self.Get();
    // The loader is gone, so only locals and the static Finish may be used from here.
    if (!alive)
    {
        Finish(loaded, name, additive, std::move(completion));
        return;
    }
    ReleaseBundle();
    if (loaded && _isClearResourcesOnLoadComplete)
    {
        // Unused templates are let go; the instances made from them are unaffected.
        Orvel::TemplateAsset::ClearCache();
        // Only a load over frames waits for the clearing; a blocking one has no operation and
        // finishes at once.
        if (_levelLoader)
        {
            _levelLoader->progress = 1.0f;
            // isLoading turns false here while _pIsBusy stays true: new attempts are refused, and
            // the name is not listed, until the timer ends.
            _levelLoader->isDone = true;
            // Put back so that Finish can deliver it when the timer runs out.
            _onLoadCompleteAction = std::move(completion);
            _clearTimer = CLEAR_RESOURCES_WAIT_SECONDS;
            _phase = Phase::ClearingResources;
            return;
        }
    }
    _onLoadCompleteAction = std::move(completion);
    Finish(loaded);
}

void SceneLoader::ReleaseBundle()
{
    _bundle.reset();
}

void SceneLoader::Finish(bool succeeded)
{
    // All load state is cleared before the completion runs, so the callback can start another
    // attempt on this loader.
    _phase = Phase::Idle;
    _levelLoader.reset();
    _sceneJson = nullptr;
    _build.reset();
    ReleaseBundle();
    DOnLoadComplete completion = std::move(_onLoadCompleteAction);
    _onLoadCompleteAction = nullptr;
    Finish(succeeded, levelName, loadAdditively, std::move(completion));
}

void SceneLoader::Finish(bool succeeded, const std::string& name, bool additive, DOnLoadComplete completion)
{
    if (succeeded)
    {
        // Names stay unique and ordered by latest load: with A, B, C listed, adding A again gives
        // B, C, A, while a Single load of A leaves just A.
        if (additive)
        {
            auto it = std::find(_sLoadedSceneNames.begin(), _sLoadedSceneNames.end(), name);
            if (it != _sLoadedSceneNames.end())
                _sLoadedSceneNames.erase(it);
            _sLoadedSceneNames.push_back(name);
        }
        else
            _sLoadedSceneNames.assign(1, name);
    }
    // Called last: the callback finds the list updated, and name, which may refer to the loader's
    // own levelName, is not read after it.
    if (completion)
        completion(succeeded);
}

bool SceneLoader::IsSceneLoaded(const std::string& name)
{
    return std::find(_sLoadedSceneNames.begin(), _sLoadedSceneNames.end(), name) != _sLoadedSceneNames.end();
}

bool SceneLoader::IsSceneLoadedLast(const std::string& name)
{
    // The empty test must come first, because back() on an empty vector is undefined.
    return !_sLoadedSceneNames.empty() && _sLoadedSceneNames.back() == name;
}

std::optional<std::string> SceneLoader::_pLastLoadedSceneName()
{
    if (_sLoadedSceneNames.empty())
        return std::nullopt;
    return _sLoadedSceneNames.back();
}

void SceneLoader::SetFirstLoadedScene(const std::string& name)
{
    _sLoadedSceneNames.assign(1, name);
}

void SceneLoader::OnStartInitialising()
{
    _initialisationState = InitialisationState::INITIALISING;
    Orvel::Ref<SceneLoader> self(this);
    // Shared, because the completion is copied into the attempt and both copies must set the same
    // flag.
    auto reported = std::make_shared<bool>(false);
    // The name is copied and the loader held by a Ref, because a Single load may destroy the
    // loader before this runs.
    auto completion = [self, reported, name = levelName](bool succeeded)
    {
        *reported = true;
        if (!succeeded)
        {
            Orvel::LogError(std::string(LOG_TAG) + "Cannot load '" + name + "'");
            if (Orvel::Engine* engine = Orvel::Engine::Instance())
                engine->Quit(Orvel::Engine::EXIT_LOAD_FAILED);
        }
        if (SceneLoader* loader = self.Get())
            loader->_initialisationState = InitialisationState::FINISHED;
    };
    // A started load may have destroyed this loader by now, so both branches below touch members
    // only when nothing was started.
    const bool started = AttemptLoadLevel(completion);
    if (!started && !*reported)
    {
        // Refused: nothing will report, and start-up cannot go on without its scene.
        completion(false);
    }
    else if (!started)
        _initialisationState = InitialisationState::FINISHED;
}
