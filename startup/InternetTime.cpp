/*
 * Turns one server date into a running clock by adding monotonic elapsed time to it. StartFetch
 * hands the request to the client, OnFrameStep polls it, and EndFetch stores the sample that
 * GetNow extends. The static getters go through the single registered instance, so a second object
 * is left out of both reading and polling. Start-up, resume, the period timer and explicit
 * requests all lead to StartFetch, and _isInitialised holds back re-syncs until the first attempt
 * has ended, well or badly.
 */
#include "startup/InternetTime.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

#include <ctime>
#include <sstream>

ORVEL_REGISTER_TYPE(InternetTime, InitialisationObject)
{
    type.Field("_initType", &InternetTime::_initType)
        .Field("_useDeviceTime", &InternetTime::_useDeviceTime)
        .Field("_serverTimeSyncPeriodSecs", &InternetTime::_serverTimeSyncPeriodSecs)
        .Field("_initWaitTimeout", &InternetTime::_initWaitTimeout)
        .Field("_timeServerAddress", &InternetTime::_timeServerAddress)
        .Field("_fetchTimeoutSecs", &InternetTime::_fetchTimeoutSecs)
        .Method("RequestServerTimeSync", &InternetTime::RequestServerTimeSync);
}

namespace
{
using TimePoint = InternetTime::TimePoint;

// Local midnight of the time's day.
TimePoint LocalDate(TimePoint time)
{
    // NO_TIME is the smallest time point and no real date, so it is passed through before any
    // calendar conversion.
    if (time == InternetTime::NO_TIME)
        return time;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return time;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // -1 lets mktime work out whether daylight saving applies at midnight. On a changeover day the
    // flag copied from the afternoon could differ from midnight's and shift the result by an hour.
    local.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&local);
    return midnight == static_cast<std::time_t>(-1) ? time : std::chrono::system_clock::from_time_t(midnight);
}
// A stream drops trailing zeros, so 10.0f prints as "10" where std::to_string would give
// "10.000000".
std::string SecondsText(float seconds)
{
    std::ostringstream text;
    text << seconds;
    return text.str();
}
} // namespace

/* TIME */

bool InternetTime::_pHasInternetTime()
{
    const InternetTime* live = _instance.Get();
    return live && (live->_hasValidCachedTimeData || live->_useDeviceTime || live->_followsDeviceClock);
}

TimePoint InternetTime::_pInternetNow()
{
    if (const InternetTime* live = _instance.Get())
        return live->GetNow(false);
    Orvel::LogError(std::string(LOG_TAG) + "GetNow: No valid time data");
    return NO_TIME;
}

TimePoint InternetTime::_pFallbackNow()
{
    if (const InternetTime* live = _instance.Get())
        return live->GetNow(true);
    Orvel::LogWarning(std::string(LOG_TAG) + "No InternetTime instance");
    return _pDeviceNow();
}

TimePoint InternetTime::_pInternetToday()
{
    return LocalDate(_pInternetNow());
}

TimePoint InternetTime::_pFallbackToday()
{
    return LocalDate(_pFallbackNow());
}

TimePoint InternetTime::_pDeviceNow()
{
    return DeviceClock::WallNow();
}

TimePoint InternetTime::_pDeviceToday()
{
    return LocalDate(_pDeviceNow());
}

// Device-clock modes win over cached data. Otherwise the result is the cached server time plus the
// monotonic time since the sample: a sample of 12:00:00 taken at monotonic 500 s reads 12:00:30 at
// 530 s, whatever was done to the device's wall clock in between.
TimePoint InternetTime::GetNow(bool fallback) const
{
    if (_useDeviceTime || _followsDeviceClock)
        return _pDeviceNow();
    if (_hasValidCachedTimeData)
        return _cachedServerTime + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                       DeviceClock::MonotonicNow() - _cachedMonotonic);
    if (fallback)
        return _pDeviceNow();
    Orvel::LogError(std::string(LOG_TAG) + "GetNow: No valid time data");
    return NO_TIME;
}

/* SYNC */

void InternetTime::Initialise()
{
    if (!_fetchStarted)
        StartFetch();
}

// A resume before the first fetch has ended sets no request, since that fetch is still due to
// bring a time. The fetch itself is left to the next OnFrameStep.
void InternetTime::OnApplicationPause(bool paused)
{
    if (paused)
    {
        _wasPaused = true;
        return;
    }
    if (_wasPaused && _isInitialised)
        _wantServerTimeSync = true;
}

