#pragma once
// Runs web requests in order, never more than a set number at a time, with positions (last, next,
// now), groups that can be cancelled or tested for completion together, and pausing by any number of
// requesters. The queue keeps each request alive until it has ended. A running request that has not
// ended after `_requestTimeoutSecs` is cancelled, so one lost request cannot block the queue. Main thread
// only; the events may be subscribed from any thread.

#include "core/events/BooleanStateRequests.h"
#include "engine/core/Event.h"
#include "net/downloads/IWebRequest.h"
#include "net/io/DeviceClock.h"

#include <memory>
#include <string>
#include <vector>

namespace KorvaEngine
{

class WebRequestQueue
{
public:
    static constexpr const char* LOG_TAG = "[WebRequestQueue] ";
    static constexpr float DEFAULT_REQUEST_TIMEOUT_SECS = 600.0f;

    enum class EPosition
    {
        LAST,
        NEXT,
        NOW,
    };

    /// A group of requests; the empty text is no group.
    using GroupId = std::string;

    explicit WebRequestQueue(std::string name);
    ~WebRequestQueue();
    WebRequestQueue(const WebRequestQueue&) = delete;
    WebRequestQueue& operator=(const WebRequestQueue&) = delete;

    /* CONFIGURATION */

    /// Most requests running at once; negative: no limit; 0 is taken as 1 (with a warning). Takes effect
    /// at the next Update.
    void SetMaxConcurrentDownloads(int maxConcurrent);
    int _pMaxConcurrent() const { return _maxConcurrent; }
    /// Longest run of one request before it is cancelled; 0 or less: none.
    void SetRequestTimeout(float seconds) { _requestTimeoutSecs = seconds; }

    /* QUEUEING (each returns the request's id, -1 when it was not queued) */

    /// At the end of the waiting requests.
    int SendRequest(std::shared_ptr<IWebRequest> request, const GroupId& groupId = {});
    /// Before every waiting request.
    int SendRequestNext(std::shared_ptr<IWebRequest> request, const GroupId& groupId = {});
    /// Before every waiting request, and started at once, even when paused or at the limit.
    int SendRequestNow(std::shared_ptr<IWebRequest> request, const GroupId& groupId = {});

    /* CANCELLING */

    /// A waiting request is skipped; a running one is stopped (its transfer aborted) and its ended event
    /// raised at once.
    void CancelRequest(int downloadId);
    /// With a group: cancels each of its requests. Without: drops every waiting and running request
    /// (stopping the running ones) without raising any event.
    void CancelRequests(const GroupId& groupId = {});

    /* STATE */

    /// With a group: every request of the group has ended. Without: nothing is waiting or running.
    bool IsAllResponsesReceived(const GroupId& groupId = {}) const;
    /// Starts waiting requests in order while the limit allows, unless paused; cancels requests that
    /// have run too long.
    void Update();
    /// Files (true) or withdraws (false) the requester's pause request; paused while any is filed.
    void PauseRequests(bool wantPaused, const RequestSource& requester);
    bool _pIsPaused() const { return _isPaused; }
    const std::string& _pName() const { return _name; }
    std::size_t _pWaitingCount() const;
    std::size_t _pRunningCount() const;

    /* EVENTS */

    Orvel::Event<int>& _pOnRequestSent() { return _onRequestSent; }
    Orvel::Event<int>& _pOnResponseReceived() { return _onResponseReceived; }
    Orvel::Event<>& _pOnAllResponsesReceived() { return _onAllResponsesReceived; }

private:
    enum class EState
    {
        WAITING,
        RUNNING,
    };

    struct Entry
    {
        int id = -1;
        std::shared_ptr<IWebRequest> request;
        GroupId group;
        EState state = EState::WAITING;
        Orvel::EventId resultHandler = 0;
        DeviceClock::MonotonicTime startedAt{};
    };

    int Add(std::shared_ptr<IWebRequest> request, const GroupId& groupId, EPosition position);
    bool CanStartNextRequest() const;
    void Start(int id);
    /// Removes the entry (stopping it when it runs and `abort`); raises the ended event when `raise`.
    void End(int id, bool abort, bool raise);
    Entry* Find(int id);
    void RaiseAllEndedWhenEmpty();

    std::string _name;
    int _maxConcurrent = 1;
    float _requestTimeoutSecs = DEFAULT_REQUEST_TIMEOUT_SECS;
    bool _isPaused = false;
    BooleanStateRequests _isPausedRequests;
    std::vector<Entry> _entries;
    /// Requests that ended since the last update, kept alive until then.
    std::vector<std::shared_ptr<IWebRequest>> _endedRequests;
    /// Set while the all-ended event may still be due.
    bool _hadRequests = false;

    Orvel::Event<int> _onRequestSent;
    Orvel::Event<int> _onResponseReceived;
    Orvel::Event<> _onAllResponsesReceived;

    static inline int _sNextId = 0;
};

} // namespace KorvaEngine
