/*
 * Runs a download as a chain of steps that call each other. download() picks a source and starts a
 * transfer, Update() polls it, and a finished transfer is checked, stored and handed through
 * postProcessResponse() to success(), which may turn down a stale copy and call download() again
 * for the next source. Failed transfers go through Retry() until the attempts are used up, then to
 * fail(). The steps share the location, the status and a set of flags, so their order matters:
 * freshness is judged only once the status is SUCCEEDED, and EndPass() alone raises the result
 * events.
 */
#include "net/downloads/DownloadRequest.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "engine/platform/LocalUrl.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UITextureStore.h"
#include "net/downloads/DownloadCachePaths.h"
#include "net/io/DeviceClock.h"

#include <stb_image.h>

#include <cmath>
#include <cstring>
#include <sstream>

namespace
{
// The stream's default format drops trailing zeros, so 2.5 gives "2.5", where std::to_string would
// give "2.500000".
std::string SecondsText(float seconds)
{
    std::ostringstream text;
    text << seconds;
    return text.str();
}

// The empty test comes first because back() on an empty string is undefined; an empty path becomes
// "/".
std::string WithSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}
} // namespace

DownloadRequest::DownloadRequest()
{
    _dataPath = WithSlash(Orvel::Paths::PersistentData());
    // Points into an archive, not a folder: StartLocalLoad() adds the file name and puts "jar:"
    // before the resulting local URL.
    _streamingPath = Orvel::Paths::ApplicationData() + "!/assets/";
    DerivePaths();
}

DownloadRequest::~DownloadRequest()
{
    AbortTransfer();
    DestroyUpdateObject();
}

/* CONFIGURATION */

void DownloadRequest::requestUrl(const std::string& url)
{
    // An equal URL returns early without running the parse handlers. A handler subscribed after
    // the URL was set takes effect at the next derivation, at the latest in download().
    if (url == _rawURL)
        return;
    _rawURL = url;
    DerivePaths();
}

void DownloadRequest::dataPath(const std::string& path)
{
    if (path == _dataPath)
        return;
    // Folder and file name are joined as plain text, so the path has to end in "/": "/cache" and a
    // file "ab" would give "/cacheab".
    _dataPath = path;
    DerivePaths();
}

void DownloadRequest::SetAssetType(EDownloadAssetType type)
{
    Orvel::Log(std::string(LOG_TAG) + "Asset type expected: " + DownloadEnumName(type));
    _assetTypeExpected = type;
}

// Starts from _rawURL each time, so a handler's rewrite is not applied on top of an earlier one.
// The steps build on each other: handlers rewrite the URL, the bundle extension is swapped, and
// the file name is taken from the result, so a rewrite also changes which cache file is used.
void DownloadRequest::DerivePaths()
{
    _requestURL = _rawURL;
    if (_onParseUrl.Count() > 0)
        _onParseUrl.Raise(_requestURL);
    _requestURL = DownloadCachePaths::SwapBundleExtension(_requestURL);
    fileName = DownloadCachePaths::FileName(!formData.empty(), _requestURL, formData);
    localFilePath = _dataPath + fileName;
    streamingFilePath = _streamingPath + fileName;
    _persistantHeaderInfoFilePath = DownloadCachePaths::HeaderInfoPath(localFilePath);
    _streamingHeaderInfoFilePath = DownloadCachePaths::HeaderInfoPath(streamingFilePath);
}

/* RUNNING */

