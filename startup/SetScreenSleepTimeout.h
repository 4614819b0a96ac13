#pragma once
// Sets the device's screen sleep time-out when created: never sleep, or the system setting.

#include "engine/reflect/TypeRegistry.h"

#include <functional>
#include <utility>
#include <vector>

class SetScreenSleepTimeout : public Orvel::Behaviour
{
    ORVEL_REFLECT(SetScreenSleepTimeout)

public:
    enum class ESleepTimeout : int
    {
        NEVER_SLEEP = -1,
        SYSTEM_SETTING = -2,
    };

    static constexpr const char* LOG_TAG = "[SetScreenSleepTimeout] ";

    /// Where the time-out goes (the device's setting). Until the platform layer's screen-sleep service is
    /// wired in, the default records the value and logs it.
    using DApplyTimeout = std::function<void(ESleepTimeout timeout)>;
    static void SetDeviceHook(DApplyTimeout hook) { _sApplyTimeout = std::move(hook); }
    /// The time-out last given to the default hook.
    static ESleepTimeout LastRecordedTimeout() { return _sRecordedTimeout; }

    // Hooks, called by the engine only.
    void OnCreated() override;

private:
    // Scene editor.
    ESleepTimeout _sleepTimeout = ESleepTimeout::SYSTEM_SETTING;

    static inline DApplyTimeout _sApplyTimeout;
    static inline ESleepTimeout _sRecordedTimeout = ESleepTimeout::SYSTEM_SETTING;
};

template <> struct Orvel::EnumNames<SetScreenSleepTimeout::ESleepTimeout>
{
    static constexpr bool kDefined = true;
    static std::vector<std::pair<SetScreenSleepTimeout::ESleepTimeout, const char*>> Names()
    {
        return {{SetScreenSleepTimeout::ESleepTimeout::NEVER_SLEEP, "NEVER_SLEEP"},
                {SetScreenSleepTimeout::ESleepTimeout::SYSTEM_SETTING, "SYSTEM_SETTING"}};
    }
};
