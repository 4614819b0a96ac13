/*
 * Tests HTTP and local file requests from start to finish through the polled request object. A
 * small server on the loopback address runs in its own thread with fixed routes that echo,
 * redirect, fail, send a large body or stay silent; each HttpTest gets a fresh one. Tests start a
 * request, poll it with WaitDone under a time limit, and then check result, code, headers and
 * body. Further tests cover a refused connection, requests rejected before they start, and file
 * and package addresses, which go through the same calls without a server.
 */
#include "engine/platform/Http.h"

#include "engine/platform/Files.h"
#include "engine/platform/LocalUrl.h"
#include "engine/platform/Paths.h"
#include "engine/platform/ProductIdentity.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
using Orvel::Http;
using Orvel::HttpRequest;
using namespace std::chrono_literals;

// A server on 127.0.0.1 at a port of the system's choosing, serving a few fixed routes.
class LocalServer
{
public:
    // Routes are registered before the listening thread starts, so the handlers are never changed
    // while requests are served.
    LocalServer()
    {
        _server.Get("/hello",
                    [](const httplib::Request&, httplib::Response& res)
                    {
                        res.set_header("X-Test", "yes");
                        res.set_header("Cache-Control", "public, max-age=3600");
                        res.set_content("hello there", "text/plain");
                    });
        // The echo routes send a request header back as the body, which lets the client side see
        // what really went out.
        _server.Get("/echo-header", [](const httplib::Request& req, httplib::Response& res)
                    { res.set_content(req.get_header_value("X-Client"), "text/plain"); });
        _server.Get("/echo-agent", [](const httplib::Request& req, httplib::Response& res)
                    { res.set_content(req.get_header_value("User-Agent"), "text/plain"); });
        _server.Post("/form",
                     [](const httplib::Request& req, httplib::Response& res)
                     {
                         // Answers with the content type and the decoded fields, for example
                         // "type|a=1;".
                         std::string body = req.get_header_value("Content-Type") + "|";
                         for (const auto& [key, value] : req.params)
                             body += key + "=" + value + ";";
                         res.set_content(body, "text/plain");
                     });
        _server.Get("/missing",
                    [](const httplib::Request&, httplib::Response& res)
                    {
                        res.status = 404;
                        res.set_content("nope", "text/plain");
                    });
        _server.Get("/redirect",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        // 2 MiB, so the body arrives in many pieces and progress can be watched.
        _server.Get("/big", [](const httplib::Request&, httplib::Response& res)
                    { res.set_content(std::string(2 * 1024 * 1024, 'b'), "application/octet-stream"); });
        _server.Get("/stall",
                    [this](const httplib::Request&, httplib::Response& res)
                    {
                        // Says nothing until released (or for at most 5 s), so the client sees a silent
                        // server.
                        std::unique_lock lock(_mutex);
                        // Waiting gives up the mutex, so the destructor can set the flag. The 5 s
                        // exceed the time limits of the tests using this route, so those cannot
                        // pass merely because the server answered.
                        _release.wait_for(lock, 5s, [this] { return _released; });
                        res.set_content("late", "text/plain");
                    });
        _server.set_keep_alive_max_count(1); // close each connection, so stopping never waits on one
        // Bound before the thread starts, so the port is known by the time Url is called.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // Waits up to about 2 s for the server to run, so a test's first request finds it
        // listening.
        for (int i = 0; i < 2000 && !_server.is_running(); ++i)
            std::this_thread::sleep_for(1ms);
    }
    // The order matters: stalled handlers are released first, then the server stops, then its
    // thread is joined. Without the release, shutting down could wait out the rest of a handler's
    // 5 s.
    ~LocalServer()
    {
        {
            // The flag changes under the mutex; otherwise a handler could test it, miss the
            // notification and sleep until its time ran out.
            std::lock_guard lock(_mutex);
            _released = true;
        }
        _release.notify_all();
        _server.stop();
        _thread.join();
    }

    // The path must begin with a slash, as nothing is put between it and the port.
    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    httplib::Server _server;
    // Joined in the destructor's body, while the server, mutex and condition it uses still exist.
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _release;
    // Guarded by _mutex.
    bool _released = false;
};

// Polls like a frame loop would, for at most `limit`; true when the request finished in time.
bool WaitDone(const HttpRequest& request, std::chrono::milliseconds limit = 10s)
{
    // The steady clock is not moved by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!request.IsDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    // Asks once more, so a request that finished during the last sleep still counts.
    return request.IsDone();
}

class HttpTest : public ::testing::Test
{
protected:
    LocalServer _server;
};

TEST_F(HttpTest, GetsTextCodeAndUpperCaseHeaders)
{
    auto request = Http::Get(_server.Url("/hello"));
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "hello there");
    EXPECT_EQ(request->Progress(), 1.0f);
    // Sent as "X-Test" and asked for in lower case: lookup ignores case.
    EXPECT_EQ(request->ResponseHeader("x-test"), "yes");
    bool foundCacheControl = false;
    // Iterating, by contrast, shows the stored names, which are upper case.
    for (const auto& [name, value] : request->ResponseHeaders())
        foundCacheControl |= name == "CACHE-CONTROL" && value == "public, max-age=3600";
    EXPECT_TRUE(foundCacheControl);
}