void DownloadRequest::download()
{
    // The first call only runs the pre-processing hook, whose default sets the flag and calls
    // download() again at once. An override has to reach onPreProcessComplete() for the request to
    // go on.
    if (!_hasPreprocessed)
    {
        preProcessRequest();
        return;
    }
    // The form may have changed since the URL was set; the cache name depends on it.
    DerivePaths();
    // success() and fail() also come back here when they move to another source, so each source
    // starts with a full set of attempts.
    _passEnded = false;
    numAttempts = 0;
    Debug("Starting download...");
    // The order of the tests is the order of the sources: a named local file, the persistent copy,
    // the streaming copy if not yet tried, then the remote URL.
    if (!doRemoteDownload && doLocalDownload && Orvel::LocalUrl::IsLocal(_requestURL))
    {
        // A local-only request for a named local file reads that file.
        Debug("Downloading local file.");
        _currentStatus = DownloadStatus::DOWNLOADING;
        _downloadLocation = DownloadLocation::LOCAL_PERSISTANT;
        Debug("Downloading from Local file path [" + _requestURL + "]");
        StartTransfer(_requestURL, false);
    }
    else if (doLocalDownload && hasLocalFile())
    {
        Debug("Downloading local file.");
        StartLocalLoad();
    }
    else if (hasTriedStreamingAssets || !doLocalDownload)
    {
        if (!doRemoteDownload)
        {
            // No transfer runs on this path, so the location may still be the initial REMOTE; a
            // request that may not go remote reports a local place instead.
            if (_downloadLocation == DownloadLocation::REMOTE)
                _downloadLocation = DownloadLocation::LOCAL_PERSISTANT;
            Debug("Unable to download local file.");
            _currentStatus = DownloadStatus::FAILED;
            fail();
            return;
        }
        if (doLocalDownload)
        {
            Debug("File locations [" + localFilePath + "] and [" + streamingFilePath +
                  "] were checked for existing asset and none were found.");
            Debug("No local copy of asset [" + requestName + "] exists. Starting download from [" +
                  DownloadCachePaths::Redact(_requestURL) + "]");
        }
        else
        {
            Debug("Forcing new download from [" + DownloadCachePaths::Redact(_requestURL) + "]");
        }
        StartRemoteLoad();
    }
    else
    {
        Debug("Downloading local file from streaming assets");
        StartLocalLoad();
    }
}

// Raises no event and leaves the status and the last transfer's results readable. The next
// download() runs the pre-processing hook again.
void DownloadRequest::ClearDownload()
{
    AbortTransfer();
    DestroyUpdateObject();
    hasTriedStreamingAssets = false;
    _hasCheckedForLocalHeaderInfo = false;
    ResetPassFlags();
}

// hasTriedStreamingAssets and _hasCheckedForLocalHeaderInfo are left to the callers, because
// success() needs different values for them depending on which copy was stale.
void DownloadRequest::ResetPassFlags()
{
    _hasBeenDownloaded = false;
    _hasEncounteredFatalError = false;
    _hasPreprocessed = false;
    _hasFreshnessBeenSet = false;
}

void DownloadRequest::FailedExternalVarification()
{
    Debug("Download has failed external verification.");
    // A rejected copy must not be served as fresh next time.
    if (_downloadLocation == DownloadLocation::REMOTE ||
        _downloadLocation == DownloadLocation::LOCAL_PERSISTANT)
    {
        Orvel::Files::DeleteFile(localFilePath);
        Orvel::Files::DeleteFile(_persistantHeaderInfoFilePath);
    }
    // The pass has normally ended before a caller can judge the data, so it is reopened to let the
    // retry or the failure raise its events.
    _passEnded = false;
    // Once a persistent copy is deleted, Retry() finds no local file and turns to the streaming
    // copy; a remote result is fetched again.
    if (numAttempts < maxAttempts)
    {
        Retry();
        return;
    }
    _currentStatus = DownloadStatus::FAILED;
    fail();
}

void DownloadRequest::Cancel()
{
    AbortTransfer();
    DestroyUpdateObject();
    if (_currentStatus == DownloadStatus::DOWNLOADING)
        _currentStatus = DownloadStatus::NOT_DOWNLOADING;
    // Closes the pass without raising events; a later EndPass() then only logs a warning.
    _passEnded = true;
}

std::string DownloadRequest::ToString() const
{
    const std::string url = DownloadCachePaths::Redact(_requestURL);
    return requestName.empty() ? "DownloadRequest [" + url + "]" : requestName + " [" + url + "]";
}

