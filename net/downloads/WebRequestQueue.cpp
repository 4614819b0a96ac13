/*
 * Ties web requests to an action queue: a queued request becomes one action, and the action's id
 * is also its key in `_entries`. When the action starts, the entry is marked as running; when the
 * request raises its result, the action is completed, which moves the request from `_entries` to
 * `_endedRequests`. Regular calls to Update drive the rest: it releases ended requests, cancels
 * overdue ones and then lets waiting ones start.
 */
#include "net/downloads/WebRequestQueue.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace KorvaEngine
{

// The action queue is given the member `_name`, not the moved-from parameter; this works because
// `_name` is declared before `_actionQueue`.
WebRequestQueue::WebRequestQueue(std::string name)
    : _name(std::move(name)), _actionQueue(_name),
      _isPausedRequests([this](bool paused) { _isPaused = paused; }, [this] { return _isPaused; }, false)
{
    _actionQueue._pOnActionStarted().Add([this](int id) { OnStarted(id); });
    _actionQueue._pOnActionEnded().Add(
        [this](int id)
        {
            // Forgotten before the event is raised, so a subscriber that cancels this same id
            // finds no entry and changes nothing.
            Forget(id);
            _onResponseReceived.Raise(id);
        });
    _actionQueue._pOnAllActionsEnded().Add([this] { _onAllResponsesReceived.Raise(); });
}

WebRequestQueue::~WebRequestQueue()
{
    // The requests may outlive the queue; they must not call into it afterwards.
    for (auto& [id, entry] : _entries)
        entry.request->_pOnResult().Remove(entry.resultHandler);
}

void WebRequestQueue::SetMaxConcurrentDownloads(int maxConcurrent)
{
    if (maxConcurrent == 0)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + _name +
                          ": a limit of 0 concurrent requests would start nothing; using 1");
        maxConcurrent = 1;
    }
    _maxConcurrent = maxConcurrent;
}

int WebRequestQueue::SendRequest(std::shared_ptr<IWebRequest> request, const GroupId& groupId)
{
    return Add(std::move(request), groupId, ActionQueue::EActionStart::LAST);
}

int WebRequestQueue::SendRequestNext(std::shared_ptr<IWebRequest> request, const GroupId& groupId)
{
    return Add(std::move(request), groupId, ActionQueue::EActionStart::NEXT);
}

int WebRequestQueue::SendRequestNow(std::shared_ptr<IWebRequest> request, const GroupId& groupId)
{
    return Add(std::move(request), groupId, ActionQueue::EActionStart::NOW);
}

int WebRequestQueue::Add(std::shared_ptr<IWebRequest> request, const GroupId& groupId,
                         ActionQueue::EActionStart start)
{
    if (!request)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + _name + ": no request given");
        return -1;
    }
    // The action holds only this bare pointer. The entry made in `onAdded` shares ownership and
    // keeps the request alive until it is sent and has ended.
    IWebRequest* raw = request.get();
    // The result handler is in place as soon as the id is known, before the request can start, so an end
    // inside Send is counted.
    const auto onAdded = [this, &request, &groupId](int id)
    {
        Entry& entry = _entries[id];
        entry.request = request;
        entry.group = groupId;
        entry.resultHandler = request->_pOnResult().Add([this, id] { _actionQueue.OnActionComplete(id); });
    };
    return _actionQueue.AddAction([raw] { raw->Send(); }, onAdded, true, raw->ToString(), groupId, start);
}

bool WebRequestQueue::CanStartNextRequest() const
{
    // With a limit of 2, one active request lets another start and two do not; a negative limit
    // skips the count.
    return _maxConcurrent < 0 || _actionQueue._pActiveCount() < _maxConcurrent;
}

void WebRequestQueue::OnStarted(int id)
{
    auto it = _entries.find(id);
    if (it != _entries.end())
    {
        it->second.running = true;
        // The timeout is measured from here, so time spent waiting in the queue does not count
        // towards it.
        it->second.startedAt = DeviceClock::MonotonicNow();
    }
    _onRequestSent.Raise(id);
}

