/*
 * Turns an asynchronous download into a blocking call. It starts a request, steps the engine
 * itself until the result event is raised or the time limit passes, then copies the request's
 * final state into a plain result. A second function turns that result into one printable line,
 * with the URL redacted.
 */
#include "net/downloads/DownloadToCache.h"

#include "net/downloads/DownloadCachePaths.h"
#include "net/downloads/DownloadRequest.h"

#include <chrono>
#include <thread>

DownloadToCache::Result DownloadToCache::Run(Orvel::Engine& engine, const std::string& url, float limitSecs)
{
    using Clock = std::chrono::steady_clock;
    Result result;
    DownloadRequest request;
    request.requestName = "download command";
    request.requestUrl(url);
    bool ended = false;
    // Added before the download starts, so a result raised inside `download()` is seen too; the
    // loop below is then skipped.
    request._pOnResult().Add([&ended] { ended = true; });
    request.download();
    const auto deadline = Clock::now() + std::chrono::duration<float>(limitSecs);
    auto last = Clock::now();
    while (!ended && Clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto now = Clock::now();
        // The step gets the measured time, not the nominal 10 ms: a sleep that takes 16 ms gives a
        // step of about 0.016 seconds.
        engine.Step(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    // Tests the flag and not the clock, so a result raised during the last step counts even if the
    // deadline passed meanwhile.
    if (!ended)
    {
        request.Cancel();
        result.error = "no answer within " + std::to_string(static_cast<int>(limitSecs)) + " seconds";
        return result;
    }
    result.location = request._pDownloadLocation();
    result.cachePath = request._pLocalFilePath();
    result.succeeded = request._pCurrentStatus() == DownloadStatus::SUCCEEDED;
    if (const auto* bytes = request._pResponseBytes())
        result.bytes = bytes->size();
    if (!result.succeeded)
        result.error = std::string(DownloadEnumName(request._pCurrentStatus())) + ": " +
                       request._pErrorString().value_or("unknown error");
    return result;
}

std::string DownloadToCache::Describe(const std::string& url, const Result& result)
{
    const std::string shown = DownloadCachePaths::Redact(url);
    if (!result.succeeded)
        return "download: " + shown + " failed (" + result.error + ")";
    const char* source = result.location == DownloadLocation::REMOTE             ? "the network"
                         : result.location == DownloadLocation::LOCAL_PERSISTANT ? "the cache"
                                                                                 : "the shipped assets";
    return "download: " + shown + " from " + source + " (" + std::to_string(result.bytes) + " bytes) -> " +
           result.cachePath;
}
