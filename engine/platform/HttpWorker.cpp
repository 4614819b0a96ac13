/*
 * Runs transfers on one background thread through a single curl multi handle. Submit puts requests
 * into a queue under _mutex and wakes the thread; Run takes the queue, reads local URLs at once,
 * and drives the others side by side until curl reports them finished, they are aborted or no
 * caller holds them. Callbacks write body, headers and progress straight into the request, and the
 * `finish` step publishes them. _mutex guards the queue, the pending count, the stop flag and the
 * handle, and is not held during network work. Stop ends what is left, and a later Submit starts a
 * new thread.
 */
#include "engine/platform/HttpWorker.h"

#include "engine/platform/Files.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/LocalUrl.h"
#include "engine/platform/ProductIdentity.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <curl/curl.h>
#include <map>
#include <mutex>
#include <string>

namespace Orvel
{

// Owns what curl needs for one transfer. curl keeps raw pointers to this object, its error buffer
// and its header list, so it must stay at one address while the easy handle lives. The destructor
// therefore cleans up the handle before the list, and the handle must have left the multi handle
// by then.
struct HttpWorker::Transfer
{
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        if (easy != nullptr)
            curl_easy_cleanup(easy);
        if (headers != nullptr)
            curl_slist_free_all(headers);
    }
};

namespace
{
constexpr const char* ABORTED = "Aborted";

std::string Trim(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin &&
           (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' || text[end - 1] == '\n'))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string UpperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Rounds up to curl's whole seconds. A limit of 0.4 becomes 1; cutting it off would give 0, which
// switches the stall check off.
long Seconds(float secs)
{
    return static_cast<long>(std::ceil(secs));
}

} // namespace

// Transfer callbacks. They run on the worker thread inside curl_multi_perform.
class HttpWorkerCallbacks
{
public:
    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto* transfer = static_cast<HttpWorker::Transfer*>(user);
        HttpRequest& request = *transfer->request;
        const std::size_t bytes = size * count;
        request._data.insert(request._data.end(), data, data + bytes);
        request._bytesReceived.store(request._data.size(), std::memory_order_relaxed);
        // Returning any other count would make curl fail the transfer with a write error.
        return bytes;
    }

    // Receives one header line per call. The blank line that ends the block has no colon and is
    // passed over below.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto* transfer = static_cast<HttpWorker::Transfer*>(user);
        HttpRequest& request = *transfer->request;
        const std::size_t bytes = size * count;
        const std::string_view line(data, bytes);
        if (line.substr(0, 5) == "HTTP/")
        {
            // A new response begins (after a redirect or an interim 100): forget the earlier one.
            request._responseHeaders.clear();
            request._statusLine = Trim(line);
            // The code follows the first space: "HTTP/1.1 404 Not Found" yields 404. The whole
            // line is kept for the error text built in Run.
            const auto space = request._statusLine.find(' ');
            if (space != std::string::npos)
                request._responseCode.store(std::strtol(request._statusLine.c_str() + space + 1, nullptr, 10),
                                            std::memory_order_relaxed);
            return bytes;
        }
        if ((line[0] == ' ' || line[0] == '\t') && !request._responseHeaders.empty())
        {
            request._responseHeaders.back().second += " " + Trim(line); // folded continuation line
            return bytes;
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return bytes;
        std::string name = UpperCase(Trim(line.substr(0, colon)));
        std::string value = Trim(line.substr(colon + 1));
        // Names were upper-cased above, so plain equality finds a repeat. Two lines with the
        // values "a" and "b" end up as "a, b".
        for (auto& [key, existing] : request._responseHeaders)
        {
            if (key == name)
            {
                existing += ", " + value;
                return bytes;
            }
        }
        request._responseHeaders.emplace_back(std::move(name), std::move(value));
        return bytes;
    }

    static int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t)
    {
        auto* transfer = static_cast<HttpWorker::Transfer*>(user);
        HttpRequest& request = *transfer->request;
        // The total is 0 while the size is unknown, and progress then keeps its value. 250 of 1000
        // bytes gives 0.25.
        if (downloadTotal > 0)
        {
            const double fraction = static_cast<double>(downloaded) / static_cast<double>(downloadTotal);
            request._progress.store(static_cast<float>(std::clamp(fraction, 0.0, 1.0)),
                                    std::memory_order_relaxed);
        }
        // A nonzero result makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK, which Run
        // turns into "Aborted".
        return request.IsAbortRequested() ? 1 : 0;
    }
};

HttpWorker& HttpWorker::Instance()
{
    static HttpWorker worker;
    return worker;
}

HttpWorker::~HttpWorker()
{
    // Destroying a thread that is still joinable would terminate the program, so it is joined
    // first.
    Stop();
}