void DownloadRequest::StartLocalLoad()
{
    _currentStatus = DownloadStatus::DOWNLOADING;
    // Asked anew on each start, so a persistent file deleted in between turns a retry into a
    // streaming read. The streaming file is not tested for: a missing one shows up as a failed
    // transfer.
    _downloadLocation =
        hasLocalFile() ? DownloadLocation::LOCAL_PERSISTANT : DownloadLocation::LOCAL_STREAMING;
    std::string url = Orvel::LocalUrl::FromPath(
        _downloadLocation == DownloadLocation::LOCAL_PERSISTANT ? localFilePath : streamingFilePath);
    if (_downloadLocation == DownloadLocation::LOCAL_STREAMING)
        url = "jar:" + url;
    Debug("Downloading from Local file path [" + url + "]");
    StartTransfer(url, false);
}

void DownloadRequest::StartRemoteLoad()
{
    _currentStatus = DownloadStatus::DOWNLOADING;
    _downloadLocation = DownloadLocation::REMOTE;
    if (!DownloadCachePaths::IsAllowedScheme(_requestURL))
    {
        // Nothing to retry: the address itself is refused.
        Orvel::LogWarning(std::string(LOG_TAG) + "Refused [" + DownloadCachePaths::Redact(_requestURL) +
                          "]: only http, https and file URLs are fetched");
        // The refusal returns before StartTransfer(), which would otherwise stop the previous
        // transfer.
        AbortTransfer();
        _currentStatus = DownloadStatus::FAILED;
        fail();
        return;
    }
    StartTransfer(_requestURL, true);
}

void DownloadRequest::StartTransfer(const std::string& url, bool remote)
{
    // The old transfer is stopped before _transfer is replaced below. Byte count and stall timer
    // restart at zero, so a retry is not charged for the silence of the try before it.
    AbortTransfer();
    _lastBytes = 0;
    _timeoutTimer = 0.0f;
    _timedOut = false;
    _texture = 0;
    _assetBundle.reset();
    EnsureUpdateObject();
    Orvel::HttpRequest::Settings settings;
    settings.url = url;
    // Form fields and headers go out only with remote requests; a local read just names the file.
    if (remote)
    {
        if (!formData.empty())
        {
            settings.method = Orvel::HttpRequest::Method::POST_FORM;
            for (const FormDataEntry& entry : formData)
                settings.form.push_back({entry.key, entry.value});
        }
        for (const auto& [name, value] : formHeaders)
            settings.requestHeaders.emplace_back(name, value);
    }
    // Besides this whole-transfer limit, a stall limit is handed over below: a _requestTimeout of
    // 2.5 gives max(10, 4 * 2.5) = 10 seconds, one of 5 gives 20, and a negative one, which turns
    // the stall watch off, gives 0.
    settings.totalTimeoutSecs = requestTimeoutSecs;
    // The stall is watched here, on the bytes received; the facility's own limit is a backstop.
    settings.stallTimeoutSecs = _requestTimeout >= 0.0f ? std::max(10.0f, 4.0f * _requestTimeout) : 0.0f;
    _downloadLibraryUsed = _downloadLibrary;
    _transfer = Orvel::Http::Send(std::move(settings));
}

void DownloadRequest::Update(float unscaledDeltaTime)
{
    if (doVerboseDebug)
        Debug(std::string("Updating [") + DownloadEnumName(_downloadLocation) + "] download using [" +
              DownloadEnumName(_downloadLibraryUsed) + "]. Current status [" +
              DownloadEnumName(_currentStatus) + "]");
    if (_currentStatus != DownloadStatus::DOWNLOADING)
        return;
    // Polling comes before the event, so handlers see this frame's state, also in the frame that
    // finishes the transfer.
    PollTransfer(unscaledDeltaTime);
    _onUpdateDownload.Raise();
}

