#pragma once
// A developer command: fetches one URL into the download cache (or serves it from there when the cached
// copy is fresh) by running a download request over the engine's frames, and says where the data came
// from. kingfall's `--download URL` uses it to show the cache at work.

#include "engine/runtime/Engine.h"
#include "net/downloads/DownloadEnums.h"

#include <string>

class DownloadToCache
{
public:
    struct Result
    {
        bool succeeded = false;
        DownloadLocation location = DownloadLocation::REMOTE;
        std::size_t bytes = 0;
        /// The cached copy's path.
        std::string cachePath;
        /// Why it failed.
        std::string error;
    };

    /// Runs the request, stepping the engine with the real time that passes, for at most limitSecs.
    static Result Run(Orvel::Engine& engine, const std::string& url, float limitSecs = 60.0f);
    /// One line for the terminal: "download: <url> from <source> (<n> bytes) -> <path>" or the failure.
    static std::string Describe(const std::string& url, const Result& result);
};
