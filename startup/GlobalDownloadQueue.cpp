/*
 * Wraps one WebRequestQueue and passes its three notifications on as the singleton's own events.
 * OnInitialise builds the queue, OnFrameStep drives it, and the download, cancel and pause calls
 * are forwarded to it with a fallback for when it is still null.
 */
#include "startup/GlobalDownloadQueue.h"

ORVEL_REGISTER_TYPE(GlobalDownloadQueue, Orvel::Behaviour)
{
    ReflectSingletonFields(type);
    type.Field("_maxConcurrentDownloads", &GlobalDownloadQueue::_maxConcurrentDownloads);
}

void GlobalDownloadQueue::OnInitialise()
{
    _downloadQueue = std::make_unique<KorvaEngine::WebRequestQueue>("GlobalDownloadQueue");
    // The handlers are attached before a request can go through this object, so no download id
    // starts or ends unannounced.
    _downloadQueue->_pOnRequestSent().Add([this](int id) { _onDownloadStarted.Raise(id); });
    _downloadQueue->_pOnResponseReceived().Add([this](int id) { _onDownloadEnded.Raise(id); });
    _downloadQueue->_pOnAllResponsesReceived().Add([this] { _onAllDownloadsEnded.Raise(); });
    _downloadQueue->SetMaxConcurrentDownloads(_maxConcurrentDownloads);
}

bool GlobalDownloadQueue::OnResolveSingletonConflict(GlobalDownloadQueue* other)
{
    // Copied while the newcomer still exists. The value reaches a queue only through OnInitialise,
    // so it counts if that has yet to run.
    _maxConcurrentDownloads = other->_maxConcurrentDownloads;
    scene().Destroy(&other->gameObject());
    return true;
}

void GlobalDownloadQueue::OnFrameStep()
{
    if (_downloadQueue)
        _downloadQueue->Update();
}

int GlobalDownloadQueue::Download(std::shared_ptr<IWebRequest> request, const GroupId& groupId)
{
    // Without a queue the request is not moved on; it is released on return unless the caller kept
    // a share.
    return _downloadQueue ? _downloadQueue->SendRequest(std::move(request), groupId) : -1;
}

int GlobalDownloadQueue::DownloadNext(std::shared_ptr<IWebRequest> request, const GroupId& groupId)
{
    return _downloadQueue ? _downloadQueue->SendRequestNext(std::move(request), groupId) : -1;
}

int GlobalDownloadQueue::DownloadNow(std::shared_ptr<IWebRequest> request, const GroupId& groupId)
{
    return _downloadQueue ? _downloadQueue->SendRequestNow(std::move(request), groupId) : -1;
}

void GlobalDownloadQueue::CancelDownload(int downloadId)
{
    if (_downloadQueue)
        _downloadQueue->CancelRequest(downloadId);
}

void GlobalDownloadQueue::CancelDownloads(const GroupId& groupId)
{
    if (_downloadQueue)
        _downloadQueue->CancelRequests(groupId);
}

bool GlobalDownloadQueue::IsAllDownloadsEnded(const GroupId& groupId) const
{
    // No queue counts as ended, so a caller polling this early does not wait.
    return !_downloadQueue || _downloadQueue->IsAllResponsesReceived(groupId);
}

void GlobalDownloadQueue::PauseDownloads(bool wantPaused, const KorvaEngine::RequestSource& requester)
{
    if (_downloadQueue)
        _downloadQueue->PauseRequests(wantPaused, requester);
}
