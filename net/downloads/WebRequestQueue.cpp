#include "net/downloads/WebRequestQueue.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace KorvaEngine
{

WebRequestQueue::WebRequestQueue(std::string name)
    : _name(std::move(name)),
      _isPausedRequests([this](bool paused) { _isPaused = paused; }, [this] { return _isPaused; }, false)
{
}

WebRequestQueue::~WebRequestQueue()
{
    // The requests may outlive the queue; they must not call into it afterwards.
    for (Entry& entry : _entries)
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
    return Add(std::move(request), groupId, EPosition::LAST);
}

int WebRequestQueue::SendRequestNext(std::shared_ptr<IWebRequest> request, const GroupId& groupId)
{
    return Add(std::move(request), groupId, EPosition::NEXT);
}

int WebRequestQueue::SendRequestNow(std::shared_ptr<IWebRequest> request, const GroupId& groupId)
{
    return Add(std::move(request), groupId, EPosition::NOW);
}

int WebRequestQueue::Add(std::shared_ptr<IWebRequest> request, const GroupId& groupId, EPosition position)
{
    if (!request)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + _name + ": no request given");
        return -1;
    }
    Entry entry;
    entry.id = _sNextId++;
    entry.request = request;
    entry.group = groupId;
    // Known before the request can start, so an end inside Send is counted.
    const int id = entry.id;
    entry.resultHandler = request->_pOnResult().Add([this, id] { End(id, false, true); });
    auto at = _entries.end();
    if (position != EPosition::LAST)
        at = std::find_if(_entries.begin(), _entries.end(),
                          [](const Entry& e) { return e.state == EState::WAITING; });
    _entries.insert(at, std::move(entry));
    _hadRequests = true;
    if (position == EPosition::NOW)
        Start(id);
    return id;
}

bool WebRequestQueue::CanStartNextRequest() const
{
    return _maxConcurrent < 0 || static_cast<int>(_pRunningCount()) < _maxConcurrent;
}

void WebRequestQueue::Start(int id)
{
    Entry* entry = Find(id);
    if (!entry || entry->state != EState::WAITING)
        return;
    entry->state = EState::RUNNING;
    entry->startedAt = DeviceClock::MonotonicNow();
    std::shared_ptr<IWebRequest> request = entry->request; // the entry may be gone once Send returns
    _onRequestSent.Raise(id);
    request->Send();
}

void WebRequestQueue::End(int id, bool abort, bool raise)
{
    Entry* entry = Find(id);
    if (!entry)
        return;
    std::shared_ptr<IWebRequest> request = entry->request;
    const bool running = entry->state == EState::RUNNING;
    request->_pOnResult().Remove(entry->resultHandler);
    _entries.erase(_entries.begin() + (entry - _entries.data()));
    // This may run inside the request's own result event: it is let go at the next update, not now.
    _endedRequests.push_back(request);
    if (abort && running)
        request->Cancel();
    if (raise)
        _onResponseReceived.Raise(id);
    RaiseAllEndedWhenEmpty();
}

void WebRequestQueue::RaiseAllEndedWhenEmpty()
{
    if (!_entries.empty() || !_hadRequests)
        return;
    _hadRequests = false;
    _onAllResponsesReceived.Raise();
}

void WebRequestQueue::CancelRequest(int downloadId)
{
    End(downloadId, true, true);
}

void WebRequestQueue::CancelRequests(const GroupId& groupId)
{
    if (groupId.empty())
    {
        std::vector<Entry> dropped;
        dropped.swap(_entries);
        _hadRequests = false;
        for (Entry& entry : dropped)
        {
            entry.request->_pOnResult().Remove(entry.resultHandler);
            if (entry.state == EState::RUNNING)
                entry.request->Cancel();
            _endedRequests.push_back(entry.request);
        }
        return;
    }
    std::vector<int> ids;
    for (const Entry& entry : _entries)
        if (entry.group == groupId)
            ids.push_back(entry.id);
    for (int id : ids)
        End(id, true, true);
}

bool WebRequestQueue::IsAllResponsesReceived(const GroupId& groupId) const
{
    if (groupId.empty())
        return _entries.empty();
    return std::none_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.group == groupId; });
}

void WebRequestQueue::Update()
{
    _endedRequests.clear();
    if (_requestTimeoutSecs > 0.0f)
    {
        const auto now = DeviceClock::MonotonicNow();
        const auto limit = std::chrono::duration<float>(_requestTimeoutSecs);
        std::vector<int> late;
        for (const Entry& entry : _entries)
            if (entry.state == EState::RUNNING && now - entry.startedAt > limit)
                late.push_back(entry.id);
        for (int id : late)
        {
            if (const Entry* entry = Find(id))
                Orvel::LogWarning(std::string(LOG_TAG) + _name + ": " + entry->request->ToString() +
                                  " has not ended after " +
                                  std::to_string(static_cast<int>(_requestTimeoutSecs)) +
                                  " seconds: cancelled");
            End(id, true, true);
        }
    }
    if (_isPaused)
        return;
    while (CanStartNextRequest())
    {
        auto next = std::find_if(_entries.begin(), _entries.end(),
                                 [](const Entry& e) { return e.state == EState::WAITING; });
        if (next == _entries.end())
            return;
        Start(next->id);
    }
}

void WebRequestQueue::PauseRequests(bool wantPaused, const RequestSource& requester)
{
    _isPausedRequests.RequestState(wantPaused, requester, BooleanStateRequests::DEFAULT_PRIORITY, true);
}

std::size_t WebRequestQueue::_pWaitingCount() const
{
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(),
                                                  [](const Entry& e) { return e.state == EState::WAITING; }));
}

std::size_t WebRequestQueue::_pRunningCount() const
{
    return _entries.size() - _pWaitingCount();
}

WebRequestQueue::Entry* WebRequestQueue::Find(int id)
{
    for (Entry& entry : _entries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

} // namespace KorvaEngine
