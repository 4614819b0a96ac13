#pragma once
// One HTTP transfer (GET or form POST) or one local-file read (file:// and jar: URLs), made by Http and
// carried out on its worker thread. The caller keeps the shared pointer and polls it from the main
// thread: IsDone, Progress and ResponseCode may be read at any time; Error, Data and ResponseHeaders
// hold their final values once IsDone is true (before that they are empty). Dropping every caller's
// pointer abandons the transfer.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Orvel
{

class HttpWorker;

class HttpRequest
{
public:
    enum class Method
    {
        GET,
        POST_FORM,
    };

    /// Header names and values, in the order given or received.
    using Headers = std::vector<std::pair<std::string, std::string>>;

    struct FormField
    {
        std::string key;
        std::string value;
    };

    /// What to fetch and how; the defaults suit downloads of game content.
    struct Settings
    {
        std::string url;
        Method method = Method::GET;
        /// Sent with the request; a name or value holding a line break (or a name holding ":") fails it.
        Headers requestHeaders;
        /// Sent URL-encoded as the body of a POST_FORM request, in this order.
        std::vector<FormField> form;
        /// Longest wait for the connection; 0 or less leaves the library's own limit.
        float connectTimeoutSecs = 10.0f;
        /// Longest time without any byte arriving before the transfer fails; 0 or less: no limit.
        float stallTimeoutSecs = 10.0f;
        /// Longest time for the whole transfer; 0 or less: no limit.
        float totalTimeoutSecs = 0.0f;
        int maxRedirects = 5;
    };

    explicit HttpRequest(Settings settings);
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Polling (main thread)
    bool IsDone() const { return _done.load(std::memory_order_acquire); }
    /// Download progress from 0 to 1 (0 while the size is unknown; 1 once the transfer succeeded).
    float Progress() const { return _progress.load(std::memory_order_relaxed); }
    /// The HTTP status code of the last response; 0 before one arrived and for local files.
    long ResponseCode() const { return _responseCode.load(std::memory_order_relaxed); }
    std::uint64_t BytesReceived() const { return _bytesReceived.load(std::memory_order_relaxed); }
    /// Empty while running and after success; otherwise why the transfer failed. A response with a
    /// status of 400 or more counts as failed (its body is still in Data).
    const std::string& Error() const;
    bool Succeeded() const { return IsDone() && Error().empty(); }
    /// The response body (or the file's bytes); empty until done.
    const std::vector<std::uint8_t>& Data() const;
    std::string Text() const;
    /// Response headers of the final response, names in upper case as "CONTENT-TYPE"; repeated headers
    /// are joined with ", ". Empty until done.
    const Headers& ResponseHeaders() const;
    /// The value of one response header, the name matched ignoring case; none when absent or not done.
    std::optional<std::string> ResponseHeader(const std::string& name) const;

    /// Stops the transfer; it ends (done) with the error "Aborted". Nothing happens once it is done.
    void Abort();
    bool IsAbortRequested() const { return _abortRequested.load(std::memory_order_relaxed); }

    const Settings& GetSettings() const { return _settings; }
    const std::string& Url() const { return _settings.url; }

private:
    friend class HttpWorker;
    friend class HttpWorkerCallbacks;
    friend class HttpRejected;

    /// Worker side: publishes the results; nothing of them is written afterwards.
    void Complete(std::string error);

    Settings _settings;
    std::atomic<bool> _done{false};
    std::atomic<bool> _abortRequested{false};
    std::atomic<float> _progress{0.0f};
    std::atomic<long> _responseCode{0};
    std::atomic<std::uint64_t> _bytesReceived{0};
    // Written by the worker only, read by the caller only after _done.
    std::string _error;
    std::vector<std::uint8_t> _data;
    Headers _responseHeaders;
    std::string _statusLine;
};

} // namespace Orvel