void InternetTime::StartFetch()
{
    _fetchStarted = true;
    // Cleared before the fetch begins, so a request made while it runs survives and starts another
    // one afterwards.
    _wantServerTimeSync = false;
    if (_useDeviceTime || _followsDeviceClock)
    {
        _isInitialised = true;
        return;
    }
    const std::string url = InternetTimeClient::ServerUrl(_timeServerAddress);
    if (url.empty())
    {
        // Said once: later syncs find the device clock already followed.
        Orvel::LogWarning(std::string(LOG_TAG) +
                          (_timeServerAddress.empty()
                               ? std::string("No time server configured: following the device clock")
                               : "The time server address \"" + _timeServerAddress +
                                     "\" is not an http or https address: following the device clock"));
        // Set before any sample exists, so GetNow and _pHasInternetTime treat the device clock as
        // the source from here on, and start-up is released without a fetch.
        _followsDeviceClock = true;
        _isInitialised = true;
        return;
    }
    _client.Start(url, _fetchTimeoutSecs);
}

// A failed fetch leaves the previous sample in place, so the clock keeps running from the last
// good one. The timer is rearmed and _isInitialised set in both cases: a failure waits a full
// period before the next periodic try, and start-up is not held up by it.
void InternetTime::EndFetch()
{
    if (const auto& sample = _client.Result())
    {
        _cachedServerTime = sample->serverTime;
        _cachedDeviceTime = sample->deviceTime;
        _cachedMonotonic = sample->monotonicAt;
        _hasValidCachedTimeData = true;
    }
    else
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "GetInternetTime: Error: " + _client.Error());
    }
    _serverTimeSyncTimer = _serverTimeSyncPeriodSecs;
    _isInitialised = true;
}

/* HOOKS */

void InternetTime::OnCreated()
{
    InitialisationObject::OnCreated();
    // The first instance keeps the slot. A later one returns before it can replace the reference
    // or start an AWAKE fetch.
    if (_instance && _instance.Get() != this)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "A second InternetTime (" + gameObject().Name() +
                          ") is not used: one is live already");
        return;
    }
    _instance = this;
    if (!transform().Parent())
        scene().KeepAcrossLoads(&gameObject());
    if (_initType == KorvaEngine::EInitializeType::AWAKE)
        StartFetch();
}

void InternetTime::OnFirstActive()
{
    // _fetchStarted guards against a second fetch when Initialise() was called before the object
    // became active.
    if (_initType == KorvaEngine::EInitializeType::START && _instance.Get() == this && !_fetchStarted)
        StartFetch();
}

void InternetTime::OnFrameStep()
{
    if (_instance.Get() != this)
        return;
    // While a fetch runs, the period timer stands still and requests wait. With a period of 600 s,
    // fetches therefore start 600 s apart plus the time the previous one took.
    if (_client._pIsRunning())
    {
        if (_client.Poll())
            EndFetch();
        return;
    }
    if (!_isInitialised)
        return;
    // A period of 0 or less turns the periodic re-sync off rather than fetching every frame.
    if (_serverTimeSyncPeriodSecs > 0.0f && !_followsDeviceClock && !_useDeviceTime)
    {
        if (_serverTimeSyncTimer > 0.0f)
            _serverTimeSyncTimer -= Orvel::Time::unscaledDeltaTime();
        if (_serverTimeSyncTimer <= 0.0f)
            _wantServerTimeSync = true;
    }
    // StartFetch clears the flag, and EndFetch rearms the timer that set it.
    if (_wantServerTimeSync)
        StartFetch();
}

void InternetTime::OnDestroyed()
{
    _client.Cancel();
    // Destroying an unused second instance must not unregister the live one.
    if (_instance.Get() == this)
        _instance.Reset();
    InitialisationObject::OnDestroyed();
}

// Start-up waits for the time under INIT_FACADE; the other types report FINISHED at once and fetch
// on their own schedule. A fetch already begun is not restarted, but it is still waited for.
void InternetTime::startInitialising()
{
    _initStartTime = Orvel::Time::unscaledTime();
    _currentState = InitialisationState::INITIALISING;
    if (_initType == KorvaEngine::EInitializeType::INIT_FACADE)
    {
        if (!_fetchStarted)
            StartFetch();
    }
    else
    {
        _currentState = InitialisationState::FINISHED;
    }
}

InitialisationState InternetTime::updateInitialisation()
{
    if (_isInitialised)
        return InitialisationState::FINISHED;
    // A limit of 0 or less means no limit here, leaving the wait to the fetch's own end. With a
    // limit of 5 and a start at 12.0, the wait is given up at 17.1. The fetch is not cancelled, so
    // OnFrameStep can still take its result later.
    if (_initWaitTimeout > 0.0f && Orvel::Time::unscaledTime() - _initStartTime > _initWaitTimeout)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "Initialization timed out after " +
                          SecondsText(_initWaitTimeout) + " seconds");
        return InitialisationState::FINISHED;
    }
    return InitialisationState::INITIALISING;
}
