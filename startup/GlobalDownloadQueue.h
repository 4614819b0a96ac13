#pragma once
// The application-wide download queue: a framework singleton that owns one WebRequestQueue, created
// when the singleton initialises, and advances it once per frame. Every operation does nothing (or
// answers -1, or true for the completion test) before the queue exists.

#include "net/downloads/WebRequestQueue.h"
#include "startup/KorvaMonoSingleton.h"

#include <memory>

class GlobalDownloadQueue : public KorvaMonoSingleton<GlobalDownloadQueue>
{
    ORVEL_REFLECT(GlobalDownloadQueue)

public:
    static constexpr const char* LOG_TAG = "[GlobalDownloadQueue] ";
    using GroupId = KorvaEngine::WebRequestQueue::GroupId;

    int Download(std::shared_ptr<IWebRequest> request, const GroupId& groupId = {});
    int DownloadNext(std::shared_ptr<IWebRequest> request, const GroupId& groupId = {});
    int DownloadNow(std::shared_ptr<IWebRequest> request, const GroupId& groupId = {});
    void CancelDownload(int downloadId);
    void CancelDownloads(const GroupId& groupId = {});
    bool IsAllDownloadsEnded(const GroupId& groupId = {}) const;
    void PauseDownloads(bool wantPaused, const KorvaEngine::RequestSource& requester);

    /// The queue; null before the singleton initialises.
    KorvaEngine::WebRequestQueue* _pDownloadQueue() { return _downloadQueue.get(); }
    int _pMaxConcurrentDownloads() const { return _maxConcurrentDownloads; }

    Orvel::Event<int>& _pOnDownloadStarted() { return _onDownloadStarted; }
    Orvel::Event<int>& _pOnDownloadEnded() { return _onDownloadEnded; }
    Orvel::Event<>& _pOnAllDownloadsEnded() { return _onAllDownloadsEnded; }

    // Hooks, called by the engine only.
    void OnFrameStep() override;

protected:
    void OnInitialise() override;
    /// Takes over the newcomer's limit (a queue that exists keeps its own) and destroys the newcomer.
    bool OnResolveSingletonConflict(GlobalDownloadQueue* other) override;

private:
    // Scene editor.
    int _maxConcurrentDownloads = 1;

    std::unique_ptr<KorvaEngine::WebRequestQueue> _downloadQueue;
    Orvel::Event<int> _onDownloadStarted;
    Orvel::Event<int> _onDownloadEnded;
    Orvel::Event<> _onAllDownloadsEnded;
};