void WebRequestQueue::Forget(int id)
{
    auto it = _entries.find(id);
    if (it == _entries.end())
        return;
    it->second.request->_pOnResult().Remove(it->second.resultHandler);
    _endedRequests.push_back(std::move(it->second.request));
    _entries.erase(it);
}

void WebRequestQueue::CancelRequest(int downloadId)
{
    auto it = _entries.find(downloadId);
    if (it == _entries.end())
        return;
    // Stopped first, so the transfer ends with the request's cancel and not with a late result.
    std::shared_ptr<IWebRequest> request = it->second.request;
    // With the handler gone, a result raised inside Cancel cannot complete the action;
    // CancelAction below ends it instead. The local shared pointer keeps the request alive if its
    // entry is removed meanwhile.
    request->_pOnResult().Remove(it->second.resultHandler);
    if (it->second.running)
        request->Cancel();
    _actionQueue.CancelAction(downloadId);
}

void WebRequestQueue::CancelRequests(const GroupId& groupId)
{
    if (groupId)
    {
        // The ids are collected first because cancelling can lead to Forget, which erases from the
        // map and would invalidate the iterator of a loop over it.
        std::vector<int> ids;
        for (const auto& [id, entry] : _entries)
            if (entry.group == groupId)
                ids.push_back(id);
        for (int id : ids)
            CancelRequest(id);
        return;
    }
    // The map is emptied before anything is cancelled, so a call back into the queue finds none of
    // these entries and cannot disturb the loop.
    std::map<int, Entry> dropped;
    dropped.swap(_entries);
    for (auto& [id, entry] : dropped)
    {
        entry.request->_pOnResult().Remove(entry.resultHandler);
        if (entry.running)
            entry.request->Cancel();
        _endedRequests.push_back(std::move(entry.request));
    }
    _actionQueue.Reset();
}

bool WebRequestQueue::IsAllResponsesReceived(const GroupId& groupId) const
{
    return _actionQueue.IsAllActionsEnded(groupId);
}

void WebRequestQueue::Update()
{
    // This may destroy the requests, so Update must not be called from inside a request's result
    // event.
    _endedRequests.clear();
    if (_requestTimeoutSecs > 0.0f)
    {
        const auto now = DeviceClock::MonotonicNow();
        const auto limit = std::chrono::duration<float>(_requestTimeoutSecs);
        std::vector<int> late;
        for (const auto& [id, entry] : _entries)
            if (entry.running && now - entry.startedAt > limit)
                late.push_back(id);
        for (int id : late)
        {
            // Looked up again, since cancelling an earlier late request may run subscribers that
            // remove this one.
            auto it = _entries.find(id);
            if (it == _entries.end())
                continue;
            Orvel::LogWarning(std::string(LOG_TAG) + _name + ": " + it->second.request->ToString() +
                              " has not ended after " +
                              std::to_string(static_cast<int>(_requestTimeoutSecs)) + " seconds: cancelled");
            CancelRequest(id);
        }
    }
    // A pause holds back new starts only; the release of ended requests and the timeout check
    // above go on.
    if (_isPaused)
        return;
    _actionQueue.DoActions([this] { return CanStartNextRequest(); });
}

void WebRequestQueue::PauseRequests(bool wantPaused, const RequestSource& requester)
{
    _isPausedRequests.RequestState(wantPaused, requester, BooleanStateRequests::DEFAULT_PRIORITY, true);
}

// Counts entries not yet marked as running, whereas the running count is taken from the action
// queue.
std::size_t WebRequestQueue::_pWaitingCount() const
{
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(),
                                                  [](const auto& item) { return !item.second.running; }));
}

std::size_t WebRequestQueue::_pRunningCount() const
{
    return static_cast<std::size_t>(_actionQueue._pActiveCount());
}

} // namespace KorvaEngine
