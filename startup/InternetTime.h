#pragma once
// A clock that follows a web server's time, so that timed content does not depend on the device's own
// clock. It fetches the server's "date" once at start (when `_initType` says), again every
// `_serverTimeSyncPeriodSecs` seconds of real time and after each resume, and between fetches adds the
// monotonic time elapsed since the last good one. Without a configured time server, or with
// `_useDeviceTime`, it follows the device clock. One live instance, kept across scene loads; it takes part
// in start-up as an initialisation object. Main thread only.

#include "core/EInitializeType.h"
#include "net/io/InternetTimeClient.h"
#include "startup/InitialisationObject.h"

#include <chrono>
#include <string>

class InternetTime : public InitialisationObject
{
    ORVEL_REFLECT(InternetTime)

public:
    static constexpr const char* LOG_TAG = "[InternetTime] ";
    using TimePoint = std::chrono::system_clock::time_point;
    /// What the time reads as when there is none.
    static constexpr TimePoint NO_TIME = TimePoint::min();
    static constexpr float DEFAULT_FETCH_TIMEOUT_SECS = 10.0f;

    /* TIME (static: read through the live instance) */

    /// A live instance exists and has a server date or follows the device clock.
    static bool _pHasInternetTime();
    /// The live instance's time; NO_TIME (one error line) without one or without time data.
    static TimePoint _pInternetNow();
    /// The live instance's time, else the device's time (a warning when there is no live instance).
    static TimePoint _pFallbackNow();
    /// The local dates (midnight) of the above; NO_TIME stays NO_TIME.
    static TimePoint _pInternetToday();
    static TimePoint _pFallbackToday();
    static TimePoint _pDeviceNow();
    static TimePoint _pDeviceToday();
    /// The live instance, or null.
    static InternetTime* _pInstance() { return _instance.Get(); }

    /* SYNC */

    /// Asks for a fetch at the next frame.
    void RequestServerTimeSync() { _wantServerTimeSync = true; }
    /// Starts the first fetch (for `MANUAL`); nothing happens once it has begun.
    void Initialise();
    /// The application was paused (true) or resumed (false); a resume after a pause asks for a fetch.
    void OnApplicationPause(bool paused);
    /// The time with or without falling back to the device clock.
    TimePoint GetNow(bool fallback) const;

    bool _pIsInitialised() const { return _isInitialised; }
    bool _pHasValidCachedTimeData() const { return _hasValidCachedTimeData; }
    /// Server time minus device time at the last good fetch.
    std::chrono::system_clock::duration _pServerOffset() const
    {
        return _cachedServerTime - _cachedDeviceTime;
    }

    // Hooks, called by the engine only.
    void OnCreated() override;
    void OnFirstActive() override;
    void OnFrameStep() override;
    void OnDestroyed() override;

protected:
    void startInitialising() override;
    InitialisationState updateInitialisation() override;

private:
    void StartFetch();
    void EndFetch();

    // Scene editor.
    KorvaEngine::EInitializeType _initType = KorvaEngine::EInitializeType::INIT_FACADE;
    bool _useDeviceTime = false;
    float _serverTimeSyncPeriodSecs = 600.0f;
    float _initWaitTimeout = 0.0f;
    /// The time server: a URL or a host name (fetched over https); empty follows the device clock.
    std::string _timeServerAddress;
    /// Longest wait for one fetch.
    float _fetchTimeoutSecs = DEFAULT_FETCH_TIMEOUT_SECS;

    static inline Orvel::Ref<InternetTime> _instance;

    bool _isInitialised = false;
    bool _fetchStarted = false;
    bool _followsDeviceClock = false;
    float _serverTimeSyncTimer = 0.0f;
    bool _wantServerTimeSync = false;
    bool _hasValidCachedTimeData = false;
    TimePoint _cachedDeviceTime{};
    TimePoint _cachedServerTime{};
    DeviceClock::MonotonicTime _cachedMonotonic{};
    bool _wasPaused = false;
    double _initStartTime = 0.0;
    InternetTimeClient _client;
};