// Moves the stall timer, then acts only when the transfer is done or has stalled: good data is
// stored and passed on, anything else is retried, and with no attempts left the source fails.
void DownloadRequest::PollTransfer(float unscaledDeltaTime)
{
    if (!_transfer)
    {
        if (_currentStatus == DownloadStatus::DOWNLOADING)
        {
            _currentStatus = DownloadStatus::FAILED;
            Debug("Download became null.");
            fail();
        }
        else
        {
            _currentStatus = DownloadStatus::NOT_DOWNLOADING;
        }
        return;
    }
    // The stall time-out watches the bytes received: a download without a known length has no progress
    // fraction, but is alive as long as bytes arrive.
    const std::uint64_t bytes = _transfer->BytesReceived();
    if (bytes == _lastBytes)
    {
        float step = unscaledDeltaTime;
        // A NaN added to the timer would make the comparison with _requestTimeout false from then
        // on, and a stall would go unnoticed.
        if (!std::isfinite(step) || step < 0.0f)
            step = 0.0f;
        // With a limit of 2.5, silent frames of 3 seconds add 0.25 each: ten bring the timer to
        // exactly 2.5, which does not exceed the limit, and the eleventh times out.
        _timeoutTimer += std::min(step, MAX_STALL_STEP);
        if (doVerboseDebug)
            Debug("Updating timeout [" + SecondsText(std::floor(_timeoutTimer * 10.0f) / 10.0f) + "/" +
                  SecondsText(_requestTimeout) + "]");
    }
    else
    {
        _timeoutTimer = 0.0f;
        if (doVerboseDebug)
            Debug("Updating progress [" + std::to_string(bytes) + " bytes]");
    }
    _lastBytes = bytes;
    _timedOut = _requestTimeout >= 0.0f && _requestTimeout < _timeoutTimer;
    const bool done = _transfer->IsDone();
    if (!_timedOut && !done)
        return;

    std::string message;
    if (!_timedOut && _transfer->Error().empty())
    {
        const long code = _transfer->ResponseCode();
        _hasBeenDownloaded = true;
        Debug("Download complete. Response code [" + std::to_string(code) + "]");
        // A remote answer without a date is dated now, once; a local read has no headers of its own.
        const bool remote = _downloadLocation == DownloadLocation::REMOTE;
        // If a local read were dated now, ReadLocalHeaderInfo() would keep that date over the
        // stored one, and an old copy would look new.
        _responseHeaders = CacheHeaders::Keep(_transfer->ResponseHeaders(),
                                              remote ? std::optional(DeviceClock::WallNow()) : std::nullopt);
        message = CheckResponse();
        if (message.empty())
        {
            if (!StoreResponse())
            {
                // A failed write is not retried. Flag and status are set before fail(), so the
                // callbacks see them.
                _hasEncounteredFatalError = true;
                _currentStatus = DownloadStatus::ERROR;
                fail();
                return;
            }
            // Has to come before postProcessResponse(): ComputeFreshness(), reached through
            // success(), does nothing under another status.
            _currentStatus = DownloadStatus::SUCCEEDED;
            postProcessResponse();
            return;
        }
        _hasBeenDownloaded = false;
    }
    else if (_timedOut)
    {
        message = "Timed out after [" + SecondsText(_requestTimeout) + "] seconds.";
    }
    else
    {
        message = "Error [" + DownloadCachePaths::Redact(_transfer->Error()) + "]";
    }
    Debug(message);
    // With maxAttempts at 3, numAttempts of 0, 1 and 2 each lead to a retry and 3 does not, which
    // makes four transfers for one source.
    if (numAttempts < maxAttempts)
    {
        Retry();
        return;
    }
    AbortTransfer(); // a stalled transfer must not keep running after the request gave up on it
    _currentStatus = DownloadStatus::FAILED;
    fail();
}

