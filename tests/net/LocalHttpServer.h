#pragma once
// An HTTP server on 127.0.0.1 at a port of the system's choosing, for tests of the framework's web
// clients. Tests add routes before the first request; every request is counted by path. Handlers that
// must stay silent wait on Hold(), which the destructor releases, so a test never hangs on them.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace KfTest
{
class LocalHttpServer
{
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LocalHttpServer()
    {
        _server.set_pre_routing_handler(
            [this](const httplib::Request& req, httplib::Response&)
            {
                std::lock_guard lock(_mutex);
                ++_hits[req.path];
                return httplib::Server::HandlerResponse::Unhandled;
            });
        _server.set_keep_alive_max_count(1); // close each connection, so stopping never waits on one
        _port = _server.bind_to_any_port("127.0.0.1");
    }
    ~LocalHttpServer()
    {
        {
            std::lock_guard lock(_mutex);
            _released = true;
        }
        _release.notify_all();
        _server.stop();
        if (_thread.joinable())
            _thread.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Get(const std::string& path, Handler handler) { _server.Get(path, std::move(handler)); }
    void Post(const std::string& path, Handler handler) { _server.Post(path, std::move(handler)); }
    /// Starts serving (after the routes are added).
    void Start()
    {
        _thread = std::thread([this] { _server.listen_after_bind(); });
        for (int i = 0; i < 2000 && !_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    int Hits(const std::string& path) const
    {
        std::lock_guard lock(_mutex);
        auto it = _hits.find(path);
        return it == _hits.end() ? 0 : it->second;
    }
    /// Waits until the server is destroyed, or for at most `limit`; for handlers that never answer.
    void Hold(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        std::unique_lock lock(_mutex);
        _release.wait_for(lock, limit, [this] { return _released; });
    }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::condition_variable _release;
    bool _released = false;
    std::map<std::string, int> _hits;
};
} // namespace KfTest