void HttpWorker::EnsureRunning()
{
    // Called with _mutex held.
    if (_thread.joinable())
        return;
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // The handle and the stop flag must be set before the thread starts, because Run reads both.
    _multi = curl_multi_init();
    _stopRequested = false;
    _thread = std::thread([this] { Run(); });
}

void HttpWorker::Submit(std::shared_ptr<HttpRequest> request)
{
    std::lock_guard lock(_mutex);
    EnsureRunning();
    _incoming.push_back(std::move(request));
    ++_pending;
    // A wake-up sent while the worker is not waiting makes its next curl_multi_poll return at
    // once, so a request queued in between is not left until the timeout.
    if (_multi != nullptr)
        curl_multi_wakeup(static_cast<CURLM*>(_multi));
}

void HttpWorker::Wake()
{
    std::lock_guard lock(_mutex);
    if (_multi != nullptr)
        curl_multi_wakeup(static_cast<CURLM*>(_multi));
}

void HttpWorker::Stop()
{
    std::thread thread;
    {
        std::lock_guard lock(_mutex);
        if (!_thread.joinable())
            return;
        _stopRequested = true;
        if (_multi != nullptr)
            curl_multi_wakeup(static_cast<CURLM*>(_multi));
        // The thread is moved out and joined without the lock: Run needs _mutex to finish its
        // requests, so joining while holding it would deadlock.
        thread = std::move(_thread);
    }
    thread.join();
    std::lock_guard lock(_mutex);
    // Only after the join is the handle out of use and emptied of transfers, so it can be cleaned
    // up.
    if (_multi != nullptr)
        curl_multi_cleanup(static_cast<CURLM*>(_multi));
    _multi = nullptr;
}

std::size_t HttpWorker::PendingCount() const
{
    std::lock_guard lock(_mutex);
    return _pending;
}