std::string DownloadRequest::CheckResponse()
{
    const long code = _transfer->ResponseCode();
    // Local reads are not held to the 2xx range; the 206 test below applies to them as well.
    if (_downloadLocation == DownloadLocation::REMOTE && (code < 200 || code >= 300))
        return "Download had response code " + std::to_string(code);
    if (code == 206)
        return "Download had response code 206 ( partial content )";
    const std::vector<std::uint8_t>& data = _transfer->Data();
    if (_assetTypeExpected == EDownloadAssetType::TEXTURE)
    {
        // The final argument 4 makes stb_image return four channels whatever the file holds, so a
        // 16 by 8 image takes 16 * 8 * 4 = 512 bytes. The buffer is owned here and freed on both
        // paths that follow a successful decode.
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = data.empty() ? nullptr
                                       : stbi_load_from_memory(data.data(), static_cast<int>(data.size()),
                                                               &width, &height, &channels, 4);
        if (!pixels)
            return "Download is not a readable image.";
        if (doFail8x8Textures && width == 8 && height == 8)
        {
            stbi_image_free(pixels);
            return "Download had 8x8 pixel texture. Assuming failed/corrupt download.";
        }
        Orvel::UITextureStore& store = Orvel::UITextureStore::Instance();
        _texture = store.Create(width, height, Orvel::UITextureFormat::Rgba8, fileName);
        if (Orvel::UITexture* texture = store.Get(_texture))
            texture->pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
        stbi_image_free(pixels);
    }
    else if (_assetTypeExpected == EDownloadAssetType::ASSET_BUNDLE)
    {
        // Bundles are data (scenes and assets as JSON), never code.
        nlohmann::json bundle = nlohmann::json::parse(data.begin(), data.end(), nullptr, false);
        // With exceptions switched off, a parse error gives a discarded value. Valid JSON whose
        // top level is an array or a number is refused too.
        if (bundle.is_discarded() || !bundle.is_object())
            return "Download is not a readable asset bundle.";
        _assetBundle = std::move(bundle);
    }
    return {};
}

// True means that nothing went wrong, not that something was written: local reads, disabled
// caching and no-store answers also return true. False, from a failed write, becomes the ERROR
// status in PollTransfer().
bool DownloadRequest::StoreResponse()
{
    if (_downloadLocation != DownloadLocation::REMOTE || (!doCacheDownload && !doCacheHeaderInfo))
        return true;
    if (CacheHeaders::IsNoStore(_responseHeaders))
    {
        Debug("Response is marked no-store: not cached");
        return true;
    }
    if (doCacheDownload)
    {
        Debug("Download complete. Writing download to file [" + localFilePath + "]");
        if (!WriteCacheFile(localFilePath, "download [" + requestName + "]", _transfer->Data()))
            return false;
    }
    if (doCacheHeaderInfo)
    {
        Debug("Header info save location [" + _persistantHeaderInfoFilePath + "]");
        const std::string text = CacheHeaders::ToJson(_responseHeaders);
        if (!WriteCacheFile(_persistantHeaderInfoFilePath, "header info",
                            std::vector<std::uint8_t>(text.begin(), text.end())))
        {
            // Without its header info the copy could not be judged: drop it.
            Orvel::Files::DeleteFile(localFilePath);
            return false;
        }
    }
    return true;
}

bool DownloadRequest::WriteCacheFile(const std::string& path, const std::string& what,
                                     const std::vector<std::uint8_t>& bytes)
{
    std::string error;
    // The folder is made only when something is about to be written, so a request that just reads
    // creates none.
    if (!Orvel::Files::IsDirectory(_dataPath))
    {
        Debug("Directory [" + _dataPath + "] did not exist, attempting to Create.");
        if (!Orvel::Files::CreateDirectory(_dataPath, &error))
        {
            Orvel::LogError(std::string(LOG_TAG) + "Failed to Create directory, EXEPTION: " + error);
            return false;
        }
    }
    // Written beside the target and renamed over it, so a failure leaves no half-written copy.
    if (!Orvel::Files::WriteBytes(path, bytes, Orvel::Files::WriteMode::ATOMIC, &error))
    {
        Orvel::LogError(std::string(LOG_TAG) + "Failed to write " + what + " to file! Error [" + error + "]");
        return false;
    }
    return true;
}

