#pragma once
// Fetches one resource (text, bytes, a texture or an asset bundle) and keeps a local cache of it. The
// data is taken from the first of three places that has it: a copy in the persistent data folder, a
// copy shipped in the streaming-assets folder, and the remote URL. A remote result is checked first
// (a 2xx answer other than 206, a readable texture or bundle) and only then written to the persistent
// folder, with a header-info file beside it; both are written to temporary files and renamed. A later
// run uses the copy while its headers say it is fresh ("date" plus "max-age" of "cache-control").
//
// Each pass (one download() call) ends with exactly one of onSuccessCallBack or onFailCallback, and
// with _pOnResult. The request polls its transfer once per frame through an update object in the
// current scene; a transfer that receives no byte for `_requestTimeout` seconds of real time, or runs
// longer than `requestTimeoutSecs`, is abandoned and tried again up to `maxAttempts` times. Main thread
// only; the events may be subscribed from any thread.

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "net/downloads/CacheHeaders.h"
#include "net/downloads/DownloadEnums.h"
#include "net/downloads/DownloadUpdater.h"
#include "net/downloads/IWebRequest.h"
#include "net/web/FormDataEntry.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvel
{
class HttpRequest;
}

class DownloadRequest : public IWebRequest
{
public:
    static constexpr const char* LOG_TAG = "[DownloadRequest] ";
    static constexpr const char* DEBUG_PREFIX = "DownloadRequest: ";
    static constexpr const char* DATE_KEY = "DATE";
    static constexpr const char* CACHE_CONTROL_KEY = "CACHE-CONTROL";
    static constexpr const char* MAX_AGE_KEY = "max-age";
    static constexpr int MAX_RETRYS = 3;
    static constexpr float DEFAULT_TIMEOUT = 2.5f;
    /// Longest time a whole transfer may take.
    static constexpr float DEFAULT_REQUEST_TIMEOUT = 60.0f;
    /// Longest frame time counted toward the stall time-out, so one long frame (loading, a breakpoint)
    /// does not abandon a live transfer.
    static constexpr float MAX_STALL_STEP = 0.25f;

    using DOnParseUrl = std::function<void(std::string& url)>;

    DownloadRequest();
    ~DownloadRequest() override;
    DownloadRequest(const DownloadRequest&) = delete;
    DownloadRequest& operator=(const DownloadRequest&) = delete;

    /* CONFIGURATION (set before download()) */

    std::string requestName;
    /// Form fields; when present, a remote request is a form POST.
    std::vector<FormDataEntry> formData;
    /// Request headers of every remote request.
    std::map<std::string, std::string> formHeaders;
    bool doDebug = false;
    bool doVerboseDebug = false;
    bool doRemoteDownload = true;
    bool doLocalDownload = true;
    bool doLocalHeaderInfo = true;
    bool doCacheDownload = true;
    bool doCacheHeaderInfo = true;
    /// Judge local copies by their freshness; cleared when the headers carry no "cache-control".
    bool doUseCacheTimeout = true;
    bool doFail8x8Textures = false;
    /// Retries after the first try.
    int maxAttempts = MAX_RETRYS;
    /// Longest time of one whole transfer; 0 or less: none.
    float requestTimeoutSecs = DEFAULT_REQUEST_TIMEOUT;

    const std::string& requestUrl() const { return _rawURL; }
    /// Sets the URL; a different value derives every path again.
    void requestUrl(const std::string& url);
    const std::string& dataPath() const { return _dataPath; }
    /// Sets the cache folder (used as given: no "/" is added); a different value derives the paths again.
    void dataPath(const std::string& path);
    /// Logs "[DownloadRequest] Asset type expected: " + the type and sets it.
    void SetAssetType(EDownloadAssetType type);
    /// The stall time-out in seconds; negative: none.
    void SetRequestTimeout(float seconds) { _requestTimeout = seconds; }

    /* EVENTS */

    Orvel::Event<DownloadRequest&> onSuccessCallBack;
    Orvel::Event<DownloadRequest&> onFailCallback;
    /// Raised each frame while a transfer runs.
    Orvel::Event<>& _pOnUpdateDownload() { return _onUpdateDownload; }
    /// Receives the URL by reference and may rewrite it, when the paths are derived.
    Orvel::Event<std::string&>& _pOnParseUrl() { return _onParseUrl; }

    /* RUNNING */

    /// Starts or restarts the request.
    void download();
    /// Lets the request run again: forgets the update object and the progress of the last pass.
    void ClearDownload();
    /// For callers that check the data themselves and reject it: the copy written for it is deleted;
    /// retries while attempts remain, else fails.
    void FailedExternalVarification();
    /// One frame: polls the transfer. Called by the update object with the frame's real time.
    void Update(float unscaledDeltaTime);

    // IWebRequest
    void Send() override { download(); }
    Orvel::Event<>& _pOnResult() override { return _onResult; }
    /// Aborts the transfer and ends the pass without a callback (status NOT_DOWNLOADING).
    void Cancel() override;
    std::string ToString() const override;

    /* RESULTS */