void HttpWorker::Run()
{
    CURLM* multi = nullptr;
    {
        std::lock_guard lock(_mutex);
        multi = static_cast<CURLM*>(_multi);
    }
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    // Completes first and lowers the count afterwards, so a request may briefly be done while
    // still counted as pending. Once completed, its results belong to the caller and must not be
    // written again.
    const auto finish = [this](HttpRequest& request, std::string error)
    {
        request.Complete(std::move(error));
        std::lock_guard lock(_mutex);
        --_pending;
    };

    // Carries out a local read completely, or sets up a curl transfer and adds it to `active`.
    // Each path that does not add it must call `finish`, or the caller would poll forever and the
    // pending count would stay too high.
    const auto start = [&](std::shared_ptr<HttpRequest> request)
    {
        const std::string& url = request->Url();
        if (LocalUrl::IsLocal(url))
        {
            std::string error;
            const auto path = LocalUrl::ToPath(url, &error);
            if (path)
            {
                // The read happens right here, so running transfers wait until it is over. The
                // response code stays 0.
                auto bytes = Files::ReadBytes(*path, &error);
                if (bytes)
                {
                    request->_data = std::move(*bytes);
                    request->_bytesReceived.store(request->_data.size(), std::memory_order_relaxed);
                }
            }
            finish(*request, error);
            return;
        }
        auto transfer = std::make_unique<Transfer>();
        transfer->request = request;
        transfer->easy = curl_easy_init();
        CURL* easy = transfer->easy;
        if (easy == nullptr || multi == nullptr)
        {
            finish(*request, "The transfer library could not start a transfer");
            return;
        }
        const HttpRequest::Settings& settings = request->GetSettings();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A transfer that began over https never continues over plain http.
        const bool secure =
            url.size() >= 8 &&
            std::equal(url.begin(), url.begin() + 8, "https://",
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, settings.maxRedirects > 0 ? 1L : 0L);
        // Negative values are raised to 0 because curl takes -1 as unlimited. With 0, redirects
        // are not followed and the 3xx response itself is the result.
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(settings.maxRedirects, 0)));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals for timeouts, which would affect the whole multithreaded
        // process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        const std::string userAgent = ProductIdentity::Current().userAgent; // curl keeps its own copy
        curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        if (settings.connectTimeoutSecs > 0)
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                             static_cast<long>(settings.connectTimeoutSecs * 1000));
        if (settings.stallTimeoutSecs > 0)
        {
            // Fails the transfer when it stays below 1 byte per second for the given time; 2.5
            // seconds counts as 3.
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, Seconds(settings.stallTimeoutSecs));
        }
        if (settings.totalTimeoutSecs > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeoutSecs * 1000));
        for (const auto& [name, value] : settings.requestHeaders)
            transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
        if (transfer->headers != nullptr)
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        if (settings.method == HttpRequest::Method::POST_FORM)
        {
            std::string body;
            for (const auto& field : settings.form)
            {
                char* key = curl_easy_escape(easy, field.key.data(), static_cast<int>(field.key.size()));
                char* value =
                    curl_easy_escape(easy, field.value.data(), static_cast<int>(field.value.size()));
                // Each field adds at least "=", so the body is empty only before the first one.
                // Key "a b" with value "1&2" becomes "a%20b=1%262".
                if (!body.empty())
                    body += '&';
                body += std::string(key ? key : "") + "=" + (value ? value : "");
                curl_free(key);
                curl_free(value);
            }
            // The size must be set before COPYPOSTFIELDS, which uses it to decide how much to
            // copy. The copy is needed because `body` ends with this block.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpWorkerCallbacks::OnData);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpWorkerCallbacks::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        // Progress calls are off by default; without them neither Progress nor an abort during
        // curl_multi_perform would work.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpWorkerCallbacks::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
        if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        {
            finish(*request, "The transfer library could not start a transfer");
            return;
        }
        // Keyed by the easy handle, since that is how curl names a finished transfer. Moving the
        // unique_ptr leaves the Transfer at the address given to curl above.
        active.emplace(easy, std::move(transfer));
    };

    // Takes a transfer out of curl before its handle is destroyed. The local pointer keeps the
    // request alive through `finish` after the map entry is gone; `it` is invalid afterwards.
    const auto end = [&](std::map<CURL*, std::unique_ptr<Transfer>>::iterator it, std::string error)
    {
        curl_multi_remove_handle(multi, it->first);
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        active.erase(it);
        finish(*transfer->request, std::move(error));
    };

    for (;;)
    {
        std::vector<std::shared_ptr<HttpRequest>> incoming;
        bool stop = false;
        {
            std::lock_guard lock(_mutex);
            // Swapping keeps the lock short, so Submit and Abort do not wait for file or network
            // work.
            incoming.swap(_incoming);
            stop = _stopRequested;
        }
        for (auto& request : incoming)
        {
            if (stop || request->IsAbortRequested())
                finish(*request, ABORTED);
            else
                start(std::move(request));
        }
        // Lets go of requests that were finished above now, not after the wait at the end of the
        // pass.
        incoming.clear();

        // Abort what was asked to stop, and what no caller holds any more.
        for (auto it = active.begin(); it != active.end();)
        {
            // `end` erases the entry, so the successor is fetched first; erasing from a map leaves
            // other iterators valid.
            auto next = std::next(it);
            const auto& request = it->second->request;
            // A count of 1 means that only the Transfer still holds the request, so nobody can
            // read the result.
            if (stop || request->IsAbortRequested() || request.use_count() == 1)
                end(it, ABORTED);
            it = next;
        }
        if (stop)
            break;

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued))
        {
            if (message->msg != CURLMSG_DONE)
                continue;
            auto it = active.find(message->easy_handle);
            if (it == active.end())
                continue;
            // The message belongs to curl and is no longer valid once `end` removes the handle, so
            // the result is copied first.
            const CURLcode result = message->data.result;
            HttpRequest& request = *it->second->request;
            std::string error;
            if (result == CURLE_OK)
            {
                long code = 0;
                curl_easy_getinfo(it->first, CURLINFO_RESPONSE_CODE, &code);
                request._responseCode.store(code, std::memory_order_relaxed);
                // curl itself counts a 404 as a completed transfer, which is why its body is in
                // _data. The text comes from the status line, as in "HTTP error 404 Not Found", or
                // from the number alone when that line has no space.
                if (code >= 400)
                {
                    const auto space = request._statusLine.find(' ');
                    error =
                        "HTTP error " + (space != std::string::npos ? request._statusLine.substr(space + 1)
                                                                    : std::to_string(code));
                }
            }
            else if (result == CURLE_ABORTED_BY_CALLBACK && request.IsAbortRequested())
                error = ABORTED;
            else
            {
                error = curl_easy_strerror(result);
                // The buffer adds curl's detail on this failure and stays empty when there is
                // none.
                if (it->second->errorBuffer[0] != '\0')
                    error += std::string(" (") + it->second->errorBuffer + ")";
            }
            end(it, std::move(error));
        }
        // Returns early on socket activity or a wake-up. Dropping the last caller's pointer sends
        // no wake-up, so with active transfers the wait is at most 50 ms before the owner check
        // runs again; an idle worker waits up to a second.
        curl_multi_poll(multi, nullptr, 0, active.empty() ? 1000 : 50, nullptr);
    }
}

} // namespace Orvel