// Repeats the last kind of source, though StartLocalLoad() chooses between the two copies again.
// Callers compare numAttempts with maxAttempts first; there is no limit in here.
void DownloadRequest::Retry()
{
    Debug("Retrying download...");
    ++numAttempts;
    if (_downloadLocation == DownloadLocation::REMOTE)
        StartRemoteLoad();
    else if (!doRemoteDownload && doLocalDownload && Orvel::LocalUrl::IsLocal(_requestURL))
        StartTransfer(_requestURL, false);
    else
        StartLocalLoad();
}

void DownloadRequest::success()
{
    // Stored headers have to be merged in before ComputeFreshness(), which judges once and would
    // otherwise miss the copy's date.
    if (doLocalHeaderInfo && !_hasCheckedForLocalHeaderInfo && _downloadLocation != DownloadLocation::REMOTE)
        ReadLocalHeaderInfo();
    ComputeFreshness();
    const bool fresh = _freshness.verdict != CacheHeaders::EVerdict::STALE;
    if (_downloadLocation == DownloadLocation::LOCAL_STREAMING && doUseCacheTimeout && !fresh)
    {
        Debug("Streaming assets copy was out of date. Checking persistant location");
        DestroyUpdateObject();
        ResetPassFlags();
        // Set again after ResetPassFlags(), so download() goes straight to the next source without
        // a second run of the pre-processing hook.
        _hasPreprocessed = true;
        hasTriedStreamingAssets = true;
        // The persistent copy has a header-info file of its own, so the check is opened again for
        // it.
        _hasCheckedForLocalHeaderInfo = false;
        download();
        return;
    }
    if (_downloadLocation == DownloadLocation::LOCAL_PERSISTANT && doUseCacheTimeout && !fresh)
    {
        Debug("Locally cached copy was out of date. Downloading remotely");
        DestroyUpdateObject();
        hasTriedStreamingAssets = false;
        ResetPassFlags();
        _hasPreprocessed = true;
        // With local sources off, download() takes the remote branch; otherwise it would find the
        // same stale file again and never get past it.
        doLocalDownload = false;
        doLocalHeaderInfo = false;
        download();
        return;
    }
    DestroyUpdateObject();
    EndPass(true);
}

void DownloadRequest::fail()
{
    // An unreadable streaming copy does not end the pass: it is marked as tried and download()
    // goes on. Because of the mark, a second arrival here falls through to EndPass().
    if (!hasTriedStreamingAssets && _downloadLocation == DownloadLocation::LOCAL_STREAMING)
    {
        hasTriedStreamingAssets = true;
        download();
        return;
    }
    Debug("Request failed [" + _pErrorString().value_or("") + "]");
    // Removed before the events, so a handler that starts a new pass gets an updater of its own
    // that is not destroyed afterwards.
    DestroyUpdateObject();
    EndPass(false);
}

void DownloadRequest::EndPass(bool succeeded)
{
    if (_passEnded)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + ToString() + ": a pass that has ended cannot end again");
        return;
    }
    // Set before the events are raised, because a handler may call download(), which clears the
    // flag; setting it afterwards would mark the new pass as ended.
    _passEnded = true;
    if (succeeded)
        onSuccessCallBack.Raise(*this);
    else
        onFailCallback.Raise(*this);
    _onResult.Raise();
}

void DownloadRequest::onPreProcessComplete()
{
    _hasPreprocessed = true;
    download();
}

void DownloadRequest::onPostProcessComplete()
{
    success();
}

void DownloadRequest::preProcessRequest()
{
    onPreProcessComplete();
}

void DownloadRequest::postProcessResponse()
{
    // An override has to lead to onPostProcessComplete(), success() or fail(), or the pass stays
    // open without a callback.
    onPostProcessComplete();
}

