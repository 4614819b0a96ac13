#pragma once
// The one thread that carries out every HttpRequest: HTTP transfers on the transfer library's multi
// interface, and local-file reads. Started on first use, stopped (running transfers aborted) at exit or
// by Stop. Used through Http; other code does not need it.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Orvel
{

class HttpRequest;

class HttpWorker
{
public:
    static HttpWorker& Instance();

    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;
    ~HttpWorker();

    /// Queues a request; it is picked up at the worker's next turn.
    void Submit(std::shared_ptr<HttpRequest> request);
    /// Interrupts the worker's wait so it sees new requests and aborts at once.
    void Wake();
    /// Aborts every request and ends the thread; a later Submit starts it again.
    void Stop();
    /// Requests submitted and not yet done.
    std::size_t PendingCount() const;

private:
    friend class HttpWorkerCallbacks;
    struct Transfer;

    HttpWorker() = default;
    void EnsureRunning();
    void Run();

    mutable std::mutex _mutex;
    std::thread _thread;
    std::vector<std::shared_ptr<HttpRequest>> _incoming;
    std::size_t _pending = 0;
    bool _stopRequested = false;
    void* _multi = nullptr; // the transfer library's multi handle, owned by the running thread
};

} // namespace Orvel