    DownloadStatus _pCurrentStatus() const { return _currentStatus; }
    DownloadLocation _pDownloadLocation() const { return _downloadLocation; }
    bool _pHasBeenDownloaded() const { return _hasBeenDownloaded; }
    bool _pHasEncounteredFatalError() const { return _hasEncounteredFatalError; }
    /// The request URL, with the form as "?k=v&k2=v2" (not encoded) when there is one.
    std::string _pRequestURLWithFormData() const;
    const std::string& _pRequestURL() const { return _requestURL; }
    const std::string& _pFileName() const { return fileName; }
    const std::string& _pLocalFilePath() const { return localFilePath; }
    const std::string& _pPersistantHeaderInfoFilePath() const { return _persistantHeaderInfoFilePath; }
    bool hasLocalFile() const;
    bool hasLocalHeaderFile() const;
    bool hasLocalStreamingFile() const;
    bool hasLocalStreamingHeaderFile() const;
    /// The text of a finished transfer without error; empty otherwise; none without a transfer.
    std::optional<std::string> _pResponseString() const;
    const std::vector<std::uint8_t>* _pResponseBytes() const;
    /// The texture (an id of the UI texture store) of a finished texture download; 0 otherwise.
    std::uint32_t _pResponseTexture() const { return _texture; }
    /// The bundle (its parsed document) of a finished bundle download; null otherwise.
    const nlohmann::json* _pAssetBundle() const { return _assetBundle ? &*_assetBundle : nullptr; }
    bool _pHasResponse() const { return _transfer != nullptr; }
    float _pDecimalProgress() const;
    /// "Download request timed out" after a stall, else the transfer's error; none without a transfer.
    std::optional<std::string> _pErrorString() const;
    /// The kept response headers of the last transfer (or of the local header-info file).
    const CacheHeaders::Headers& _pResponseHeaders() const { return _responseHeaders; }
    std::optional<CacheHeaders::TimePoint> _pDownloadDate();
    std::chrono::seconds _pCacheTimeout();
    bool _pIsCacheInDate();
    int _pNumAttempts() const { return numAttempts; }

    /// The value of the first non-empty form entry with that key, else defaultValue.
    std::string FindFormData(const std::string& key, const std::string& defaultValue = {}) const;
    /// The code of an HTTP status line ("HTTP/1.1 200 OK" gives 200); 0 (one line) when it has none.
    static int parseResponseCode(const std::string& statusLine);

    // Completion steps, public so that subclasses and wrappers can drive them.
    void success();
    void fail();
    void onPreProcessComplete();
    void onPostProcessComplete();

protected:
    /// Default: marks the request pre-processed and calls download().
    virtual void preProcessRequest();
    /// Default: calls success().
    virtual void postProcessResponse();

private:
    void DerivePaths();
    void StartLocalLoad();
    void StartRemoteLoad();
    void StartTransfer(const std::string& url, bool remote);
    void PollTransfer(float unscaledDeltaTime);
    /// Checks a finished transfer's data; an empty text when it is good, else why it is refused.
    std::string CheckResponse();
    bool StoreResponse();
    bool WriteCacheFile(const std::string& path, const std::string& what,
                        const std::vector<std::uint8_t>& bytes);
    void Retry();
    void ReadLocalHeaderInfo();
    void ComputeFreshness();
    void EnsureUpdateObject();
    void DestroyUpdateObject();
    void AbortTransfer();
    void EndPass(bool succeeded);
    void ResetPassFlags();
    void Debug(const std::string& message) const;

    std::string _rawURL;
    std::string _requestURL;
    std::string _dataPath;
    std::string _streamingPath;
    std::string fileName;
    std::string localFilePath;
    std::string streamingFilePath;
    std::string _persistantHeaderInfoFilePath;
    std::string _streamingHeaderInfoFilePath;
    float _requestTimeout = DEFAULT_TIMEOUT;
    EDownloadAssetType _assetTypeExpected = EDownloadAssetType::NONE;

    DownloadStatus _currentStatus = DownloadStatus::NOT_DOWNLOADING;
    DownloadLocation _downloadLocation = DownloadLocation::REMOTE;
    EDownloadLibrary _downloadLibrary = EDownloadLibrary::ORVEL_WEBREQUEST;
    EDownloadLibrary _downloadLibraryUsed = EDownloadLibrary::ORVEL;
    std::shared_ptr<Orvel::HttpRequest> _transfer;
    CacheHeaders::Headers _responseHeaders;
    std::optional<nlohmann::json> _assetBundle;
    std::uint32_t _texture = 0;
    int numAttempts = 0;
    std::uint64_t _lastBytes = 0;
    float _timeoutTimer = 0.0f;
    bool _timedOut = false;
    CacheHeaders::Freshness _freshness;
    /// How a local copy's missing or unreadable header-info is judged.
    bool _localHeadersValid = false;
    bool hasTriedStreamingAssets = false;
    bool _hasBeenDownloaded = false;
    bool _hasEncounteredFatalError = false;
    bool _hasPreprocessed = false;
    bool _hasCheckedForLocalHeaderInfo = false;
    bool _hasFreshnessBeenSet = false;
    bool _passEnded = true;
    Orvel::Ref<DownloadUpdater> _updateObject;

    Orvel::Event<> _onUpdateDownload;
    Orvel::Event<std::string&> _onParseUrl;
    Orvel::Event<> _onResult;
};

/// Reads a persistent or shipped copy only, or the file its URL names when that is a local-file URL
/// (file:// or jar:); never the network, never writes the cache.
class DownloadRequest_LocalOnly : public DownloadRequest
{
public:
    DownloadRequest_LocalOnly()
    {
        doRemoteDownload = false;
        doCacheDownload = false;
        doCacheHeaderInfo = false;
    }
};

/// Always fetches remotely and writes nothing.
class DownloadRequest_RemoteOnly : public DownloadRequest
{
public:
    DownloadRequest_RemoteOnly()
    {
        doLocalDownload = false;
        doLocalHeaderInfo = false;
        doCacheDownload = false;
        doCacheHeaderInfo = false;
    }
};

/// Always fetches remotely and writes the cache, without reading it back.
class DownloadRequest_RemoteWCaching : public DownloadRequest
{
public:
    DownloadRequest_RemoteWCaching()
    {
        doLocalDownload = false;
        doLocalHeaderInfo = false;
    }
};
