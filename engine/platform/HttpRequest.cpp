/*
 * Holds the caller's view of a transfer and the handover of its results from the worker. Complete
 * stores the error and then sets _done with release order; IsDone reads it with acquire order, so
 * a caller that sees true also sees the finished plain fields. Until then the accessors return
 * shared empty objects.
 */
#include "engine/platform/HttpRequest.h"

#include "engine/platform/HttpWorker.h"

#include <algorithm>
#include <cctype>

namespace Orvel
{
namespace
{
// Stand in for results until done; being static, they can be returned by reference.
const std::string EMPTY_TEXT;
const std::vector<std::uint8_t> EMPTY_DATA;
const HttpRequest::Headers EMPTY_HEADERS;

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::toupper(static_cast<unsigned char>(x)) ==
                                                         std::toupper(static_cast<unsigned char>(y));
                                              });
}
} // namespace

HttpRequest::HttpRequest(Settings settings) : _settings(std::move(settings)) {}

const std::string& HttpRequest::Error() const
{
    return IsDone() ? _error : EMPTY_TEXT;
}

const std::vector<std::uint8_t>& HttpRequest::Data() const
{
    return IsDone() ? _data : EMPTY_DATA;
}

std::string HttpRequest::Text() const
{
    const auto& data = Data();
    return std::string(data.begin(), data.end());
}

const HttpRequest::Headers& HttpRequest::ResponseHeaders() const
{
    return IsDone() ? _responseHeaders : EMPTY_HEADERS;
}

std::optional<std::string> HttpRequest::ResponseHeader(const std::string& name) const
{
    for (const auto& [key, value] : ResponseHeaders())
    {
        // The worker merges repeated names into one entry, so the first match is the whole value.
        if (EqualsIgnoringCase(key, name))
            return value;
    }
    return std::nullopt;
}

void HttpRequest::Abort()
{
    // The exchange lets only the first call wake the worker, which then ends the transfer.
    if (IsDone() || _abortRequested.exchange(true))
        return;
    HttpWorker::Instance().Wake();
}

void HttpRequest::Complete(std::string error)
{
    _error = std::move(error);
    // A failed transfer keeps the progress it had reached.
    if (_error.empty())
        _progress.store(1.0f, std::memory_order_relaxed);
    _done.store(true, std::memory_order_release);
}

} // namespace Orvel