TEST_F(HttpTest, SendsRequestHeaders)
{
    auto request = Http::Get(_server.Url("/echo-header"), {{"X-Client", "kingfall test"}});
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Text(), "kingfall test");
}

TEST_F(HttpTest, SendsTheUserAgentTheProductConfigured)
{
    Orvel::ProductIdentity identity;
    identity.userAgent = "arcade/2.5";
    Orvel::ProductIdentity::Configure(identity);
    auto request = Http::Get(_server.Url("/echo-agent"));
    ASSERT_TRUE(WaitDone(*request));
    // The identity is shared by the whole process, so the default goes back for later tests.
    Orvel::ProductIdentity::Configure({});
    EXPECT_EQ(request->Text(), "arcade/2.5");
}

TEST_F(HttpTest, PostsFormFieldsEncoded)
{
    // Sent raw, "x&y=z %" would split into a field x and a field y, so this value shows whether
    // encoding took place.
    auto request = Http::PostForm(_server.Url("/form"), {{"a", "1"}, {"odd key", "x&y=z %"}, {"empty", ""}});
    ASSERT_TRUE(WaitDone(*request));
    ASSERT_TRUE(request->Succeeded()) << request->Error();
    // The server keeps parameters sorted by key, which is why "empty" comes before "odd key"
    // although it was sent last.
    EXPECT_EQ(request->Text(), "application/x-www-form-urlencoded|a=1;empty=;odd key=x&y=z %;");
}

TEST_F(HttpTest, AnErrorStatusIsAFailureThatKeepsItsBody)
{
    auto request = Http::Get(_server.Url("/missing"));
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_FALSE(request->Succeeded());
    // The status code is named in the error text, while the body stays readable.
    EXPECT_NE(request->Error().find("404"), std::string::npos) << request->Error();
    EXPECT_EQ(request->ResponseCode(), 404);
    EXPECT_EQ(request->Text(), "nope");
}

TEST_F(HttpTest, FollowsRedirectsAndReportsTheFinalResponse)
{
    auto request = Http::Get(_server.Url("/redirect"));
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "hello there");
    // The Location header belongs to the redirect response, and only the headers of the final one
    // are kept.
    EXPECT_FALSE(request->ResponseHeader("LOCATION").has_value());
}

TEST_F(HttpTest, ProgressRisesToOne)
{
    auto request = Http::Get(_server.Url("/big"));
    float last = 0.0f;
    bool monotonic = true;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!request->IsDone() && std::chrono::steady_clock::now() < deadline)
    {
        const float now = request->Progress();
        // Once false it stays false, so a single step back or a value above 1 is remembered until
        // the check after the loop.
        monotonic &= now >= last && now <= 1.0f;
        last = now;
        std::this_thread::sleep_for(1ms);
    }
    // Also fails if the loop ended by its deadline, as an unfinished request has not succeeded.
    ASSERT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(request->Progress(), 1.0f);
    EXPECT_EQ(request->Data().size(), 2u * 1024 * 1024);
    EXPECT_EQ(request->BytesReceived(), 2u * 1024 * 1024);
}

