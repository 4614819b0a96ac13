#pragma once
// One fetch of the time from a web server: a GET whose response's "date" header gives the server's
// time. The server's time is taken to be that of the midpoint of the request, and the midpoint is
// measured on the monotonic clock, so a change of the device clock during the fetch does not move it.
// Polled once per frame from the main thread; the owner keeps one client per time source.

#include "net/io/DeviceClock.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace Orvel
{
class HttpRequest;
}

class InternetTimeClient
{
public:
    static constexpr const char* LOG_TAG = "[InternetTime] ";
    /// A server further than this from the device clock is taken to be wrong.
    static constexpr std::chrono::hours MAX_PLAUSIBLE_OFFSET{24};

    /// What one successful fetch learnt: the server's time at a moment of the monotonic clock.
    struct Sample
    {
        std::chrono::system_clock::time_point serverTime;
        DeviceClock::MonotonicTime monotonicAt;
        /// The device's wall clock at that moment (for the plausibility check and for reports).
        DeviceClock::WallTime deviceTime;
    };

    ~InternetTimeClient();

    /// The URL to fetch for a configured address: an address with an http or https scheme as it is, a
    /// bare host name over https; an empty text for an empty address or another scheme.
    static std::string ServerUrl(const std::string& address);

    /// Starts a fetch (abandoning a running one). False (with the reason in Error) when the URL is empty.
    bool Start(const std::string& url, float timeoutSecs);
    /// Advances a running fetch; true on the call at which it ends (then Result or Error tell how).
    bool Poll();
    /// Abandons a running fetch (no result).
    void Cancel();

    bool _pIsRunning() const { return _request != nullptr; }
    /// The last ended fetch's sample; none when it failed.
    const std::optional<Sample>& Result() const { return _result; }
    /// Why the last ended fetch failed; empty after a success.
    const std::string& Error() const { return _error; }

    /// Reads a finished response: the sample, or none with the reason in error.
    static std::optional<Sample> ReadResponse(const Orvel::HttpRequest& request,
                                              DeviceClock::WallTime startWall,
                                              DeviceClock::MonotonicTime startMonotonic,
                                              DeviceClock::MonotonicTime endMonotonic, std::string& error);

private:
    void Finish(std::optional<Sample> result, std::string error);

    std::shared_ptr<Orvel::HttpRequest> _request;
    DeviceClock::WallTime _startWall{};
    DeviceClock::MonotonicTime _startMonotonic{};
    float _timeoutSecs = 0.0f;
    std::optional<Sample> _result;
    std::string _error;
};
