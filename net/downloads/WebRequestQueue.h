#pragma once
// Runs web requests in order, never more than a set number at a time, with positions (last, next,
// now), groups that can be cancelled or tested for completion together, and pausing by any number of
// requesters. Each request is one asynchronous action of an action queue, which ends when the request
// reports its result. The queue keeps each request alive until it has ended. A running request that has
// not ended after `_requestTimeoutSecs` is cancelled, so one lost request cannot block the queue. Main
// thread only; the events may be subscribed from any thread.

#include "core/action_queue/ActionQueue.h"
#include "core/events/BooleanStateRequests.h"
#include "engine/core/Event.h"
#include "net/downloads/IWebRequest.h"
#include "net/io/DeviceClock.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace KorvaEngine
{

class WebRequestQueue
{
public:
    static constexpr const char* LOG_TAG = "[WebRequestQueue] ";
    static constexpr float DEFAULT_REQUEST_TIMEOUT_SECS = 600.0f;

    /// A group of requests (any key); none is no group.
    using GroupId = std::optional<ActionGroupKey>;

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
    struct Entry
    {
        std::shared_ptr<IWebRequest> request;
        GroupId group;
        Orvel::EventId resultHandler = 0;
        bool running = false;
        DeviceClock::MonotonicTime startedAt{};
    };

    int Add(std::shared_ptr<IWebRequest> request, const GroupId& groupId, ActionQueue::EActionStart start);
    bool CanStartNextRequest() const;
    void OnStarted(int id);
    /// Forgets the entry: its result handler is removed and the request kept until the next update.
    void Forget(int id);

    std::string _name;
    int _maxConcurrent = 1;
    float _requestTimeoutSecs = DEFAULT_REQUEST_TIMEOUT_SECS;
    bool _isPaused = false;
    ActionQueue _actionQueue;
    BooleanStateRequests _isPausedRequests;
    std::map<int, Entry> _entries;
    /// Requests that ended since the last update, kept alive until then: a request may end inside its own
    /// result event.
    std::vector<std::shared_ptr<IWebRequest>> _endedRequests;

    Orvel::Event<int> _onRequestSent;
    Orvel::Event<int> _onResponseReceived;
    Orvel::Event<> _onAllResponsesReceived;
};

} // namespace KorvaEngine