TEST_F(HttpTest, ASilentServerTimesOutAsAnError)
{
    HttpRequest::Settings settings;
    settings.url = _server.Url("/stall");
    // The limits are staggered: the client gives up after 1 s, the test waits 4 s, and the server
    // would answer after 5 s. Only the client's own time-out can end the request in time.
    settings.stallTimeoutSecs = 1.0f;
    auto request = Http::Send(settings);
    ASSERT_TRUE(WaitDone(*request, 4s)) << "the stall time-out did not end the transfer";
    EXPECT_FALSE(request->Succeeded());
    EXPECT_FALSE(request->Error().empty());
    EXPECT_NE(request->Text(), "late");
}

TEST_F(HttpTest, AbortEndsARunningTransfer)
{
    auto request = Http::Get(_server.Url("/stall"));
    // Gives the transfer time to get going, so that the abort meets a running request.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(request->IsDone());
    request->Abort();
    // Abort need not take effect at once, so the end is polled for.
    ASSERT_TRUE(WaitDone(*request, 2s));
    EXPECT_EQ(request->Error(), "Aborted");
    request->Abort(); // once done, nothing more happens
    EXPECT_EQ(request->Error(), "Aborted");
}

TEST_F(HttpTest, ATransferNobodyHoldsIsAbandoned)
{
    // Compared as a difference, since requests from elsewhere may still be pending.
    const std::size_t before = Http::PendingCount();
    Http::Get(_server.Url("/stall")); // the result is dropped at once
    // Shorter than the 5 s stall, so a drop in the count means the transfer was abandoned and not
    // that it ran to its end.
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (Http::PendingCount() > before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    EXPECT_EQ(Http::PendingCount(), before);
}

TEST(HttpConnectionTest, ARefusedConnectionIsAnError)
{
    // A port the system handed out and took back: nothing listens there.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    // Zeroed, so the port is 0, which asks the system to choose a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Binding does not report the chosen port; this call fills it in.
    ASSERT_EQ(::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(socket);
    // The port is stored in network byte order.
    const int port = ntohs(address.sin_port);
    auto request = Http::Get("http://127.0.0.1:" + std::to_string(port) + "/");
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_FALSE(request->Succeeded());
    EXPECT_FALSE(request->Error().empty());
    // No response arrived, so there is no status code to report.
    EXPECT_EQ(request->ResponseCode(), 0);
}

TEST(HttpRejectTest, RequestsThatCannotStartAreDoneWithAReason)
{
    struct Case
    {
        const char* url;
        HttpRequest::Method method;
        HttpRequest::Headers headers;
    };
    // Covers an empty address, an unsupported and a missing scheme, line breaks in the address, a
    // header name or a header value, an empty header name, and a form post to a file. A line break
    // let through would add a line of its own to the request.
    const Case cases[] = {
        {"", HttpRequest::Method::GET, {}},
        {"ftp://127.0.0.1/file", HttpRequest::Method::GET, {}},
        {"127.0.0.1/no-scheme", HttpRequest::Method::GET, {}},
        {"http://127.0.0.1/\r\nInjected: yes", HttpRequest::Method::GET, {}},
        {"http://127.0.0.1/", HttpRequest::Method::GET, {{"Bad\nName", "v"}}},
        {"http://127.0.0.1/", HttpRequest::Method::GET, {{"X-Ok", "bad\r\nvalue"}}},
        {"http://127.0.0.1/", HttpRequest::Method::GET, {{"", "v"}}},
        {"file:///etc/hostname", HttpRequest::Method::POST_FORM, {}},
    };
    for (const auto& c : cases)
    {
        HttpRequest::Settings settings;
        settings.url = c.url;
        settings.method = c.method;
        settings.requestHeaders = c.headers;
        auto request = Http::Send(settings);
        // No waiting here: the request must already be finished when Send returns.
        EXPECT_TRUE(request->IsDone()) << c.url;
        EXPECT_FALSE(request->Error().empty()) << c.url;
        EXPECT_FALSE(request->Succeeded()) << c.url;
    }
}

class HttpLocalFileTest : public ::testing::Test
{
protected:
    // The folder settings apply to the whole process; an empty configuration replaces whatever a
    // test set.
    void TearDown() override { Orvel::Paths::Configure({}); }
    KfTest::TempFolder _dir;
};

TEST_F(HttpLocalFileTest, ReadsFileUrlsThroughTheSamePolling)
{
    ASSERT_TRUE(Orvel::Files::WriteText(_dir / "table.txt", "{\"rows\":3}"));
    auto request = Http::Get(Orvel::LocalUrl::FromPath(_dir / "table.txt"));
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Text(), "{\"rows\":3}");
    EXPECT_EQ(request->Progress(), 1.0f);
    // Zero although the read succeeded: a file has no HTTP status, so success cannot be judged by
    // the code alone.
    EXPECT_EQ(request->ResponseCode(), 0);

    // The same file addressed with an explicit host; localhost is accepted and the path after it
    // is used.
    auto viaLocalhost = Http::Get("file://localhost" + (_dir / "table.txt"));
    ASSERT_TRUE(WaitDone(*viaLocalhost));
    EXPECT_EQ(viaLocalhost->Text(), "{\"rows\":3}");
}

TEST_F(HttpLocalFileTest, AMissingFileIsAnError)
{
    // Three ways to fail: a file that does not exist, an address whose first part stands where a
    // host belongs, and a folder in place of a file.
    const std::vector<std::string> urls = {Orvel::LocalUrl::FromPath(_dir / "absent.txt"),
                                           "file://relative/path", Orvel::LocalUrl::FromPath(_dir.Path())};
    for (const auto& url : urls)
    {
        auto request = Http::Get(url);
        ASSERT_TRUE(WaitDone(*request)) << url;
        EXPECT_FALSE(request->Succeeded()) << url;
        EXPECT_FALSE(request->Error().empty()) << url;
        EXPECT_TRUE(request->Data().empty()) << url;
    }
}

TEST_F(HttpLocalFileTest, PackageUrlsReadTheStreamingAssets)
{
    // The package is the application data folder; its "assets/" entries live in the streaming assets.
    ASSERT_TRUE(Orvel::Files::WriteText(_dir / "installed/content/bundles/level1.assetbundle", "bundle"));
    Orvel::Paths::Settings folders;
    folders.streamingAssets = _dir / "installed/content";
    // This folder is never created. It only serves as the package's name in the address, which is
    // mapped to the streaming assets.
    folders.applicationData = _dir / "app";
    Orvel::Paths::Configure(folders);
    // With this prefix, "bundles/level1.assetbundle" resolves to
    // installed/content/bundles/level1.assetbundle.
    const std::string package = "jar:" + Orvel::LocalUrl::FromPath(_dir / "app") + "!/assets/";
    auto request = Http::Get(package + "bundles/level1.assetbundle");
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Text(), "bundle") << request->Error();

    auto missing = Http::Get(package + "bundles/level2.assetbundle");
    ASSERT_TRUE(WaitDone(*missing));
    EXPECT_FALSE(missing->Succeeded());

    // This package exists as a file but is not the application data folder, so its entries are not
    // mapped and the request fails.
    ASSERT_TRUE(Orvel::Files::WriteText(_dir / "packed.pkg", "zip bytes"));
    auto packed = Http::Get("jar:" + Orvel::LocalUrl::FromPath(_dir / "packed.pkg") + "!/assets/x");
    ASSERT_TRUE(WaitDone(*packed));
    EXPECT_FALSE(packed->Succeeded());
}

TEST(LocalUrlTest, FromPathAddsTheSchemeAsTheFrameworkExpects)
{
    EXPECT_EQ(Orvel::LocalUrl::FromPath(""), "file:///");
    EXPECT_EQ(Orvel::LocalUrl::FromPath("/abs/x.txt"), "file:///abs/x.txt");
    EXPECT_EQ(Orvel::LocalUrl::FromPath("rel/x.txt"), "file:///rel/x.txt");
}
} // namespace