void DownloadRequest::ReadLocalHeaderInfo()
{
    _hasCheckedForLocalHeaderInfo = true;
    const bool streaming = _downloadLocation == DownloadLocation::LOCAL_STREAMING;
    const std::string path = streaming ? Orvel::Paths::Join(Orvel::Paths::StreamingAssets(),
                                                            DownloadCachePaths::HeaderInfoPath(fileName))
                                       : _persistantHeaderInfoFilePath;
    Debug("Fetching local header info from [" + Orvel::LocalUrl::FromPath(path) + "]");
    // Stays false on each early return below, and ComputeFreshness() then applies its rule for
    // copies without header info.
    _localHeadersValid = false;
    std::string error;
    const std::optional<std::string> text = Orvel::Files::ReadText(path, &error);
    if (!text)
    {
        Debug("local header file download failed. Error [" + error + "]");
        return;
    }
    if (text->empty())
    {
        Debug("local header file download succeeded but was empty!");
        return;
    }
    const std::optional<CacheHeaders::Headers> headers = CacheHeaders::FromJson(*text);
    if (!headers)
    {
        Debug("local header file could not be read: the copy is judged without it");
        return;
    }
    Debug("Local header file downloaded. [" + std::to_string(headers->size()) + " headers]");
    for (const auto& [name, value] : *headers)
        _responseHeaders.emplace(name, value); // headers of the transfer win
    _localHeadersValid = true;
}

void DownloadRequest::ComputeFreshness()
{
    // Judges at most once per pass and only after a success; a getter that calls this earlier
    // returns what _freshness already holds.
    if (_hasFreshnessBeenSet || _currentStatus != DownloadStatus::SUCCEEDED)
        return;
    _hasFreshnessBeenSet = true;
    _freshness = CacheHeaders::Judge(_responseHeaders, DeviceClock::WallNow());
    const bool local = _downloadLocation != DownloadLocation::REMOTE;
    if (local && !_localHeadersValid)
    {
        // A shipped copy comes with the application and is trusted. A persistent copy without valid header
        // info was not written whole by this cache: it is stale when it can be fetched again.
        const bool trusted =
            _downloadLocation == DownloadLocation::LOCAL_STREAMING || !doRemoteDownload || !doLocalHeaderInfo;
        _freshness = CacheHeaders::Freshness{};
        _freshness.verdict = trusted ? CacheHeaders::EVerdict::TRUSTED : CacheHeaders::EVerdict::STALE;
        // Example: a persistent copy without header info gets STALE and -1 seconds when remote
        // download and header reading are both on, but TRUSTED and 0 in a local-only request.
        _freshness.period = std::chrono::seconds(trusted ? 0 : -1);
    }
    // success() tests this flag after the call, so clearing it skips both of its stale-copy
    // branches.
    if (_freshness.verdict == CacheHeaders::EVerdict::TRUSTED)
        doUseCacheTimeout = false;
}

void DownloadRequest::EnsureUpdateObject()
{
    const std::string name = "Download [" + fileName + "]";
    // Retries reuse the live updater; it is renamed because the file name may have changed since.
    if (DownloadUpdater* updater = _updateObject.Get())
    {
        updater->gameObject().SetName(name);
        updater->SetTarget(this);
        return;
    }
    Orvel::Scene* scene = Orvel::Scene::Current();
    if (!scene)
        return; // driven by explicit Update calls only
    DownloadUpdater* updater = scene->CreateObject(name)->AddComponent<DownloadUpdater>();
    updater->SetTarget(this);
    _updateObject = updater;
}

void DownloadRequest::DestroyUpdateObject()
{
    DownloadUpdater* updater = _updateObject.Get();
    // Reference and target are cleared before the scene is asked to remove the object, so the
    // updater no longer points at this request, whenever the removal happens. A second call does
    // nothing.
    _updateObject = nullptr;
    if (!updater)
        return;
    updater->SetTarget(nullptr);
    if (Orvel::Scene* scene = Orvel::Scene::Current())
        scene->Destroy(&updater->gameObject());
}

void DownloadRequest::AbortTransfer()
{
    // The aborted transfer object is kept, so the response and error getters can still read it
    // until StartTransfer() replaces it.
    if (_transfer && !_transfer->IsDone())
        _transfer->Abort();
}

void DownloadRequest::Debug(const std::string& message) const
{
    if (doDebug || doVerboseDebug)
        Orvel::Log(std::string(DEBUG_PREFIX) + message);
}

/* RESULTS */

