/*
 * Turns one HTTP request into a time sample. Start notes both clocks and sends the request, Poll
 * waits for it or gives up, and ReadResponse converts the finished response. Each ending goes
 * through Finish, so the result and the error change together. Cancel leaves both alone, so the
 * previous outcome stays readable until the new fetch ends.
 */
#include "net/io/InternetTimeClient.h"

#include "engine/platform/Http.h"
#include "net/io/HttpDate.h"

#include <algorithm>
#include <cctype>

namespace
{
bool StartsWithIgnoringCase(const std::string& text, std::string_view prefix)
{
    // The length test comes first so that std::equal cannot read past a short text. Only the text
    // is lowered, so the prefix must be given in lower case.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}
} // namespace

InternetTimeClient::~InternetTimeClient()
{
    Cancel();
}

std::string InternetTimeClient::ServerUrl(const std::string& address)
{
    if (address.empty())
        return {};
    if (StartsWithIgnoringCase(address, "https://") || StartsWithIgnoringCase(address, "http://"))
        return address;
    if (address.find("://") != std::string::npos || address.find(':') == 0)
        return {};
    return "https://" + address;
}

bool InternetTimeClient::Start(const std::string& url, float timeoutSecs)
{
    Cancel();
    if (url.empty())
    {
        // No request exists after this, so Poll will not announce the failure; the caller learns
        // of it from the returned false.
        Finish(std::nullopt, "No time server address");
        return false;
    }
    Orvel::HttpRequest::Settings settings;
    settings.url = url;
    settings.connectTimeoutSecs = timeoutSecs;
    settings.stallTimeoutSecs = timeoutSecs;
    settings.totalTimeoutSecs = timeoutSecs;
    _timeoutSecs = timeoutSecs;
    // Both clocks are read together, just before sending, because ReadResponse treats them as the
    // same moment.
    _startWall = DeviceClock::WallNow();
    _startMonotonic = DeviceClock::MonotonicNow();
    _request = Orvel::Http::Send(std::move(settings));
    return true;
}

bool InternetTimeClient::Poll()
{
    if (!_request)
        return false;
    const DeviceClock::MonotonicTime now = DeviceClock::MonotonicNow();
    if (!_request->IsDone())
    {
        // The transfer has its own limits; this one also covers a worker that is slow to start it.
        const auto limit = std::chrono::duration<float>(_timeoutSecs + 1.0f);
        // A timeout of 10 seconds gives up here after 11; a timeout of zero or less turns this
        // limit off.
        if (_timeoutSecs > 0.0f && now - _startMonotonic > limit)
        {
            _request->Abort();
            _request.reset();
            Finish(std::nullopt, "Timed out after " + std::to_string(_timeoutSecs) + " seconds");
            return true;
        }
        return false;
    }
    std::string error;
    std::optional<Sample> sample = ReadResponse(*_request, _startWall, _startMonotonic, now, error);
    _request.reset();
    Finish(sample, error);
    return true;
}

void InternetTimeClient::Cancel()
{
    if (_request)
        _request->Abort();
    _request.reset();
}

std::optional<InternetTimeClient::Sample>
InternetTimeClient::ReadResponse(const Orvel::HttpRequest& request, DeviceClock::WallTime startWall,
                                 DeviceClock::MonotonicTime startMonotonic,
                                 DeviceClock::MonotonicTime endMonotonic, std::string& error)
{
    if (!request.Succeeded())
    {
        error = request.Error();
        return std::nullopt;
    }
    const std::optional<std::string> header = request.ResponseHeader("date");
    if (!header)
    {
        error = "The response has no \"date\" header";
        return std::nullopt;
    }
    const auto serverTime = HttpDate::Parse(*header);
    if (!serverTime)
    {
        error = "The \"date\" header does not read as a date: \"" + header->substr(0, 64) + "\"";
        return std::nullopt;
    }
    // A request from 100.0 s to 100.4 s gives 0.2 s here, which places the sample at 100.2 s.
    const auto halfway = (endMonotonic - startMonotonic) / 2;
    Sample sample;
    sample.serverTime = *serverTime;
    sample.monotonicAt = startMonotonic + halfway;
    sample.deviceTime = startWall + std::chrono::duration_cast<std::chrono::system_clock::duration>(halfway);
    const auto offset = sample.serverTime - sample.deviceTime;
    // Both signs are tested because the server may be ahead or behind; an offset of exactly 24
    // hours still passes.
    if (offset > MAX_PLAUSIBLE_OFFSET || -offset > MAX_PLAUSIBLE_OFFSET)
    {
        error = "The server's time is more than a day from the device's (" +
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(offset).count()) +
                " s): refused as implausible";
        return std::nullopt;
    }
    return sample;
}

void InternetTimeClient::Finish(std::optional<Sample> result, std::string error)
{
    _result = std::move(result);
    _error = std::move(error);
}