std::string DownloadRequest::_pRequestURLWithFormData() const
{
    if (formData.empty())
        return _requestURL;
    std::string url = _requestURL + "?";
    for (std::size_t i = 0; i < formData.size(); ++i)
        url += (i ? "&" : "") + formData[i].key + "=" + formData[i].value;
    return url;
}

bool DownloadRequest::hasLocalFile() const
{
    // Tests the path derived last; a form changed since then counts only after the next
    // DerivePaths().
    return Orvel::Files::IsFile(localFilePath);
}

bool DownloadRequest::hasLocalHeaderFile() const
{
    return Orvel::Files::IsFile(_persistantHeaderInfoFilePath);
}

bool DownloadRequest::hasLocalStreamingFile() const
{
    return Orvel::Files::IsFile(Orvel::Paths::Join(Orvel::Paths::StreamingAssets(), fileName));
}

bool DownloadRequest::hasLocalStreamingHeaderFile() const
{
    return Orvel::Files::IsFile(
        Orvel::Paths::Join(Orvel::Paths::StreamingAssets(), DownloadCachePaths::HeaderInfoPath(fileName)));
}

std::optional<std::string> DownloadRequest::_pResponseString() const
{
    if (!_transfer)
        return std::nullopt;
    if (!_transfer->IsDone() || !_transfer->Error().empty())
        return std::string();
    return _transfer->Text();
}

const std::vector<std::uint8_t>* DownloadRequest::_pResponseBytes() const
{
    // Points into the transfer's own buffer, so do not keep the pointer past a retry, a new
    // download() or the request's end.
    return _transfer && _transfer->Succeeded() ? &_transfer->Data() : nullptr;
}

float DownloadRequest::_pDecimalProgress() const
{
    return _transfer ? _transfer->Progress() : 0.0f;
}

std::optional<std::string> DownloadRequest::_pErrorString() const
{
    // A stall is detected by this class, not by the transfer, so it is reported first. The flag
    // holds until the next StartTransfer().
    if (_timedOut)
        return std::string("Download request timed out");
    if (!_transfer)
        return std::nullopt;
    return DownloadCachePaths::Redact(_transfer->Error());
}

std::optional<CacheHeaders::TimePoint> DownloadRequest::_pDownloadDate()
{
    ComputeFreshness();
    return _freshness.downloadTime;
}

std::chrono::seconds DownloadRequest::_pCacheTimeout()
{
    ComputeFreshness();
    return _freshness.period;
}

bool DownloadRequest::_pIsCacheInDate()
{
    ComputeFreshness();
    // TRUSTED does not count as in date, so a copy can give false here although success() accepted
    // it.
    return _hasFreshnessBeenSet && _freshness.verdict == CacheHeaders::EVerdict::FRESH;
}

std::string DownloadRequest::FindFormData(const std::string& key, const std::string& defaultValue) const
{
    // Entries with an empty key are passed over, so searching for an empty key gives the default.
    for (const FormDataEntry& entry : formData)
        if (!entry.key.empty() && entry.key == key)
            return entry.value;
    return defaultValue;
}

int DownloadRequest::parseResponseCode(const std::string& statusLine)
{
    std::istringstream words(statusLine);
    std::vector<std::string> parts;
    for (std::string part; words >> part;)
        parts.push_back(part);
    // Three words are required: "HTTP/1.1 200 OK" passes, "HTTP/1.1 200" gives 0.
    if (parts.size() < 3)
    {
        Orvel::Log(std::string(DEBUG_PREFIX) + "invalid response status: " + statusLine);
        return 0;
    }
    char* end = nullptr;
    const long code = std::strtol(parts[1].c_str(), &end, 10);
    // The end pointer catches trailing characters: "20x" stops at "x" and gives 0. A number too
    // large for long is clamped by strtol and fails the 999 limit.
    if (parts[1].empty() || *end != '\0' || code < 0 || code > 999)
    {
        Orvel::Log(std::string(DEBUG_PREFIX) + "invalid response code: " + parts[1]);
        return 0;
    }
    return static_cast<int>(code);
}
